// The 2D layers against bare Direct3D: a frame of 200 panels and 5,000 characters of text, drawn by the layer pass,
// and the same quads in the fewest calls.
#include <d3d9.h>

#include <string>
#include <vector>

#include "core/objects/strings.h"
#include "core/state.h"
#include "gfx/bitmap/surface.h"
#include "gfx/bitmap/texture.h"
#include "gfx/device/device.h"
#include "gfx/font/font.h"
#include "gfx/state/draw_call.h"
#include "support/bench.h"
#include "support/windows/bare_graphics.h"
#include "ui/draw/layer_draw.h"
#include "ui/panel/panel.h"
#include "ui/text/text.h"

namespace tesmar {
namespace {

// Times Layers_Draw on a screen of panels and text, and then equally many rectangles of the same
// size sent to Direct3D as two triangle lists. AddScreen creates the objects once with the font
// from GridFont, and the layer pass finds them in the engine's own state. The counts here shape
// both sides, so the two workloads change together.
constexpr int kFrames = 20;
constexpr int kPanels = 200;
constexpr int kTexts = 50;
constexpr int kCharacters = 100;

// Must be called within a scene and leaves a new one open. Reading a pixel back waits for the
// queued drawing, so the clock covers that as well.
void FinishFrame() {
    D3D_EndScene();
    SurfacePtr buffer;
    D3D_GetDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, buffer.Put());
    const RECT pixel = {0, 0, 1, 1};
    Surface_Read(*buffer, &pixel, {1, 1}, D3DFMT_X8R8G8B8);
    D3D_BeginScene();
}

// Builds a font by hand instead of loading one. The bitmap has to fit the grid: 32 glyphs of 6
// make 192 pixels across, and 256 / 32 = 8 rows of 9 make 72 down.
FONT* GridFont() {
    FONT* font = Font_NewObject(nullptr, "bench_font");
    font->char_width = 6;
    font->char_height = 9;
    font->char_count = 256;
    font->glyphs_per_row = 32;
    Bmap_Init(&font->glyphs, 192, 72, 3, nullptr, kBmapBlank);
    return font;
}

void AddScreen(FONT* font, BMAP* background) {
    for (int i = 0; i < kPanels; ++i) {
        PANEL* panel = Pan_New(nullptr);
        // The head is saved and put back around Pan_Init, so that what Pan_New stored there
        // survives whatever Pan_Init writes. Position and flags are set only after that, because
        // restoring the head would undo them.
        const LayerHead head = panel->head;
        Pan_Init(*panel);
        panel->head = head;
        panel->head.pos_x = Var_FromInt(i % 20 * 40);
        panel->head.pos_y = Var_FromInt(i / 20 * 40);
        panel->head.flags = kLayerVisible;
        panel->bmap = background;
        Pan_Insert(*panel);
    }
    const std::string line(kCharacters, 'A');
    for (int i = 0; i < kTexts; ++i) {
        TEXT* text = Txt_Create(1, Var_FromInt(1));
        text->font = font;
        text->head.pos_y = Var_FromInt(i * 12);
        text->head.flags = kLayerVisible;
        text->slots[0] = Str_New(line.c_str(), kBlankName);
    }
}

/// Two triangles for each quad, as one list.
void AddQuad(std::vector<ScreenVertex>& vertices, float x, float y, float width, float height) {
    for (const auto& [right, down] : {std::pair(0, 0), {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}}) {
        // Every quad takes the same quarter of its bitmap, since only the number and size of the
        // quads matter to the reference.
        vertices.push_back({x + right * width, y + down * height, 0, 1, 0xFFFFFFFF, right * 0.5f, down * 0.5f});
    }
}

void DrawLayers() {
    FONT* font = GridFont();
    BMAP* background = Bmap_CreateBlank(32, 32, 3);
    AddScreen(font, background);
    // Both textures are requested before the clock starts. The bare loop reads the texture fields
    // directly and asks for nothing itself.
    Bmap_GetTexture(background);
    Bmap_GetTexture(&font->glyphs);

    const double layers = bench::Seconds([&] {
        for (int frame = 0; frame < kFrames; ++frame) {
            Layers_Draw(false);
            FinishFrame();
        }
    });
    const double bare = bench::Seconds([&] {
        for (int frame = 0; frame < kFrames; ++frame) {
            std::vector<ScreenVertex> panels, glyphs;
            for (int i = 0; i < kPanels; ++i) AddQuad(panels, i % 20 * 40.0f, i / 20 * 40.0f, 32, 32);
            for (int i = 0; i < kTexts * kCharacters; ++i)
                AddQuad(glyphs, i % kCharacters * 6.0f, i / kCharacters * 12.0f, 6, 9);
            IDirect3DDevice9* device = D3D_GetDevice();
            for (const auto& [vertices, texture] :
                 {std::pair(&panels, background->texture), {&glyphs, font->glyphs.texture}}) {
                device->SetTexture(0, texture);
                device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, vertices->size() / 3, vertices->data(),
                                        sizeof(ScreenVertex));
            }
            FinishFrame();
        }
    });
    bench::Report({"layer pass of 200 panels and 5,000 characters", layers / kFrames},
                  {"the same quads in two bare calls", bare / kFrames}, 1.5);
}

}  // namespace
}  // namespace tesmar

int main() {
    using namespace tesmar;
    const BareGraphics graphics({800, 600});
    // Set by hand, because this program gets its device from BareGraphics and does not call
    // engine_open.
    engine_state.video = true;
    DrawLayers();
}
