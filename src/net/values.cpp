// Variables, strings, data blocks and skills that scripts send, and what a receiver lets them change.
#include <algorithm>

#include "core/diag/errors.h"
#include "core/memory/heap.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "core/objects/variables.h"
#include "core/state.h"
#include "generated/constants/events.h"
#include "generated/constants/sending.h"
#include "net/entity_sync.h"
#include "net/net_state.h"
#include "net/session.h"
#include "net/values.h"
#include "net/wire/peer_checks.h"
#include "script/events/event_slots.h"
#include "script/host/globals.h"
#include "script/run/calls.h"
#include "world/entity/entity_pool.h"

namespace tesmar::net {
namespace {

// The largest count of values or bytes that a positive 16-bit length on the wire can state.
constexpr int kLargestSent = 32767;
// One byte more than the 65535 that a data message can carry, so even the fullest block ends in a
// zero.
constexpr size_t kDataBlock = 65536;

/// The live STRING that a field holds, found by its address among the strings; null for anything else.
STRING* StringInField(ENTITY& entity, int offset) {
    // The offset may come straight from a packet, through Net_ReadSkill, so it is checked before
    // any memory of the entity is read at it.
    if (!Wire_StringField(offset)) return nullptr;
    const void* held;
    // The field's bytes are copied out as a bare address and only compared; a stale or foreign
    // pointer is never followed, as the result comes from the list.
    std::memcpy(&held, reinterpret_cast<const uint8_t*>(&entity) + offset, sizeof held);
    for (STRING* string : Str_List()) {
        if (string == held) return string;
    }
    return nullptr;
}

/// Where a server's value goes; false when an entity target has no client.
bool ChooseTarget(NetTarget target, int mode) {
    const int32_t flags = (mode & SEND_UNRELIABLE) ? 0 : kReliable;
    int32_t id = 0;
    // An explicit id wins, even over SEND_ALL. Next comes the owner of the target entity; with
    // SEND_ALL or no target at all the id stays 0, which is every client.
    if (target.is_id) {
        id = target.id;
    } else if (target.entity && !(mode & SEND_ALL)) {
        if (!Ent_HasClient(*target.entity)) return false;
        id = target.entity->owner;
    }
    // Aiming may send the pending packet, so it comes last, once the target is known to exist.
    Net_ToClients().Aim(id, flags, Net_PacketSize());
    return true;
}

/// Aims a script's value at its receivers; false when it goes nowhere.
bool Aim(NetTarget target, int mode) {
    // A client has only the server to talk to, so its target is ignored and it always aims at 0.
    if (Net_IsServer()) return ChooseTarget(target, mode);
    Net_ToServer().Aim(0, (mode & SEND_UNRELIABLE) ? 0 : kReliable, Net_PacketSize());
    return true;
}

// The batch of this side of the session. Aim has to come first: whatever is written here joins the
// packet for the target aimed at last.
MsgWriter& Writer() { return Net_IsServer() ? Net_ToClients().Writer() : Net_ToServer().Writer(); }

void Write(const Message& message) { Msg_Encode(Writer(), message, Net_WireOptions()); }

// The three directories are refused to both sides; the level and session names are refused only to
// clients, so that a server can still set them on its clients.
bool IsProtectedString(const STRING* string, bool from_client) {
    if (string == engine.save_dir || string == engine.work_dir || string == engine.exe_dir) return true;
    return from_client && (string == engine.level_name || string == engine.session_name);
}

}  // namespace

// Returns 1 outside a session, where there is nothing to do, and 0 when the value cannot be sent.
// A Quill global travels as its byte offset from engine.pVars, a WDL variable as the index in its
// handle; the receiver turns either back into its own address.
var Net_SendVar(void* address, NetTarget target) {
    if (!Net_InSession()) return kVarOne;
    if (Engine_InMode(MODE_QUILL)) {
        const uint32_t size = Quill_VarSize(address);
        const auto offset = reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(engine.pVars);
        // Tested before Aim, so that a refused variable does not make the batch send its pending
        // packet early.
        if (size == 0 || size > kLargestSent) return 0;
        if (!Aim(target, 0)) return 0;
        const auto* bytes = static_cast<const uint8_t*>(address);
        Write(ScriptVariableMsg{static_cast<int32_t>(offset), Bytes(bytes, bytes + size)});
        return kVarOne;
    }
    // The script's address points just behind the variable's WdlVariable header, so one step back
    // reaches it.
    auto* variable = static_cast<WdlVariable*>(address) - 1;
    const std::span<var> values = variable->Values();
    if (values.size() > kLargestSent || !Aim(target, 0)) return 0;
    Write(VariableMsg{static_cast<int16_t>(Handle_Index(variable->header)), {values.begin(), values.end()}});
    return kVarOne;
}

var Net_SendString(STRING* string, NetTarget target) {
    if (!string) return 0;
    if (!Net_InSession()) return kVarOne;
    if (!Aim(target, 0)) return 0;
    // A string without text is sent as an empty one, which clears the receiver's copy.
    Write(StringMsg{static_cast<int16_t>(Handle_Index(string->handle)), string->text ? string->text : ""});
    return kVarOne;
}

var Net_SendData(const void* data, int length, NetTarget target) {
    if (!data || length < 1) return 0;
    if (!Net_InSession()) return kVarOne;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!Aim(target, 0)) return 0;
    // A longer block is cut, not refused: of 70000 bytes the first 65535 leave, and the call still
    // returns 1.
    Write(DataMsg{Bytes(bytes, bytes + std::min(length, 65535))});
    return kVarOne;
}

// The pointer may lie anywhere within an entity; its distance from the entity's start is what
// travels. The result is 0 for a pointer outside every entity or a SEND_RATE call outside the rate
// window, and 1 otherwise, even when nobody is there to receive.
var Net_SendSkill(void* pointer, int mode, NetTarget target) {
    ENTITY* entity = Ent_Containing(pointer);
    if (!entity) return 0;
    if (!Net_InSession() || !Ent_IsGlobal(*entity)) return kVarOne;
    if ((mode & SEND_RATE) && !(Net().flags & kRateWindow)) return 0;
    const auto offset = static_cast<int16_t>(static_cast<uint8_t*>(pointer) - reinterpret_cast<uint8_t*>(entity));
    // The string flag wins if a vector is asked for as well.
    const uint8_t kind = (mode & kSendString) ? kStringSkill : (mode & SEND_VEC) ? kVectorSkill : kSkill;
    if (Net_IsServer()) {
        // Without a target, a server's value goes to the client that owns the entity itself. This
        // also keeps the dereference below from meeting a null.
        if (!target.is_id && !target.entity) target.entity = entity;
        if (!(mode & SEND_ALL) && !target.is_id &&
            (!Ent_HasClient(*target.entity) || (target.entity->eflags & EntState::NATIVE))) {
            return kVarOne;
        }
        if (!ChooseTarget(target, mode & (SEND_ALL | SEND_UNRELIABLE))) return kVarOne;
    } else {
        Net_ToServer().Aim(0, (mode & SEND_UNRELIABLE) ? 0 : kReliable, Net_PacketSize());
    }
    SkillMsg skill{.kind = kind, .id = Net_EntityId(*entity), .offset = offset, .values = {}};
    if (kind == kStringSkill) {
        STRING* string = StringInField(*entity, offset);
        // The field holds an address that means nothing on another machine, so the text is sent in
        // its place.
        skill.text = string && string->text ? string->text : "";
    } else {
        // A vector is three 4-byte values, a plain skill one; the unused values stay zero.
        std::memcpy(skill.values.data(), pointer, kind == kVectorSkill ? 12 : 4);
    }
    Write(skill);
    return kVarOne;
}

// --- Receiving ---

bool Net_ReadVar(const VariableMsg& message) {
    WdlVariable* variable = message.index > 0 ? Var_ForIndex(static_cast<uint32_t>(message.index)) : nullptr;
    if (!variable) return false;
    const std::span<var> values = variable->Values();
    // The shorter of the two sets the count: a variable of 3 takes the first 3 of 5 values, and
    // keeps its third when only 2 arrive.
    std::copy_n(message.values.begin(), std::min(values.size(), message.values.size()), values.begin());
    return true;
}

void* Net_ReadScriptVariable(const ScriptVariableMsg& message) {
    // A negative offset has to go before the cast, which would turn -4 into 4294967292.
    if (!Engine_InMode(MODE_QUILL) || message.offset < 0) return nullptr;
    return Quill_WriteShared(static_cast<uint32_t>(message.offset), message.bytes);
}

STRING* Net_ReadString(const StringMsg& message, bool from_client) {
    STRING* string = message.index >= 0 ? Str_ForHandle(Handle_Make(ObjectKind::kString, message.index)) : nullptr;
    if (!string || IsProtectedString(string, from_client)) return nullptr;
    if (string == Str_Temporary()) return nullptr;
    String_SetText(string, message.text);
    // Stored before on_string runs, so that a handler that removes the string clears it through
    // Net_ForgetString and the caller gets null, not a dangling pointer.
    Net().last_string = string;
    if (Events().on_string) Script_Run(Events().on_string);
    // on_string may have removed it.
    return Net().last_string;
}

void Net_ForgetString(STRING* string) {
    if (Net().last_string == string) Net().last_string = nullptr;
}

void Net_ReadSkill(ENTITY* entity, const SkillMsg& message) {
    if (!entity) return;
    // Decides how many bytes are both checked and written; string skills do not use it.
    const int size = message.kind == kVectorSkill ? 12 : 4;
    if (message.kind == kStringSkill) {
        STRING* string = StringInField(*entity, message.offset);
        if (!string) return;
        // Only the text changes; the pointer in the entity's field is never written from a packet.
        String_SetText(string, message.text);
    } else {
        // Offset and size are tested together, since a vector may begin in a writable field and
        // run on into one that is not.
        if (!Wire_WritableField(message.offset, size)) return;
        std::memcpy(reinterpret_cast<uint8_t*>(entity) + message.offset, message.values.data(),
                    static_cast<size_t>(size));
    }
    // Reached only after a successful write, so a refused field raises no event.
    if ((entity->emask & EntEvent::ENABLE_RECEIVE) && entity->event) {
        Script_CallEntityEvent(entity->event, entity, nullptr, Var_FromInt(EVENT_RECEIVE));
    }
}

void Net_RaiseData(void* function, const DataMsg& message, int32_t id) {
    if (message.bytes.empty() || !function) return;
    auto* block = static_cast<uint8_t*>(Mem_AllocZero(kDataBlock, "DTA"));
    if (!block) return;
    // Fits without a check, as the decoder reads the length as 16 unsigned bits: at most 65535
    // bytes into 65536.
    std::copy(message.bytes.begin(), message.bytes.end(), block);
    Net_CallEvent(function, EVENT_DATA, Script_Value(block), id);
    // The block lives only as long as the call, so an event function has to copy what it wants to
    // keep.
    Mem_Free(block);
}

}  // namespace tesmar::net
