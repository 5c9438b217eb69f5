// A level of about 10,000 faces seen whole, drawn by the engine, against the same device drawing as many textured
// triangles as one list in one call.
#include <d3d9.h>

#include <string>
#include <vector>

#include "app/entry_points.h"
#include "core/files/files.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "support/bench.h"
#include "support/level_builder.h"

using namespace tesmar;

namespace {

// Builds a level of small blocks, lets a script load it and look down on it, and times the
// engine's frames. The reference then draws as many quads in one call on the engine's own device,
// so it has to run before engine_close. The figures are saved first and printed once the engine is
// closed.
constexpr int kFrames = 100;
constexpr int kBlocksPerSide = 40;  // Each block shows five faces to the camera above.

// The camera hangs at 1400 and looks straight down with an arc of 90 degrees, so half the view
// spans about 1400 units at the ground, while the blocks reach out to 800. wait(1) lets a frame
// pass before the camera is placed.
constexpr char kScript[] = R"(
var fps_max = 0;
function main() {
    level_load("blocks.wmb");
    wait(1);
    vec_set(camera.x, vector(0, 0, 1400));
    vec_set(camera.pan, vector(0, -90, 0));
    camera.arc = 90;
}
)";

Bytes BlockLevel() {
    LevelBuilder level;
    level.Plan().meshes = false;
    level.Plan().lightmaps = false;
    const Surface stone = level.AddTexture("stone", SkinImage::Checker(0xA0A0A0, 0x707070));
    for (int row = 0; row < kBlocksPerSide; ++row) {
        for (int column = 0; column < kBlocksPerSide; ++column) {
            const float x = -800.0f + static_cast<float>(column) * 40, y = -800.0f + static_cast<float>(row) * 40;
            // The corners of all six faces run clockwise seen from outside the block, so bottom
            // and top list theirs in opposite directions.
            level.AddShape({{{{x, y, 0}, {x + 20, y, 0}, {x + 20, y + 20, 0}, {x, y + 20, 0}}, stone}});
            level.AddShape({{{{x, y, 8}, {x, y + 20, 8}, {x + 20, y + 20, 8}, {x + 20, y, 8}}, stone}});
            level.AddShape({{{{x, y, 0}, {x, y, 8}, {x + 20, y, 8}, {x + 20, y, 0}}, stone}});
            level.AddShape({{{{x, y + 20, 0}, {x + 20, y + 20, 0}, {x + 20, y + 20, 8}, {x, y + 20, 8}}, stone}});
            level.AddShape({{{{x, y, 0}, {x, y + 20, 0}, {x, y + 20, 8}, {x, y, 8}}, stone}});
            level.AddShape({{{{x + 20, y, 0}, {x + 20, y, 8}, {x + 20, y + 20, 8}, {x + 20, y + 20, 0}}, stone}});
        }
    }
    level.AddCamera({0, 0, 1400});
    return level.Build();
}

// Has to match the vertex format set in BareFrames: the position first, then one pair of texture
// coordinates, 20 bytes together.
struct Vertex {
    float x, y, z;
    float u, v;
};

/// The reference: six quads for every block, as triangles, in one draw call a frame.
double BareFrames(IDirect3DDevice9* device) {
    std::vector<Vertex> vertices;
    for (int row = 0; row < kBlocksPerSide; ++row) {
        for (int column = 0; column < kBlocksPerSide; ++column) {
            const float x = -800.0f + static_cast<float>(column) * 40, z = -800.0f + static_cast<float>(row) * 40;
            // The six quads lie in the same place, as only their number counts: 1600 * 6 quads
            // make 19,200 triangles from 57,600 vertices.
            for (int face = 0; face < 6; ++face) {
                const Vertex quad[4] = {
                    {x, 8, z, 0, 0}, {x + 20, 8, z, 1, 0}, {x + 20, 8, z + 20, 1, 1}, {x, 8, z + 20, 0, 1}};
                for (const int corner : {0, 1, 2, 0, 2, 3}) vertices.push_back(quad[corner]);
            }
        }
    }
    // Only the vertex format is set here, so transforms and other states are those that the engine
    // left on the device.
    device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    const double seconds = bench::Seconds(
        [&] {
            for (int frame = 0; frame < kFrames; ++frame) {
                device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x000080, 1, 0);
                device->BeginScene();
                device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(vertices.size() / 3), vertices.data(),
                                        sizeof(Vertex));
                device->EndScene();
                device->Present(nullptr, nullptr, nullptr, nullptr);
            }
        },
        3);
    return seconds / kFrames;
}

}  // namespace

int main() {
    if (!File_Replace("blocks.wmb", BlockLevel()) || !File_Replace("level.wdl", AsBytes(std::string_view(kScript)))) {
        return 1;
    }
    EngineVarBlock* block = engine_open("level.wdl -NS -NJ -EQ -E0", 0);
    if (!block) return 1;
    // Untimed frames, which give the script time to load the level and move the camera.
    for (int i = 0; i < 10; ++i) engine_frame();
    const double frames = bench::Seconds(
        [] {
            for (int i = 0; i < kFrames; ++i) engine_frame();
        },
        3);
    const double faces = Var_ToDouble(ev::num_vismappolys);
    // Without a device the reference stays 0. The engine is still closed then, and the check after
    // it ends the program with 1.
    const double bare = block->pd3ddev ? BareFrames(block->pd3ddev) : 0;
    engine_close();
    if (bare <= 0) return 1;
    bench::Report({"a frame of a level of faces", frames / kFrames}, {"its triangles in one draw call", bare}, 2);
    bench::ReportFigure("level faces drawn in a frame", faces, "");
}
