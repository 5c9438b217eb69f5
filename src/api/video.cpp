// Script functions that switch the video mode. The colour depth is always the desktop's.
#include "generated/api/video.h"

#include "gfx/device/video.h"

namespace tesmar::api {

var video_switch(var mode, var, var screen) {
    Video_Apply();
    return Video_SetMode(mode, screen, -kVarOne, -kVarOne);
}

var video_set(var width, var height, var, var screen) {
    Video_Apply();
    return Video_SetMode(0, screen, width, height);
}

}  // namespace tesmar::api
