// A frame is presented at the start of the next one, so the device draws while the scripts run.
#include "app/graphics.h"

#include "gfx/bitmap/capture.h"
#include "gfx/definitions/definitions.h"
#include "gfx/device/cursor.h"
#include "gfx/device/device.h"
#include "gfx/draw/frame.h"
#include "gfx/font/font.h"
#include "gfx/material/material.h"
#include "render/view/view_definition.h"
#include "script/host/quill_host.h"
#include "ui/layers/layer_entity.h"
#include "ui/overlay.h"
#include "ui/panel/panel_definition.h"
#include "ui/text/text_definition.h"
#include "world/view/view.h"

extern "C" const uint8_t tesmar_builtin_archive[];
extern "C" const uint32_t tesmar_builtin_archive_size;

namespace tesmar {
namespace {

BMAP* NewBitmap(BMAP* storage, const char* name) { return Bmap_CreateBlank(0, 0, 0, name, storage); }

const char* EndMaterial(MATERIAL* material) {
    Wdl_MaterialEnd(material);
    return nullptr;
}

void FinishFrame() { Screen_DrawOverlay(); }

}  // namespace

ByteSpan Engine_BuiltInArchive() { return {tesmar_builtin_archive, tesmar_builtin_archive_size}; }

void Quill_DefineGraphicsTypes() {
    // Materials come after the bitmaps, which they name as skins.
    Quill_DefineObjectType<BMAP, NewBitmap, Bmap_DefineFromText, nullptr>("BMAP", 0);
    Quill_DefineObjectType<FONT, Font_NewObject, Font_DefineFromText, nullptr>("FONT", 0);
    Quill_DefineObjectType<MATERIAL, Mtl_Create, Mtl_DefineFromText, EndMaterial>("MATERIAL", 1);
    Quill_DefineObjectType<PANEL, Pan_NewForScript, Pan_DefineFromText, nullptr>("PANEL", 1);
    Quill_DefineObjectType<TEXT, Txt_NewForScript, Txt_DefineFromText, nullptr>("TEXT", 1);
    Quill_DefineObjectType<ENTITY, Layer_EntityCreateEmpty, nullptr, Layer_EntityDefine>("ENTITY", 2);
    // Views name bitmaps, materials and one another, so they are finished last.
    Quill_DefineObjectType<VIEW, View_NewForQuill, View_DefineFromText, View_FinishQuill>("VIEW", 2);
}

void Frame_UpdateCursors() {
    Cursor_Update();
    Mouse_SetHardwareCursor();
}

void Frame_Present() {
    if (!D3D_HasDevice()) return;
    if (Video_FrameBegun()) FinishFrame();
    D3D_ResetTextureStages();
    D3D_Present();
    Render_BeginFrame();
}

}  // namespace tesmar
