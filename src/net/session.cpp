// Starting and ending a session, the server's table of clients, and the join handshake.
#include <algorithm>

#include "base/path.h"
#include "base/text.h"
#include "core/diag/errors.h"
#include "core/diag/log.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "core/options.h"
#include "core/state.h"
#include "core/timer.h"
#include "generated/constants/connection.h"
#include "generated/constants/events.h"
#include "generated/errors.h"
#include "net/net_state.h"
#include "net/session.h"
#include "net/transport.h"
#include "script/events/event_slots.h"
#include "script/run/calls.h"
#include "world/entity/entity_pool.h"

namespace tesmar::net {
namespace {

// Client_Join cuts player names to this length, and Client_HandleJoinAnswer cuts the level name to
// it.
constexpr size_t kLongestName = 31;
constexpr int kMostClients = 4094;
constexpr const char* kLocalPlayer = "LocalClient";

NetState state;

void SetName(STRING* string, std::string_view name) {
    if (string) String_SetText(string, name);
}

// Does nothing on a pure client or while a table exists, so a repeated start keeps the records
// already there.
void AllocTable() {
    if (!(engine_state.net_mode & kNetServer) || state.has_table) return;
    state.capacity = static_cast<size_t>(std::clamp(Var_ToInt(ev::dplay_maxclients), 1, kMostClients));
    state.clients.clear();
    // Client_Join never grows the table past this capacity, so adding a record moves none of the
    // others and pointers to them hold until the table is cleared.
    state.clients.reserve(state.capacity);
    state.has_table = true;
    state.current_client = -1;
    // A server that also plays puts its own player in slot 0 with id 0. Client_Join and
    // Client_CountAndLeave rely on that place.
    if (engine_state.net_mode == (kNetServer | kNetClient)) {
        state.clients.push_back({engine_texts.player_name, 0, ClientRecord::kActive, 0});
    }
}

void ResetStatistics() {
    for (var* statistic : {&ev::dplay_bpsreliable, &ev::dplay_bpsunreliable, &ev::dplay_bps, &ev::dplay_latency,
                           &ev::connection, &ev::dplay_status}) {
        *statistic = 0;
    }
}

// Returns false in every case, so that a start function can report, clean up and leave in one
// statement. The network mode must still be set here, or Session_Disconnect would return before
// cleaning up.
bool Fail(const char* message) {
    Status_Print("%s", message);
    ev::connection = 0;
    ev::dplay_status = 0;
    Session_Disconnect();
    return false;
}

void FillDefaultNames() {
    if (engine_texts.session_name[0] == 0) Str_Copy(engine_texts.session_name, engine_texts.app_name);
    if (engine_texts.player_name[0] != 0) return;
    if (engine_state.net_mode & kNetServer) return Str_Copy(engine_texts.player_name, kLocalPlayer);
    Str_Copy(engine_texts.player_name, Str_Format("Client%d", Options_Get().run_number));
}

uint16_t Port() { return static_cast<uint16_t>(Var_ToInt(ev::dplay_port)); }

uint32_t Bandwidth() { return static_cast<uint32_t>(ev::dplay_bandwidth); }

bool StartServer(NetTransport& transport) {
    Status_Print("\nStarting server... ");
    Sys_KeepAwake(true);
    // One connection more than the table holds, so that a client too many hears why it is turned away.
    if (!transport.Host(Port(), static_cast<int>(state.capacity) + 1, Bandwidth())) return Fail("failed");
    std::string name, address;
    if (Net_LocalAddress(name, address)) {
        Str_Copy(engine_texts.server_name, name);
        Str_Copy(engine_texts.server_ip, address);
    }
    Status_Print("%s %s initialized", engine_texts.server_name, engine_texts.server_ip);
    ev::connection = Var_FromInt(static_cast<int32_t>(engine_state.net_mode));
    ev::dplay_status = Var_FromInt(8);
    return true;
}

void SendJoin() {
    Net_ToServerMsg(kReliable, JoinMsg{engine_texts.player_name, engine_texts.session_name});
    Status_Print("\nJoining session %s as %s", engine_texts.session_name, engine_texts.player_name);
    Net_FlushNow();
    // Taken after the flush, so that the latency worked out in Client_HandleJoinAnswer leaves out
    // the time spent sending.
    state.ping_sent = App_Time();
}

bool StartClient(NetTransport& transport) {
    Status_Print("\nSearching for servers... ");
    constexpr uint32_t kMillisecondsPerTick = 1000;
    // Sixteen units of dplay_timeout make one second: 32 gives 32 * 1000 / 16 = 2000 milliseconds.
    // Multiplying first keeps fractions, so 8 gives 500 and not 0. A negative timeout counts as 0.
    const auto wait = static_cast<uint32_t>(std::max(Var_ToInt(ev::dplay_timeout), 0)) * kMillisecondsPerTick / 16;
    if (!transport.Join(Port(), engine_texts.server_name, Bandwidth(), wait)) return Fail("no server found");
    Status_Print("found");
    SendJoin();
    ev::connection = Var_FromInt(CONNECT_CLIENT);
    ev::dplay_status = kVarOne;
    state.last_stamp = static_cast<float>(state.session_time);
    state.server_time = state.frame_server_time = 0;
    state.step_into_frame = frame_clock.Elapsed();
    return true;
}

/// The join events: on_server hears of the client, then on_join runs.
void RaiseJoin(const ClientRecord& record) {
    // Copied before the event, because a script may end the session and clear the table that the
    // record lives in.
    const int32_t id = record.id;
    SetName(Str_Temporary(), record.name);
    Net_CallEvent(Events().on_server, EVENT_JOIN, Script_Value(Str_Temporary()), id);
    if (Engine_Aborting()) return;
    if (Events().on_join) Script_Run(Events().on_join);
}

// The record must be an element of the table, since the index is the distance from its first
// element; null gives -1.
int Index(const ClientRecord* record) { return record ? static_cast<int>(record - state.clients.data()) : -1; }

}  // namespace

NetState& Net() { return state; }

bool Net_IsServer() { return engine_state.net_mode & kNetServer; }
// True for a pure client only; a server with a local player counts as a server, not as a client.
bool Net_IsClient() { return engine_state.net_mode == kNetClient; }
bool Net_InSession() { return engine_state.net_mode != 0; }

bool Session_Start() {
    if (engine_state.net_mode == 0) engine_state.net_mode = kNetClient;
    // The names come before the table, because slot 0 copies the player name, and the table before
    // StartServer, which takes the connection count from its capacity.
    FillDefaultNames();
    AllocTable();
    NetTransport* transport = Net_Transport();
    if (!transport || !transport->Init()) return Fail("\nNetwork failed");
    // A port given in the options replaces the script's value; it must be stored before Port()
    // reads the variable.
    if (Options_Get().port != 0) ev::dplay_port = Var_FromInt(Options_Get().port);
    // Tests the bit and not the whole mode, so a server with a local player hosts and never goes
    // on to search for a server.
    if (engine_state.net_mode & kNetServer) return StartServer(*transport);
    if (engine_state.net_mode == kNetClient) return StartClient(*transport);
    return true;
}

bool Session_Disconnect() {
    if (engine_state.net_mode == 0) return false;
    Diag_Printf("\nDisconnect");
    if (NetTransport* transport = Net_Transport()) transport->Close();
    Sys_KeepAwake(false);
    // From here on Net_IsServer is false, which is how loops that run scripts notice that the
    // session ended under them.
    engine_state.net_mode = 0;
    // With the name empty, the next start falls back to the application's name unless a new one is
    // set first. The player name is kept.
    engine_texts.session_name[0] = 0;
    state.clients.clear();
    state.has_table = false;
    state.current_client = -1;
    // An id left in this set would make Client_HandleJoin ignore a join from the same id in the
    // next session.
    state.ended.clear();
    state.queue.clear();
    state.queued_bytes = 0;
    Net_ToClients().Discard();
    Net_ToServer().Discard();
    Net_ForgetFollowUps();
    ResetStatistics();
    return true;
}

// Disconnects first, because closing needs the transport that the next step unbinds.
void Net_Reset() {
    Session_Disconnect();
    Net_BindTransport(nullptr);
    state = {};
}

ClientRecord* Client_FindById(int32_t id) {
    for (ClientRecord& record : state.clients) {
        if (record.Active() && record.id == id) return &record;
    }
    return nullptr;
}

// The view points into the record, so it holds only until that record is renamed or the table is
// cleared.
std::string_view Client_NameOf(int32_t id) {
    const ClientRecord* record = Client_FindById(id);
    return record ? std::string_view(record->name) : std::string_view();
}

ClientRecord* Client_FindByName(std::string_view name) {
    for (ClientRecord& record : state.clients) {
        if (record.Active() && Str_EqualNoCase(record.name, name)) return &record;
    }
    return nullptr;
}

// Finds inactive records too, which lets Client_FromSender revive one. Id 0 matches only an active
// record.
ClientRecord* Client_FindAnyById(int32_t id) {
    for (ClientRecord& record : state.clients) {
        if (record.id == id && (record.id != 0 || record.Active())) return &record;
    }
    return nullptr;
}

/// A record for a client of that name, or null for a full table or a name that is not to be had.
ClientRecord* Client_Join(std::string_view name, int32_t sender) {
    // Cut before any comparison, so two long names that share their first 31 characters count as
    // the same name.
    name = name.substr(0, kLongestName);
    const bool local_player = engine_state.net_mode == (kNetServer | kNetClient);
    if (name.empty() || (local_player && Str_EqualNoCase(name, state.clients[0].name))) return nullptr;

    ClientRecord* const own = Client_FindById(sender);
    ClientRecord* record = Client_FindByName(name);
    // A connection has one record: it may rename it, but not take another player's as well.
    if (own && record && record != own) return nullptr;
    if (record && record->id != sender) {
        // A reconnect under the same name takes the record over, and the old connection goes.
        Net_Transport()->DropPeer(record->id);
    }
    // No record bears the new name, so a sender that already has one is renamed in place instead
    // of taking a second slot.
    if (!record) record = own;
    if (!record) {
        // Slots of clients that left are used again before the table grows: with slots 0 to 3 and
        // slot 2 inactive, the newcomer gets slot 2 and the others keep their indices.
        const auto free = std::ranges::find_if(state.clients, [](const ClientRecord& r) { return !r.Active(); });
        if (free != state.clients.end()) {
            record = &*free;
        } else if (state.clients.size() < state.capacity) {
            record = &state.clients.emplace_back();
        } else {
            return nullptr;
        }
    }
    record->name = name;
    // Assigned rather than added, which clears a disconnected or joining mark left by the slot's
    // earlier use.
    record->flags = ClientRecord::kActive;
    Diag_Printf("\n%s joined", record->name.c_str());
    state.current_client = Index(record);
    return record;
}

void Client_Leave(ClientRecord& record) {
    if (!record.Active()) return;
    // Cleared before the events, so that scripts no longer find the client by id or name and a
    // nested call for the same record returns at once.
    record.flags = 0;
    // Id and name are copied because the events below may clear the table, and the record with it.
    const int32_t id = record.id;
    const std::string name = record.name;
    Diag_Printf("\n%s left", name.c_str());
    SetName(Str_Temporary(), name);
    Net_CallEvent(Events().on_server, EVENT_LEAVE, Script_Value(Str_Temporary()), id);
    if (Engine_Aborting() || !Net_IsServer()) return;
    if (Events().on_leave) Script_Run(Events().on_leave);

    for (ENTITY* entity = Ent_Next(nullptr); entity && Net_IsServer(); entity = Ent_Next(entity)) {
        if (!Ent_HasClient(*entity) || entity->owner != id || !(entity->emask & EntEvent::ENABLE_DISCONNECT) ||
            !entity->event) {
            continue;
        }
        const EntityGuard guard(*entity);
        Script_CallEntityEvent(entity->event, entity, nullptr, Var_FromInt(EVENT_DISCONNECT));
        // Stepping on from this entity makes sense only while the pool it belongs to is still the
        // same one after its script ran.
        if (!guard.SamePool() || Engine_Aborting()) return;
    }
}

// Revives an inactive record whose client is heard from again, and runs the join events for it. An
// id whose connection has ended stays out, so a late packet can't bring it back.
bool Client_Rejoin(ClientRecord& record) {
    if (record.Active() || state.ended.contains(record.id)) return false;
    record.flags = ClientRecord::kActive;
    RaiseJoin(record);
    return true;
}

ClientRecord* Client_FromSender(int32_t sender) {
    ClientRecord* record = Client_FindAnyById(sender);
    if (!record) return nullptr;
    // The index outlives the join events, where a pointer into the table might not.
    const int index = Index(record);
    Client_Rejoin(*record);
    // The join events may have ended the session, and with it the table.
    if (static_cast<size_t>(index) >= state.clients.size()) return nullptr;
    record = &state.clients[static_cast<size_t>(index)];
    record->last_heard = static_cast<float>(state.session_time);
    return record->Active() ? record : nullptr;
}

// Only marks the record; the leave events wait for Client_CountAndLeave. The id is noted even
// without a record, so that a join still under way is ignored.
void Client_Disconnected(int32_t peer) {
    if (!Net_IsServer()) return;
    state.ended.insert(peer);
    if (ClientRecord* record = Client_FindById(peer)) record->flags |= ClientRecord::kDisconnected;
}

void Client_CountAndLeave() {
    const bool local_player = engine_state.net_mode == (kNetServer | kNetClient);
    int count = local_player ? 1 : 0;
    // Goes by index and reads the size anew on each pass, because the scripts run by Client_Leave
    // may change the table. The local player is counted beforehand: with three remote records, one
    // of them disconnected, the result is 1 + 2 = 3.
    for (size_t i = local_player ? 1 : 0; i < state.clients.size(); ++i) {
        if (!state.clients[i].Active()) continue;
        if (state.clients[i].flags & ClientRecord::kDisconnected) {
            Client_Leave(state.clients[i]);
            if (!Net_IsServer()) return;
        } else {
            ++count;
        }
    }
    ev::num_clients = Var_FromInt(count);
}

/// The server's handling of a join: the session name must be ours.
void Client_HandleJoin(int32_t sender, const JoinMsg& join) {
    // A join that was still on its way when its connection ended would make a record that never leaves.
    if (state.ended.contains(sender)) return;
    if (!Str_EqualNoCase(join.session, engine_texts.session_name)) return Net_Transport()->DropPeer(sender);
    ClientRecord* record = Client_Join(join.player, sender);
    if (!record) {
        // A stranger must not be able to halt the server with a box: the error goes to the log alone.
        if (state.clients.size() >= state.capacity) Diag_Printf("\nToo many clients");
        return Net_Transport()->DropPeer(sender);
    }
    // Set only after Client_Join, which needs the old id to drop the connection being replaced,
    // and before RaiseJoin, which passes the id to scripts.
    record->id = sender;
    record->flags |= ClientRecord::kJoining;
    record->last_heard = static_cast<float>(state.session_time);
    Net_ToClient(sender, kReliable, JoinAnswerMsg{kProtocolVersion, sender, engine_texts.level_name});
    // Flushed before the join events, so that the answer is on its way ahead of anything their
    // scripts send.
    Net_FlushNow();
    const std::string name = record->name;
    RaiseJoin(*record);
    Net_Log("\n%s: join", name.c_str());
}

void Client_HandleJoinAnswer(const JoinAnswerMsg& answer) {
    ev::dplay_id = answer.client;
    Diag_Printf("\nf%u t:%6.3f id:%x lvl:%s", state.frame_count, state.session_time, answer.client,
                answer.level.c_str());
    if (answer.version != kProtocolVersion) return Err_Raise(kErrIncompatibleVersions);
    if (state.ping_sent) {
        // Half the round trip in milliseconds: 0.08 seconds between join and answer gives 0.08 *
        // 500 = 40. The reset below keeps a second answer from measuring again.
        ev::dplay_latency = Var_FromFloat(static_cast<float>((App_Time() - *state.ping_sent) * 500));
        state.ping_sent.reset();
    }
    // The maximum keeps a status that is already higher from falling back.
    ev::dplay_status = std::max(ev::dplay_status, Var_FromInt(2));
    // Scripts load the level by this name: a folder or a drive, as in "d:arena.wmb", would reach outside the game.
    std::string_view level = Path_FileName(answer.level);
    // Without a colon the search gives npos, and npos + 1 wraps to 0, so the whole name stays. In
    // "d:arena.wmb" the colon is at 1 and "arena.wmb" remains.
    level = level.substr(level.find_last_of(':') + 1);
    Str_Copy(engine_texts.level_name, level.substr(0, kLongestName));
    Net_CallEvent(Events().on_client, EVENT_JOIN, Script_Value(engine.level_name), 0);
}

var Client_Drop(std::string_view name) {
    ClientRecord* record = nullptr;
    if (!name.empty()) {
        record = Client_FindByName(name);
    } else if (state.current_client >= 0 && static_cast<size_t>(state.current_client) < state.clients.size()) {
        record = &state.clients[static_cast<size_t>(state.current_client)];
        if (!record->Active()) record = nullptr;
    }
    if (!record) return 0;
    // The record turns inactive at once, without the events that Client_Leave runs.
    record->flags = 0;
    // The local player has id 0 and no connection to drop.
    if (record->id != 0) Net_Transport()->DropPeer(record->id);
    return kVarOne;
}

var Client_DropId(int32_t id) {
    // Id 0 is refused, so the local player can't be dropped by id.
    ClientRecord* record = id != 0 ? Client_FindById(id) : nullptr;
    if (!record) return 0;
    record->flags = 0;
    Net_Transport()->DropPeer(id);
    return kVarOne;
}

}  // namespace tesmar::net
