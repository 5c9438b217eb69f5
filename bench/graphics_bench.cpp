// The graphics layer against bare Direct3D and D3DX: a frame of many small quads, and loading large images.
#include <d3dx9.h>

#include <cstdio>
#include <vector>

#include "base/text.h"
#include "core/files/files.h"
#include "gfx/bitmap/surface.h"
#include "gfx/bitmap/texture.h"
#include "gfx/device/device.h"
#include "gfx/draw/quad.h"
#include "gfx/material/effect.h"
#include "gfx/material/material.h"
#include "gfx/state/draw_call.h"
#include "support/bench.h"
#include "support/windows/bare_graphics.h"

namespace tesmar {
namespace {

// Measures drawing quads, updating material parameters and loading TGA images, each beside the
// same work done with bare Direct3D or D3DX calls. The functions share the device that
// BareGraphics sets up in main. The drawing loops need an open scene and end every frame with
// FinishFrame, so that both sides include the drawing and not only the queueing of commands.
constexpr int kFrames = 20;

/// Ends a frame and waits until the device has drawn it.
void FinishFrame() {
    D3D_EndScene();
    SurfacePtr buffer;
    // Direct3D queues its commands, so a draw call can return long before anything is drawn.
    // Reading back a pixel has to wait for the queue, and one pixel is enough.
    D3D_GetDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, buffer.Put());
    const RECT pixel = {0, 0, 1, 1};
    Surface_Read(*buffer, &pixel, {1, 1}, D3DFMT_X8R8G8B8);
    // Leaves a scene open for the next frame, as it was on entry.
    D3D_BeginScene();
}

std::vector<ScreenVertex> TrianglesOf(std::span<const Quad> quads) {
    std::vector<ScreenVertex> vertices;
    for (const Quad& quad : quads) {
        // right and down pick a corner, and (1, 0) and (0, 1) occur in both triangles. A glyph 6
        // wide at x = 6 of the 256 wide font gets u from 6 / 256 to 12 / 256.
        for (const auto& [right, down] : {std::pair(0, 0), {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}}) {
            const float dx = right * quad.source.width, dy = down * quad.source.height;
            vertices.push_back({quad.x + dx, quad.y + dy, 0, 1, 0xFFFFFFFF, (quad.source.x + dx) / quad.bitmap->width,
                                (quad.source.y + dy) / quad.bitmap->height});
        }
    }
    return vertices;
}

void DrawQuads() {
    BMAP* font = Bmap_CreateBlank(256, 128, 3);
    BMAP* background = Bmap_CreateBlank(32, 32, 3);
    std::vector<Quad> panels, glyphs;
    for (int i = 0; i < 200; ++i) panels.push_back({i % 20 * 40.0f, i / 20 * 40.0f, background, {0, 0, 32, 32}});
    // Lines of 100 glyphs, 8 apart, and 50 lines, 12 apart, cover 800 x 600. The first glyph of a
    // line gets kQuadOpaqueAlpha and the other 99 kQuadSameState, as they share its bitmap. Glyph
    // 0 follows a panel with another bitmap, so it must be of the first kind.
    for (int i = 0; i < 5000; ++i) {
        glyphs.push_back({i % 100 * 8.0f,
                          i / 100 * 12.0f,
                          font,
                          {i % 32 * 6, 9, 6, 9},
                          i % 100 ? kQuadSameState : kQuadOpaqueAlpha});
    }

    const double engine = bench::Seconds([&] {
        for (int frame = 0; frame < kFrames; ++frame) {
            const QuadBatch batch;
            for (const Quad& quad : panels) Draw_Quad(quad);
            for (const Quad& quad : glyphs) Draw_Quad(quad);
            FinishFrame();
        }
    });
    const double bare = bench::Seconds([&] {
        for (int frame = 0; frame < kFrames; ++frame) {
            // Panels go first so that the glyphs land on top, as in the engine's loop. The
            // vertices are built anew in every frame, within the measured time.
            for (const std::vector<Quad>* quads : {&panels, &glyphs}) {
                const std::vector<ScreenVertex> vertices = TrianglesOf(*quads);
                IDirect3DDevice9* device = D3D_GetDevice();
                device->SetTexture(0, quads->front().bitmap->texture);
                device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, vertices.size() / 3, vertices.data(), sizeof(ScreenVertex));
            }
            FinishFrame();
        }
    });
    bench::Report({"frame of 5,200 quads", engine / kFrames}, {"the same in two bare calls", bare / kFrames}, 1.5);
}

void UpdateMaterials() {
    constexpr int kMaterials = 200;
    BMAP* mask = Bmap_CreateBlank(8, 8, 4, "mask");
    MATERIAL* first = Mtl_Create();
    // The bare loop below fetches the three parameters by index, so their order here must stay as
    // it is.
    Mtl_SetEffectSource(first, "float4 tint_var; float speed_flt; texture mask_bmap; technique t { pass p { } }");
    for (int i = 0; i < kMaterials; ++i) {
        MATERIAL* material = Mtl_Create();
        Mtl_ShareEffect(material, first);
        Mtl_Refresh(material);
    }

    ID3DXEffect* effect = first->effect;
    // Looked up once outside the clock, so that the bare loop measures the setting alone.
    const D3DXHANDLE tint = effect->GetParameter(nullptr, 0), speed = effect->GetParameter(nullptr, 1),
                     texture = effect->GetParameter(nullptr, 2);
    const float values[4] = {};
    const double bare = bench::Seconds(
        [&] {
            for (int i = 0; i < kMaterials; ++i) {
                effect->SetFloatArray(tint, values, 4);
                effect->SetFloatArray(speed, values, 1);
                effect->SetTexture(texture, mask->texture);
            }
        },
        50);
    bench::Report({"update of 200 materials with 3 bound parameters", bench::Seconds(Mtl_FrameUpdate, 50)},
                  {"setting them by handle", bare});
}

void LoadImages(int bytes_per_pixel) {
    constexpr int kLoads = 100;
    const PixelBuffer image = {1024, 1024, bytes_per_pixel, bytes_per_pixel == 4,
                               Bytes(1024 * 1024 * bytes_per_pixel, 0x55)};
    const char* const names[] = {"bench_a.tga", "bench_b.tga"};  // two, so that the image cache never helps
    for (const char* name : names) File_Replace(name, Tga_Encode(image));

    const double engine = bench::Seconds(
        [&] {
            for (int i = 0; i < kLoads; ++i) {
                BMAP* bitmap = Bmap_Create(names[i % 2]);
                // Asked for explicitly, because the D3DX call on the other side delivers a
                // finished texture too.
                Bmap_GetTexture(bitmap);
                Bmap_Remove(bitmap);
            }
        },
        1);
    const double d3dx = bench::Seconds(
        [&] {
            for (int i = 0; i < kLoads; ++i) {
                ComPtr<IDirect3DTexture9> texture;
                // One mip level and no filter keep D3DX from building smaller levels or scaling,
                // which would be extra work. The size comes from the file, and the texture is
                // released after each pass.
                D3DXCreateTextureFromFileExA(D3D_GetDevice(), names[i % 2], D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                             D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, 0,
                                             nullptr, nullptr, texture.Put());
            }
        },
        1);
    // The files serve this measurement only, and the next call writes them again with its own
    // depth.
    for (const char* name : names) std::remove(name);
    bench::Report({Str_Format("100 TGAs of 1024 x 1024 x %d into textures", 8 * bytes_per_pixel), engine},
                  {"D3DX's loader", d3dx}, 1.5);
}

}  // namespace
}  // namespace tesmar

int main() {
    using namespace tesmar;
    const BareGraphics graphics({800, 600});
    DrawQuads();
    UpdateMaterials();
    LoadImages(3);
    LoadImages(4);
}
