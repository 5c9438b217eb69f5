// Does for the graphics layer what the engine's start-up and shutdown do.
#include "support/windows/bare_graphics.h"

#include <windows.h>

#include <utility>

#include "core/files/files.h"
#include "core/hooks.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/device/caps.h"
#include "gfx/device/video.h"
#include "gfx/draw/frame.h"
#include "gfx/font/font.h"
#include "gfx/graphics.h"
#include "gfx/material/material.h"

namespace tesmar {
namespace {

// Brings up a window, a device and the engine state they need in the constructor, and takes them
// down in the destructor. A hook collects the texts of message boxes in this list, which belongs
// to the whole process, so TakeMessages works without an object. Files added by a test stay in
// memory for as long as the object lives.
std::vector<std::string> messages;

int RecordMessage(const char* text, const char*, uint32_t) {
    messages.push_back(text);
    return IDOK;
}

}  // namespace

BareGraphics::BareGraphics(ScreenSize size) {
    Core_Reset();
    Res_Init();
    EngVar_RegisterAll();
    engine_state.flags = STATE_STARTED | STATE_RUNNING;
    engine_state.loading = false;
    // Answering at once keeps a message from stopping an unattended run.
    core_hooks.message_box = RecordMessage;
    // "STATIC" is a window class of the system, so none has to be registered.
    engine.hWnd =
        CreateWindowA("STATIC", "", WS_CAPTION | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);

    Gfx_Open();
    D3D_EvaluateCaps();
    Mtl_InitPredefined();
    Video_Init(nullptr);
    ev::screen_size = {Var_FromInt(size.width), Var_FromInt(size.height), 0};
    Video_Apply();
    // The constructor leaves a frame begun, so a test can draw at once.
    Render_BeginFrame();
}

BareGraphics::~BareGraphics() {
    // Bitmaps, fonts and materials go before the graphics layer closes, and the window goes after
    // it.
    Bmap_FreeAll();
    Font_FreeAll();
    Mtl_FreeAll();
    Gfx_Close();
    DestroyWindow(engine.hWnd);
    Core_Reset();
}

void BareGraphics::AddFile(std::string_view name, ByteSpan contents) {
    // The loader is handed a pointer, so the copy must stay put: a list does not move its elements
    // when it grows.
    Bytes& file = files_.emplace_back(contents.begin(), contents.end());
    Res_AddBuffer(name, file.data(), file.size());
}

std::vector<std::string> BareGraphics::TakeMessages() { return std::exchange(messages, {}); }

}  // namespace tesmar
