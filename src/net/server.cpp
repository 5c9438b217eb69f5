// The server's share of a frame: its clock and timers, what the clients sent, and what it sends of its entities.
#include <algorithm>
#include <unordered_map>

#include "base/text.h"
#include "core/diag/errors.h"
#include "core/diag/log.h"
#include "core/files/files.h"
#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "generated/constants/events.h"
#include "generated/errors.h"
#include "media/sound/positional.h"
#include "media/sound/sound.h"
#include "net/entity_sync.h"
#include "net/net_state.h"
#include "net/session.h"
#include "net/transport.h"
#include "net/values.h"
#include "net/wire/peer_checks.h"
#include "net/wire/quantise.h"
#include "script/events/event_slots.h"
#include "script/function.h"
#include "script/run/calls.h"
#include "script/tasks/scheduler.h"
#include "world/entity/entity_pool.h"
#include "world/entity/lifecycle.h"
#include "world/level/level.h"
#include "world/model/model_table.h"

namespace tesmar::net {
namespace {

void SendTimeStamp() {
    Msg_Encode(Net_ToClients().Writer(), TimeStampMsg{static_cast<float>(Net().session_time)}, {});
    Net_Log("(ts%6.3f)", Net().session_time);
}

/// Everything a joining client needs of the level: its dynamic entities as they are, and which of the level's own
/// are gone.
void SendLevelContent(int32_t client) {
    Net_ToClients().Aim(client, kReliable, Net_PacketSize());
    SendTimeStamp();
    for (ENTITY* entity = Ent_Next(nullptr); entity; entity = Ent_Next(entity)) {
        if (!Net_IsReplicated(*entity)) continue;
        const EntityGuard guard(*entity);
        EntityChanges changes = Ent_Place(*entity, PlaceMode::kJoining);
        if (!guard.SamePool()) return;
        // An entity that the level did not place must be created, whatever it shows.
        if (!(entity->eflags & EntState::kFromLevel)) changes.model |= EntityGroupMsg::kFile;
        if (!Net_FilterDirty(changes, entity->smask | EntSend::kSendNow)) continue;
        Net_ToClients().Aim(client, kReliable, Net_PacketSize());
        Net_WriteEntityUpdate(*entity, changes);
        if (entity->remote_function && !(Ent_HasClient(*entity) && entity->owner == client)) {
            Msg_Encode(Net_ToClients().Writer(),
                       RemoteCallMsg{Net_EntityId(*entity), Func_ToHandle(entity->remote_function)}, {});
        }
    }
    for (int id = 0; id <= Level_State().highest_entity_index; ++id) {
        if (!Net_GlobalEntity(id)) {
            Net_ToClients().Aim(client, kReliable, Net_PacketSize());
            Msg_Encode(Net_ToClients().Writer(), RemoveMsg{static_cast<int16_t>(id)}, {});
        }
    }
    Net_ToClients().Aim(client, kReliable, Net_PacketSize());
    Msg_Encode(Net_ToClients().Writer(), LevelCompleteMsg{}, {});
    Net_FlushNow();
}

void HandleLevelRequest(ClientRecord& record, const LevelRequestMsg& request) {
    Net_Log("\n%s: level", record.name.c_str());
    if (!Str_EqualNoCase(request.level, engine_texts.level_name)) {
        // The text is the peer's: it goes to the log, never into a box that would halt the server.
        Diag_Printf("\nInvalid join attempt - %.31s", request.level.c_str());
        record.flags = 0;
        Net_Transport()->DropPeer(record.id);
        return;
    }
    record.flags &= ~ClientRecord::kJoining;
    if (ev::dplay_entupdate >= kVarOne && ev::dplay_entrate >= 0) SendLevelContent(record.id);
}

void HandleCreateRequest(ClientRecord& record, const CreateRequestMsg& request) {
    const std::string file = Net_PeerModelFile(request.file);
    if (file.empty()) return Diag_Printf("\nNo model for a client: %.31s", request.file.c_str());
    // A full pool would raise its error in a box; a client's wishes go to the log.
    if (Ent_Count() >= Ent_Capacity()) return Diag_Printf("\nNo room for an entity of a client");
    const VECTOR position = {Var_FromFloat(Wire_CoordinateValue(request.position[0])),
                             Var_FromFloat(Wire_CoordinateValue(request.position[1])),
                             Var_FromFloat(Wire_CoordinateValue(request.position[2]))};
    const int32_t client = record.id;
    EntityRequest create{.file = file, .position = position, .owner = client, .eflags = EntState::CLIENT};
    ENTITY* entity = Ent_CreateCore(create);
    if (!entity) return;
    Net_ToClients().Aim(client, kReliable, Net_PacketSize());
    Msg_Encode(Net_ToClients().Writer(), CreateAnswerMsg{Net_EntityId(*entity), request.placeholder}, {});
    Net_FlushNow();
    void* action = request.action > 0 ? Func_FromHandle(request.action) : nullptr;
    if (action) Sched_StartFunctionMeYou(action, entity, nullptr);
    Net_Log(" e%d>(%d)", Net_EntityId(*entity), request.placeholder);
    Net_SendCreate(*entity, action, client);
}

void HandleRemove(const RemoveMsg& remove) {
    if (ENTITY* entity = Net_GlobalEntity(remove.id)) {
        Net_AnnounceRemoval(*entity);
        Ent_Remove(*entity);
    }
}

/// One message of a client's. False once the session or the engine is gone.
bool Handle(int32_t sender, const Message& message) {
    if (const auto* join = std::get_if<JoinMsg>(&message)) {
        Client_HandleJoin(sender, *join);
        return true;
    }
    if (std::holds_alternative<SkippedMsg>(message)) return true;
    // Without a record, a peer may only join.
    ClientRecord* record = Client_FromSender(sender);
    if (!record) return true;
    const int32_t id = record->id;
    void* const on_server = Events().on_server;
    if (const auto* request = std::get_if<CreateRequestMsg>(&message)) {
        HandleCreateRequest(*record, *request);
    } else if (const auto* remove = std::get_if<RemoveMsg>(&message)) {
        HandleRemove(*remove);
    } else if (const auto* level = std::get_if<LevelRequestMsg>(&message)) {
        HandleLevelRequest(*record, *level);
    } else if (const auto* variable = std::get_if<VariableMsg>(&message)) {
        if (Net_ReadVar(*variable)) Net_CallEvent(on_server, EVENT_VAR, 0, id);
    } else if (const auto* string = std::get_if<StringMsg>(&message)) {
        if (STRING* set = Net_ReadString(*string, true)) Net_CallEvent(on_server, EVENT_STRING, Script_Value(set), id);
    } else if (const auto* global = std::get_if<ScriptVariableMsg>(&message)) {
        if (void* address = Net_ReadScriptVariable(*global))
            Net_CallEvent(on_server, EVENT_VAR, Script_Value(address), id);
    } else if (const auto* data = std::get_if<DataMsg>(&message)) {
        Net_RaiseData(on_server, *data, id);
    } else if (const auto* skill = std::get_if<SkillMsg>(&message)) {
        Net_ReadSkill(Net_GlobalEntity(skill->id), *skill);
    }
    return Net_IsServer() && !Engine_Aborting();
}

void ParseQueue() {
    Net_DrainQueue(Receiver::kServer, [](int32_t sender, const Message& message) { return Handle(sender, message); });
}

void AdvanceTimers() {
    NetState& net = Net();
    net.update_timer += ev::time_step;
    if (net.update_timer >= Int_Abs(ev::dplay_entrate)) {
        net.flags |= kUpdateDue | kRateWindow;
        net.update_timer = 0;
    } else {
        net.flags &= ~kRateWindow;
    }
    net.stamp_timer += ev::time_step;
    if (net.stamp_timer >= ev::dplay_pingrate) {
        net.flags |= kStampDue;
        net.stamp_timer = 0;
    }
    if (ev::dplay_entrate < 0 || ev::dplay_entupdate <= kVarOne) net.flags &= ~kUpdateDue;
}

/// After an update sent at once a client has a single sample of the entity's new motion, or starts its samples afresh,
/// and carries the entity on only once it has two. So the entity goes out again a short time later, then each time
/// after half as long again as the time before, until the periodic updates take it over. A client then carries each
/// speed it measures on for little longer than it was measured over, whatever the update rate: the copy moves again
/// soon after a start, and positions rounded to 1/8 unit make no large error. The periodic updates leave such an entity
/// out until it went out most of an update interval ago, so that no update follows another closely.
struct FollowUp {
    double sent;    ///< When it last went out, on the session clock.
    double wait;    ///< How long after that it goes out again.
    uint32_t pass;  ///< The last broadcast that met it.
};
std::unordered_map<const ENTITY*, FollowUp> follow_ups;
uint32_t broadcasts = 0;

constexpr double kFirstFollowUp = 1.0 / 32;  // seconds: the default update interval
constexpr double kGrowth = 1.5, kTakeOver = 0.6;
constexpr double kTicksPerSecond = 16;

bool PeriodicUpdates() { return ev::dplay_entrate >= 0 && ev::dplay_entupdate > kVarOne; }

bool FollowUpDue() {
    const double now = Net().session_time;
    return std::ranges::any_of(follow_ups,
                               [&](const auto& entry) { return now - entry.second.sent >= entry.second.wait; });
}

/// Whether the entity goes out in this broadcast, where periodic updates are `due`; notes when it follows up.
bool IsSent(const ENTITY& entity, bool due) {
    const double now = Net().session_time;
    auto found = follow_ups.empty() ? follow_ups.end() : follow_ups.find(&entity);
    if (entity.smask & EntSend::kSendNow) {
        if (PeriodicUpdates()) follow_ups[&entity] = {now, kFirstFollowUp, broadcasts};
        return true;
    }
    if (found == follow_ups.end()) return due;
    FollowUp& follow = found->second;
    follow.pass = broadcasts;
    const double since = now - follow.sent;
    // Without periodic updates to take it over a series would never end; a clock that went back is another session's.
    if (!PeriodicUpdates() || since < 0) {
        follow_ups.erase(found);
        return due;
    }
    if (due && since >= kTakeOver * Var_ToDouble(Int_Abs(ev::dplay_entrate)) / kTicksPerSecond) {
        follow_ups.erase(found);
        return true;
    }
    if (since < follow.wait) return false;
    follow = {now, kGrowth * since, broadcasts};
    return true;
}

/// The entities that are due. Where the frame's time stamp went out (`stamped`), every packet of them carries it ahead
/// of them (it opens each but the first, which may start with messages written earlier in the frame), so that a client
/// dates what it reads by its own packet's stamp even where another packet is lost.
void BroadcastEntities(bool stamped) {
    NetState& net = Net();
    const bool due = net.flags & kUpdateDue;
    int32_t last = 0;
    ++broadcasts;
    bool whole = true;
    for (ENTITY* entity = Ent_Next(nullptr); entity; entity = Ent_Next(entity)) {
        if (!Net_IsReplicated(*entity) || !IsSent(*entity, due)) continue;
        // A material's event may run, and even it cannot be allowed to pull the list away.
        const EntityGuard guard(*entity);
        EntityChanges changes = Ent_Place(*entity, PlaceMode::kBroadcast);
        if (!guard.SamePool()) {
            whole = false;
            break;
        }
        const bool send_now = entity->smask & EntSend::kSendNow;
        // A client's smoothing starts over where it has the entity, so that must be where the entity is: the update
        // with the last move may have been lost, and one for an entity that comes to rest changes no field.
        if (send_now) changes.motion |= EntityChanges::kPosition | EntityChanges::kAngles;
        last = Net_FilterDirty(changes, entity->smask);
        // What clients cannot foresee, such as an entity coming to rest, must not be lost on the way.
        if (send_now && last) last |= kReliable;
        entity->smask &= ~EntSend::kSendNow;
        if (!last) continue;
        Net_ToClients().Aim(0, last & kReliable, Net_PacketSize());
        if (stamped && Net_ToClients().Empty()) SendTimeStamp();
        Net_WriteEntityUpdate(*entity, changes);
    }
    if (last) Net_ToClients().Flush();
    net.flags &= ~(kUpdateDue | kSendNowPending);
    // What the loop did not meet is gone, or is no longer sent.
    if (whole) std::erase_if(follow_ups, [](const auto& entry) { return entry.second.pass != broadcasts; });
}

}  // namespace

void Net_SendCreate(ENTITY& entity, void* function, int32_t client) {
    Net_ToClients().Aim(0, kReliable, Net_PacketSize());
    Msg_Encode(Net_ToClients().Writer(), CreateNoticeMsg{Net_EntityId(entity), client}, {});
    Net_Log("(e%d:create)", Net_EntityId(entity));
    if (function && ev::dplay_localfunction >= Var_FromInt(2)) Net_SendRemoteCall(function, &entity, 2);
    Net_SendNow(entity);
}

bool Net_ParseServer() {
    AdvanceTimers();
    if (!Net_IsServer()) return true;
    NetState& net = Net();
    if (ev::freeze_mode <= 0) net.client_clock = net.session_time;
    Client_CountAndLeave();
    if (!Net_IsServer()) return !Engine_Aborting();
    Net_Poll();
    ParseQueue();
    return !Engine_Aborting();
}

void Net_ForgetFollowUp(const ENTITY& entity) { follow_ups.erase(&entity); }

void Net_ForgetFollowUps() { follow_ups.clear(); }

void Net_ServerFrame() {
    if (!Net_IsServer()) return;
    NetState& net = Net();
    if (!Level_IsLoaded()) follow_ups.clear();
    const bool updating = Level_IsLoaded() && ((net.flags & (kUpdateDue | kSendNowPending)) || FollowUpDue());
    // Clients date the motion they read by the time stamp that came with it, and measure speeds between those dates, so
    // an update with motion goes out behind a stamp of its own frame; the regular stamps count on from that one. So
    // does an entity sent at once, which restarts the clients' samples where it comes to rest: the frame in which it
    // stops moves nothing.
    const bool stamped = (net.flags & kStampDue) || (updating && (net.flags & (kMotionNoted | kSendNowPending)));
    if (stamped) {
        Net_ToClients().Aim(0, 0, Net_PacketSize());
        net.flags &= ~(kStampDue | kMotionNoted);
        net.stamp_timer = 0;
        SendTimeStamp();
    }
    if (updating) BroadcastEntities(stamped);
    Net_ToClients().Aim(0, kKeepTarget, Net_PacketSize());
    Net_FlushNow();
}

void Net_AnnounceCreation(ENTITY& entity, void* action) {
    if (Net_IsServer()) Net_SendCreate(entity, action, Ent_HasClient(entity) ? entity.owner : 0);
}

void Net_AnnounceRemoval(ENTITY& entity) {
    if (!Ent_IsGlobal(entity)) {
        if (Net_IsClient()) Net_WithdrawCreation(entity);
        return Net_Log(" e%d>remove", Net_EntityId(entity));
    }
    if (Net_IsServer()) {
        Net_ToClient(0, kReliable, RemoveMsg{Net_EntityId(entity)});
    } else if (Net_IsClient()) {
        Net_ToServerMsg(kReliable, RemoveMsg{Net_EntityId(entity)});
    }
    Net_Log(" e%d>remove", Net_EntityId(entity));
}

void Net_SendAnimate(ENTITY& entity, var frame, var next_frame) {
    if (!Net_IsServer() || !Ent_IsGlobal(entity) || (entity.smask & (EntSend::NOSEND_FRAME | EntSend::NOSEND))) return;
    EntityGroupMsg group{.kind = kMotionGroup | EntityGroupMsg::kFrame, .id = Net_EntityId(entity)};
    group.frame = frame;
    group.next_frame = static_cast<int16_t>(std::clamp(Var_ToInt(next_frame), -32768, 32767));
    Net_ToClient(0, 0, group);
}

void Net_SendNow(ENTITY& entity) {
    entity.smask |= EntSend::kSendNow;
    Net().flags |= kSendNowPending;
    Net_Log(" now!");
}

void Net_NoteMotion() {
    if (Net_IsServer()) Net().flags |= kMotionNoted;
}

int32_t Net_SendSound(ENTITY* entity, SOUND* sound, var volume, bool loop) {
    constexpr int32_t kNothingPlayed = -1;
    if (!entity || !sound) return kNothingPlayed;
    const int32_t play = EntSound_PlayHere(entity, sound, volume, loop);
    if (!Net_IsServer() || !Ent_IsGlobal(*entity) || (entity->smask & (EntSend::NOSEND_SOUND | EntSend::NOSEND))) {
        return play;
    }
    const auto index = static_cast<int16_t>(std::min(Handle_Index(sound->handle), 32767u));
    const auto scaled = static_cast<uint8_t>(Wire_ScaledByte(volume, kVolumeMax));
    Net_ToClient(0, 0, SoundMsg{Net_EntityId(*entity), index, scaled, play});
    return play;
}

void Net_SendEffect(void* function, int32_t count, const VECTOR& position, const VECTOR& velocity) {
    // A paused game emits nothing, here or anywhere else.
    if (!Net_IsServer() || ev::freeze_mode > 0) return;
    const int32_t handle = Func_ToHandle(function);
    if (handle == 0) return;
    Net_ToClient(0, 0,
                 EffectMsg{handle,
                           static_cast<int16_t>(std::clamp(count, -32768, 32767)),
                           {Wire_Coordinate(position.x), Wire_Coordinate(position.y), Wire_Coordinate(position.z)},
                           {velocity.x, velocity.y, velocity.z}});
}

var Net_SendRemoteCall(void* function, ENTITY* entity, int mode) {
    if (!Net_IsServer() || !function || !entity) return 0;
    if (mode != 2 && !Ent_HasClient(*entity)) return 0;
    const int16_t id = Ent_IsGlobal(*entity) ? Net_EntityId(*entity) : int16_t{-1};
    Net_ToClient(mode == 2 ? 0 : entity->owner, kReliable, RemoteCallMsg{id, Func_ToHandle(function)});
    if (mode == 2 && Ent_IsGlobal(*entity)) entity->remote_function = function;
    return kVarOne;
}

void Net_AdvanceClock(double seconds) {
    ++Net().frame_count;
    Net().session_time += seconds;
}

float Net_StampClock() { return static_cast<float>(Net_IsClient() ? Net().server_time : Net().client_clock); }

}  // namespace tesmar::net
