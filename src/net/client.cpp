// A pure client's share of a frame: asking for a new level's content, applying what the server sent, sending what its
// scripts wrote, keeping its clock in step and noticing a silent server.
#include <unordered_set>

#include "core/diag/log.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "core/timer.h"
#include "generated/constants/events.h"
#include "media/sound/positional.h"
#include "media/sound/sound.h"
#include "net/entity_sync.h"
#include "net/net_state.h"
#include "net/session.h"
#include "net/transport.h"
#include "net/values.h"
#include "net/wire/clock.h"
#include "net/wire/quantise.h"
#include "render/particle/particles.h"
#include "script/events/event_slots.h"
#include "script/function.h"
#include "script/run/calls.h"
#include "script/tasks/scheduler.h"
#include "world/entity/entity_pool.h"
#include "world/entity/lifecycle.h"
#include "world/entity/placement.h"
#include "world/level/level.h"

namespace tesmar::net {
namespace {

/// The create requests that wait for the server's answer. A request goes out under a number of its own in the field
/// that the server only echoes, so an answer finds the placeholder that asked, and never a newer entity that has taken
/// its record after the script removed it.
struct PendingCreations {
    std::unordered_map<int16_t, ENTITY*> placeholders;
    std::unordered_map<const ENTITY*, int16_t> requests;
    /// Requests whose placeholder the script has removed: the entity that the server makes for them goes as well.
    std::unordered_set<int16_t> withdrawn;
    int16_t last = 0;

    bool InUse(int16_t request) const { return placeholders.contains(request) || withdrawn.contains(request); }

    /// A request number that no waiting request holds; 0 when all are taken.
    int16_t Next() {
        constexpr int16_t kHighest = 32767;
        for (int tried = 0; tried < kHighest; ++tried) {
            last = last == kHighest ? int16_t{1} : static_cast<int16_t>(last + 1);
            if (!InUse(last)) return last;
        }
        return 0;
    }

    /// The placeholder of a request, which then waits no more; null if it is not waiting.
    ENTITY* Take(int16_t request) {
        const auto found = placeholders.find(request);
        if (found == placeholders.end()) return nullptr;
        ENTITY* placeholder = found->second;
        placeholders.erase(found);
        requests.erase(placeholder);
        return placeholder;
    }

    /// The request of a placeholder, which then waits no more; 0 if it was not waiting.
    int16_t Forget(const ENTITY& placeholder) {
        const auto found = requests.find(&placeholder);
        if (found == requests.end()) return 0;
        const int16_t request = found->second;
        requests.erase(found);
        placeholders.erase(request);
        return request;
    }

    void Clear() {
        placeholders.clear();
        requests.clear();
        withdrawn.clear();
    }
};

PendingCreations pending;

void HandleCreateAnswer(const CreateAnswerMsg& answer) {
    if (pending.withdrawn.erase(answer.placeholder)) {
        if (answer.id >= 0) Net_ToServerMsg(kReliable, RemoveMsg{answer.id});
        return;
    }
    ENTITY* placeholder = pending.Take(answer.placeholder);
    if (!placeholder || answer.id < 0 || !Ent_SetGlobalIndex(*placeholder, static_cast<uint32_t>(answer.id))) return;
    placeholder->owner = ev::dplay_id;
    Net_Log("(e%d:%d)", answer.id, answer.placeholder);
}

void HandleRemoteCall(const RemoteCallMsg& call) {
    ENTITY* entity = Net_ReadEntityRef(call.id, RefMode::kKnown);
    void* function = Func_FromHandle(call.function);
    if (!entity || !function) return;
    entity->emask |= EntEvent::DYNAMIC;
    Sched_StartFunctionMeYou(function, entity, nullptr);
    Net_Log("(e%d:loc)", call.id);
}

void HandleTimeStamp(const TimeStampMsg& stamp) {
    if (!std::isfinite(stamp.seconds)) return;
    NetState& net = Net();
    net.previous_stamp = net.last_stamp;
    net.last_stamp = stamp.seconds;
    net.session_time = stamp.seconds;
    net.server_time = Net_ReckonServerTime(net.server_time, stamp.seconds, net.frame_server_time);
    net.stamp_packet = net.packets_read;
    Net_Log("(ts%6.3f)", net.session_time);
}

void HandleSound(const SoundMsg& message) {
    ENTITY* entity = Net_ReadEntityRef(message.id, RefMode::kKnown);
    SOUND* sound = message.sound > 0 ? Sound_ForHandle(static_cast<uint32_t>(message.sound)) : nullptr;
    if (!entity || !sound) return;
    constexpr float kQuietest = 7;
    const float volume = std::max(message.volume * static_cast<float>(kVolumeMax) / 255.5f, kQuietest);
    EntSound_Play(entity, sound, volume, message.play);
}

void HandleEffect(const EffectMsg& message) {
    void* function = Func_FromHandle(message.function);
    if (!function || !Level_IsLoaded()) return;
    const ParticleEmission emission = {
        .kind = EmitKind::kEffect,
        .function = function,
        .count = -std::abs(int32_t{message.count}),
        .position = {Wire_CoordinateValue(message.position[0]), Wire_CoordinateValue(message.position[1]),
                     Wire_CoordinateValue(message.position[2])},
        .velocity = {message.velocity[0], message.velocity[1], message.velocity[2]},
        .creator = nullptr,
        .data = {},
    };
    Particle_Emit(emission);
}

void HandleRemove(const RemoveMsg& remove) {
    ENTITY* entity = Net_ReadEntityRef(remove.id, RefMode::kKnown);
    if (!entity) return;
    Net_Log(" e%d:rem", remove.id);
    Ent_Remove(*entity);
}

/// One message of the server's. False once the session or the engine is gone.
bool Handle(const Message& message) {
    void* const on_client = Events().on_client;
    if (const auto* group = std::get_if<EntityGroupMsg>(&message)) {
        Net_ApplyEntityGroup(*group);
    } else if (const auto* answer = std::get_if<CreateAnswerMsg>(&message)) {
        HandleCreateAnswer(*answer);
    } else if (const auto* remove = std::get_if<RemoveMsg>(&message)) {
        HandleRemove(*remove);
    } else if (const auto* sound = std::get_if<SoundMsg>(&message)) {
        HandleSound(*sound);
    } else if (const auto* effect = std::get_if<EffectMsg>(&message)) {
        HandleEffect(*effect);
    } else if (const auto* join = std::get_if<JoinAnswerMsg>(&message)) {
        Client_HandleJoinAnswer(*join);
    } else if (std::holds_alternative<LevelCompleteMsg>(message)) {
        ev::dplay_status = Var_FromInt(6);
    } else if (const auto* variable = std::get_if<VariableMsg>(&message)) {
        if (Net_ReadVar(*variable)) Net_CallEvent(on_client, EVENT_VAR, 0, 0);
    } else if (const auto* string = std::get_if<StringMsg>(&message)) {
        if (STRING* set = Net_ReadString(*string, false)) Net_CallEvent(on_client, EVENT_STRING, Script_Value(set), 0);
    } else if (const auto* global = std::get_if<ScriptVariableMsg>(&message)) {
        if (void* address = Net_ReadScriptVariable(*global))
            Net_CallEvent(on_client, EVENT_VAR, Script_Value(address), 0);
    } else if (const auto* data = std::get_if<DataMsg>(&message)) {
        Net_RaiseData(on_client, *data, 0);
    } else if (const auto* skill = std::get_if<SkillMsg>(&message)) {
        Net_ReadSkill(Net_ReadEntityRef(skill->id, RefMode::kKnown), *skill);
    } else if (const auto* stamp = std::get_if<TimeStampMsg>(&message)) {
        HandleTimeStamp(*stamp);
    } else if (const auto* call = std::get_if<RemoteCallMsg>(&message)) {
        HandleRemoteCall(*call);
    } else if (const auto* notice = std::get_if<CreateNoticeMsg>(&message)) {
        Net_Log(" create:");
        if (ENTITY* entity = Net_ReadEntityRef(notice->id, RefMode::kCreate)) {
            entity->owner = notice->owner;
            if (notice->owner != 0) entity->eflags |= EntState::CLIENT;
        }
    }
    return Net_IsClient() && !Engine_Aborting();
}

void ParseClient() {
    Net_DrainQueue(Receiver::kClient, [](int32_t, const Message& message) { return Handle(message); });
}

void RequestLevel() {
    NetState& net = Net();
    if (!Level_IsLoaded() || net.level_requested) return;
    net.level_requested = true;
    ev::dplay_status = Var_FromInt(4);
    Net_ToServerMsg(kReliable, LevelRequestMsg{engine_texts.level_name});
    Net_FlushNow();
    Net_Log("\nlevel>");
}

void CorrectClock() {
    NetState& net = Net();
    const double corrected = Net_CorrectClock(net.client_clock, net.session_time);
    if (corrected != net.client_clock) {
        Net_Log(corrected == net.session_time ? "(sync)" : corrected < net.client_clock ? "(adj-)" : "(adj+)");
    }
    net.client_clock = corrected;
}

void WatchForSilence() {
    NetState& net = Net();
    const double timeout = Var_ToFloat(ev::dplay_timeout) * 0.0625;
    if (frame_clock.duration < 0.5 && net.session_time - net.last_stamp > timeout) {
        Net_CallEvent(Events().on_client, EVENT_LEAVE, Script_Value(engine.level_name), 0);
    }
}

}  // namespace

void Net_ClientFrame() {
    NetState& net = Net();
    if (engine_state.net_mode == 0) {
        net.client_clock = net.session_time;
        return;
    }
    if (!Net_IsClient()) return;
    // The frame's time first: what arrives now is smoothed to it. The server's time goes on to this moment of the
    // frame, which a frame that its scripts held up reaches late. The stamps read then show that time already, and the
    // next frame's duration must not count it again.
    net.client_clock += frame_clock.duration;
    net.frame_server_time = net.server_time;
    const double into_frame = frame_clock.Elapsed();
    net.server_time += frame_clock.duration + into_frame - net.step_into_frame;
    net.step_into_frame = into_frame;
    RequestLevel();
    Net_Poll();
    ParseClient();
    if (!Net_IsClient()) return;
    Net_ToServer().Aim(0, kKeepTarget, Net_PacketSize());
    Net_FlushNow();
    Net_SmoothEntities();
    Net_Log("\nf%u tm:%4.3f tc:%4.3f ts:%4.3f tf:%4.3f", net.frame_count, net.last_stamp, net.client_clock,
            net.session_time, frame_clock.duration);
    CorrectClock();
    WatchForSilence();
}

void Net_RequestCreation(ENTITY& placeholder, std::string_view file, void* action) {
    if (!Net_IsClient()) return;
    const int16_t request = pending.Next();
    if (request == 0) return;
    pending.placeholders[request] = &placeholder;
    pending.requests[&placeholder] = request;
    const int32_t handle = action ? Func_ToHandle(action) : -1;
    const VECTOR& p = placeholder.pos;
    Net_ToServerMsg(kReliable, CreateRequestMsg{std::string(file),
                                                {Wire_Coordinate(p.x), Wire_Coordinate(p.y), Wire_Coordinate(p.z)},
                                                handle ? handle : -1,
                                                request});
    placeholder.applied = Ent_Snapshot(placeholder);
}

void Net_WithdrawCreation(const ENTITY& placeholder) {
    if (const int16_t request = pending.Forget(placeholder)) pending.withdrawn.insert(request);
}

void Net_ForgetEntity(ENTITY& entity) {
    pending.Forget(entity);
    Net_ForgetFollowUp(entity);
}

void Net_OnLevelLoaded() {
    Net().level_requested = false;
    pending.Clear();
}

}  // namespace tesmar::net
