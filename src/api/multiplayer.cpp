// Script functions of sessions, and those that send values to the other machines of one.
#include "generated/api/multiplayer.h"

#include "api/arguments.h"
#include "api/string_target.h"
#include "base/text.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "core/objects/variables.h"
#include "core/state.h"
#include "generated/constants/connection.h"
#include "generated/constants/sending.h"
#include "net/session.h"
#include "world/entity/entity_pool.h"
#include "world/level/level.h"

namespace tesmar::api {
namespace {

using net::NetTarget;

// Checks script arguments, packs the receiver into a NetTarget and hands the value to the net
// code. Plain send functions pass an empty target, the _to variants an entity and the _id variants
// a number; they meet in SendVar, SendString, SendData and SendSkill. Opening or joining a session
// follows a fixed order: copy the names, disconnect, store the names, then let Connect set the
// mode and start.
constexpr size_t kLongestSessionName = 31;
constexpr size_t kLongestServerName = 255;

NetTarget ToEntity(ENTITY* entity) { return {.entity = entity}; }
NetTarget ToId(long id) { return {.id = static_cast<int32_t>(id), .is_id = true}; }

/// An entity argument that may be null; false after an error for anything else.
bool EntityOrNull(const ENTITY* entity) { return !entity || ValidEntity(entity); }

var Connect(uint32_t mode) {
    // The mode is stored before the session starts, and the script gets the connection value as it
    // stands afterwards.
    engine_state.net_mode = mode;
    net::Session_Start();
    return ev::connection;
}

/// A WDL script passes the values of a variable; the record in front of them must be one of the script's variables.
bool IsSendableVariable(const void* address) {
    // Tested first because the step back to a record in front of the values makes sense only for
    // WDL variables.
    if (Engine_InMode(MODE_QUILL)) return true;
    const auto* variable = static_cast<const WdlVariable*>(address) - 1;
    // The index in the header must lead back to this very record; finding some other variable, or
    // none, is a refusal.
    return Var_ForIndex(Handle_Index(variable->header)) == variable;
}

var SendVar(NetTarget target, var* variable) {
    // The pointer check has to come first, since IsSendableVariable reads the memory in front of
    // the address.
    if (!ValidPointers(variable) || !ValidArguments(IsSendableVariable(variable))) return 0;
    return net::Net_SendVar(variable, target);
}

var SendString(NetTarget target, STRING* string) {
    if (!ValidObject(string, ObjectKind::kString)) return 0;
    return net::Net_SendString(string, target);
}

var SendData(NetTarget target, void* data, var length) {
    if (!ValidPointers(data)) return 0;
    return net::Net_SendData(data, Var_ToInt(length), target);
}

var SendSkill(NetTarget target, var* skill, int mode) {
    if (!ValidPointers(skill)) return 0;
    return net::Net_SendSkill(skill, mode, target);
}

/// SEND and SEND_VEC: a skill that lies in no entity, null among them, is the one error.
var SendInEntity(var* skill, int mode) {
    const var sent = net::Net_SendSkill(skill, mode, {});
    if (sent == 0) Err_RaiseInScript(kErrInvalidEntity);
    return sent;
}

}  // namespace

var session_open(const void* name) {
    const char* text = Str_ArgOrNull(name);
    // Copied before the disconnect for the reason given in session_connect. A null name becomes an
    // empty one, which is not stored below.
    const std::string session_name(text ? std::string_view(text).substr(0, kLongestSessionName) : "");
    net::Session_Disconnect();
    if (!session_name.empty()) Str_Copy(engine_texts.session_name, session_name);
    // Both flags together make this machine server and client at once.
    return Connect(kNetServer | kNetClient);
}

var session_connect(const void* name, const void* server) {
    const char* session = Str_ArgOrNull(name);
    // A null session name ends the call before the running session is touched.
    if (!ValidPointers(session)) return 0;
    // Either text may be one of the engine's own, which the disconnect empties.
    const std::string session_name(std::string_view(session).substr(0, kLongestSessionName));
    const char* host = Str_ArgOrNull(server);
    const std::string server_name(host ? std::string_view(host).substr(0, kLongestServerName) : "");
    net::Session_Disconnect();
    Str_Copy(engine_texts.session_name, session_name);
    // Without a host name, the engine's text stays as the disconnect left it.
    if (!server_name.empty()) Str_Copy(engine_texts.server_name, server_name);
    // A joining client gives up its level before it connects; session_open keeps the level that is
    // loaded.
    if (Level_IsLoaded()) Level_Free();
    return Connect(kNetClient);
}

var session_close() {
    net::Session_Disconnect();
    return kDone;
}

var client_drop(const void* name) {
    const char* text = Str_ArgOrNull(name);
    return net::Client_Drop(text ? text : "");
}

var client_drop_id(long id) { return net::Client_DropId(static_cast<int32_t>(id)); }

STRING* str_for_id(STRING* target, long id) {
    return AnswerWithText(target, net::Client_NameOf(static_cast<int32_t>(id)));
}

var proc_client(ENTITY* entity, void* function) {
    if (!ValidEntity(entity)) return 0;
    return net::Net_SendRemoteCall(function, entity, 0);
}

var proc_local(ENTITY* entity, void* function) {
    if (!ValidEntity(entity)) return 0;
    return net::Net_SendRemoteCall(function, entity, 2);
}

ENTITY* ent_sendnow(ENTITY* entity) {
    // Null returns ahead of the entity check, so it raises no error.
    if (!entity) return nullptr;
    if (!ValidEntity(entity)) return nullptr;
    net::Net_SendNow(*entity);
    return entity;
}

var SEND(var* skill) { return SendInEntity(skill, 0); }
// The constant needs its namespace, because inside tesmar::api the plain name finds this function.
var SEND_VEC(var* skill) { return SendInEntity(skill, tesmar::SEND_VEC); }

var send_skill(var* skill, var mode) { return SendSkill({}, skill, Var_ToInt(mode)); }

var send_skill_to(ENTITY* target, var* skill, var mode) {
    if (!EntityOrNull(target)) return 0;
    // A null target adds SEND_ALL to the script's mode; with an entity the mode goes through
    // unchanged.
    return SendSkill(ToEntity(target), skill, Var_ToInt(mode) | (target ? 0 : SEND_ALL));
}

var send_skill_id(long id, var* skill, var mode) { return SendSkill(ToId(id), skill, Var_ToInt(mode)); }

var send_var(var* variable) { return SendVar({}, variable); }

var send_var_to(ENTITY* target, var* variable) {
    return EntityOrNull(target) ? SendVar(ToEntity(target), variable) : 0;
}

var send_var_id(long id, var* variable) { return SendVar(ToId(id), variable); }

var send_string(STRING* string) { return SendString({}, string); }

var send_string_to(ENTITY* target, STRING* string) {
    return EntityOrNull(target) ? SendString(ToEntity(target), string) : 0;
}

var send_string_id(long id, STRING* string) { return SendString(ToId(id), string); }

var send_data_to(ENTITY* target, void* data, var length) {
    return EntityOrNull(target) ? SendData(ToEntity(target), data, length) : 0;
}

var send_data_id(long id, void* data, var length) { return SendData(ToId(id), data, length); }

}  // namespace tesmar::api
