// A representative scene: a lit hall with 500 textured cubes in front of the camera, drawn by the engine, against the
// same device drawing the same 500 cubes with nothing but a transform and a draw call each.
#include <d3d9.h>
#include <d3dx9.h>

#include <string>

#include "app/entry_points.h"
#include "core/files/files.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "support/bench.h"
#include "support/level_builder.h"
#include "support/model_builder.h"

using namespace tesmar;

namespace {

// The script's loops build the same number as 20 rows of 25 columns, so a change here has to go
// into the script as well, or the two sides draw different scenes.
constexpr int kCubes = 500;
constexpr int kFrames = 200;

constexpr char kScript[] = R"(
var fps_max = 0;
var row;
var column;
function main() {
    level_load("hall.wmb");
    wait(1);
    vec_set(camera.x, vector(-480, 0, 128));
    vec_set(camera.pan, vector(0, 0, 0));
    while (row < 20) {
        column = 0;
        while (column < 25) {
            ent_create("cube.mdl", vector(column * 16, -150 + row * 15, 40 + column * 4), NULL);
            column += 1;
        }
        row += 1;
    }
}
)";

bool WriteFiles() {
    LevelBuilder hall;
    hall.AddRoom({{-512, -512, 0}, {512, 512, 256}}, hall.AddTexture("grey", SkinImage::Checker(0xA0A0A0, 0x707070)));
    hall.AddLight({.position = {0, 0, 200}, .color = 0xFFE0B0, .range = 800});
    hall.AddCamera({-480, 0, 128});
    // The 12 is half the edge of the box that BareFrames creates with 24 on each side.
    ModelBuilder cube = ModelBuilder::Cube(0xC04020, 12);
    return File_Replace("hall.wmb", hall.Build()) && File_Replace("cube.mdl", cube.Build()) &&
           File_Replace("scene.wdl", AsBytes(std::string_view(kScript)));
}

/// The reference: the device draws 500 boxes of the cubes' size, each with its own transform.
double BareFrames(IDirect3DDevice9* device) {
    ID3DXMesh* box = nullptr;
    if (FAILED(D3DXCreateBox(device, 24, 24, 24, &box, nullptr))) return 0;
    D3DMATERIAL9 material = {};
    // The cubes' colour again, as fractions of 256: 0xC0, 0x40 and 0x20 give 0.75, 0.25 and 0.125.
    material.Diffuse = material.Ambient = {0.75f, 0.25f, 0.125f, 1};
    const double seconds = bench::Seconds(
        [&] {
            // Only the material and the world transform are set here; the device's other states
            // stay as the engine's last frame left them.
            for (int frame = 0; frame < kFrames; ++frame) {
                device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x000080, 1, 0);
                device->BeginScene();
                device->SetMaterial(&material);
                for (int i = 0; i < kCubes; ++i) {
                    // The division is done on integers before the cast, so that it gives whole
                    // rows: cube 27 is column 2 of row 1.
                    const float column = static_cast<float>(i % 25), row = static_cast<float>(i / 25);
                    D3DXMATRIX world;
                    // Height is the device's second coordinate but the script's third, so the two
                    // change places: cube 27 goes to (32, 48, -135) here and to (32, -135, 48) in
                    // the script.
                    D3DXMatrixTranslation(&world, column * 16, 40 + column * 4, -150 + row * 15);
                    device->SetTransform(D3DTS_WORLD, &world);
                    box->DrawSubset(0);
                }
                device->EndScene();
                device->Present(nullptr, nullptr, nullptr, nullptr);
            }
        },
        3);
    box->Release();
    return seconds / kFrames;
}

}  // namespace

int main() {
    if (!WriteFiles()) return 1;
    EngineVarBlock* block = engine_open("scene.wdl -NS -NJ -EQ -E0", 0);
    if (!block) return 1;
    // The script has to get past its wait(1) before it creates the cubes. These frames go untimed,
    // which keeps that work out of the measurement.
    for (int i = 0; i < 20; ++i) engine_frame();
    const double frames = bench::Seconds(
        [] {
            for (int i = 0; i < kFrames; ++i) engine_frame();
        },
        3);
    const double engine_frame_seconds = frames / kFrames;
    const double drawn = Var_ToDouble(ev::num_visents);
    // The device belongs to the engine, so this has to come before engine_close. A missing device
    // and a failed box both give 0, which ends the program below without a report.
    const double bare = block->pd3ddev ? BareFrames(block->pd3ddev) : 0;
    engine_close();
    if (bare <= 0) return 1;
    bench::Report({"a frame of 500 cubes in a lit hall", engine_frame_seconds},
                  {"the same cubes drawn by the bare device", bare}, 1.5);
    bench::ReportFigure("scene frames", 1 / engine_frame_seconds, "a second");
    bench::ReportFigure("entities drawn in a frame", drawn, "");
}
