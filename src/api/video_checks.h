// The check of the script functions that need the device.
#pragma once

#include "core/diag/errors.h"
#include "gfx/device/device.h"

namespace tesmar::api {

/// "Video functions not available before first frame in" the running function if video is on and the device does not
/// exist yet.
inline bool ValidVideo() {
    if (!engine_state.video || D3D_HasDevice()) return true;
    Err_RaiseInScript(kErrNoVideoYet);
    return false;
}

}  // namespace tesmar::api
