// The pending requests: see requests.h.
#include "script/run/requests.h"

#include "core/objects/engine_vars.h"
#include "script/debug/debugger.h"

namespace tesmar {
namespace {

// Holds the one set of pending requests, where an exit is a bit added beside the others and a null
// text keeps the earlier one.
ScriptRequests requests;

}  // namespace

ScriptRequests& Script_Requests() { return requests; }

void Script_RequestExit(const char* text) {
    requests.pending |= kRequestExit;
    if (text) requests.exit_text = text;
    ev::debug_mode = kDebugOff;
}

void Save_ResetRequests() { requests = {}; }

}  // namespace tesmar
