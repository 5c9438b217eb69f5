// Ten thousand scripted particles in front of the camera, each with a function that keeps it alive, drawn as quads,
// against the same device drawing ten thousand such quads of screen vertices from memory; then the same particles as
// point sprites, against the device drawing as many points where they are.
#include <d3d9.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/entry_points.h"
#include "core/files/files.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "support/bench.h"

using namespace tesmar;

namespace {

constexpr int kParticles = 10000;
constexpr int kFrames = 100;

constexpr char kScript[] = R"(
var fps_max = 0;
var i;
function alive(p) { my.lifespan = 100; }
function main() {
    max_particles = 10010;
    particle_mode = 1;
    level_load(NULL);
    wait(1);
    vec_set(camera.x, vector(-400, 0, 0));
    while (i < 100) {
        effect(alive, 100, vector(0, i * 4 - 200, 0), vector(0, 0, 1));
        i += 1;
    }
}
)";

struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};

/// The reference: as many textured quads of 4 pixels, in runs as long as the engine's vertex queue.
double BareFrames(IDirect3DDevice9* device) {
    std::vector<ScreenVertex> vertices;
    for (int i = 0; i < kParticles; ++i) {
        const float x = static_cast<float>(100 + i % 500), y = static_cast<float>(100 + i / 500 * 10);
        const ScreenVertex corners[4] = {{x - 2, y - 2, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                         {x + 2, y - 2, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                                         {x - 2, y + 2, 0.5f, 1, 0xFFFFFFFF, 0, 1},
                                         {x + 2, y + 2, 0.5f, 1, 0xFFFFFFFF, 1, 1}};
        for (int corner : {0, 1, 2, 2, 1, 3}) vertices.push_back(corners[corner]);
    }
    constexpr int kRun = 2048;  // triangles
    const double seconds = bench::Seconds(
        [&] {
            for (int frame = 0; frame < kFrames; ++frame) {
                device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x000080, 1, 0);
                device->BeginScene();
                device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
                const int triangles = kParticles * 2;
                for (int first = 0; first < triangles; first += kRun) {
                    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, std::min(kRun, triangles - first), &vertices[first * 3],
                                            sizeof(ScreenVertex));
                }
                device->EndScene();
                device->Present(nullptr, nullptr, nullptr, nullptr);
            }
        },
        3);
    return seconds / kFrames;
}

struct PointVertex {
    float x, y, z, size;
    D3DCOLOR color;
};

DWORD FloatBits(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

/// The second reference: the particles' points, in runs as long as the engine's, with the camera that the engine left.
double BarePoints(IDirect3DDevice9* device) {
    std::vector<PointVertex> points;
    for (int i = 0; i < kParticles; ++i) {
        // The script's emitters stand on the engine's y axis, which is the device's z; a particle is 4 units across.
        points.push_back({0, 0, static_cast<float>(i / 100 * 4 - 200), 8, 0x7F808080});
    }
    constexpr int kRun = 1024;
    D3DMATRIX identity = {};
    identity._11 = identity._22 = identity._33 = identity._44 = 1;
    const double seconds = bench::Seconds(
        [&] {
            for (int frame = 0; frame < kFrames; ++frame) {
                device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x000080, 1, 0);
                device->BeginScene();
                device->SetTransform(D3DTS_WORLD, &identity);
                device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
                device->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
                device->SetRenderState(D3DRS_POINTSCALE_A, FloatBits(0));
                device->SetRenderState(D3DRS_POINTSCALE_B, FloatBits(0));
                device->SetRenderState(D3DRS_POINTSCALE_C, FloatBits(1));
                device->SetFVF(D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE);
                for (int first = 0; first < kParticles; first += kRun) {
                    device->DrawPrimitiveUP(D3DPT_POINTLIST, std::min(kRun, kParticles - first), &points[first],
                                            sizeof(PointVertex));
                }
                device->EndScene();
                device->Present(nullptr, nullptr, nullptr, nullptr);
            }
        },
        3);
    return seconds / kFrames;
}

/// The time of an engine frame, after a few to settle.
double EngineFrame() {
    for (int i = 0; i < 5; ++i) engine_frame();
    const double frames = bench::Seconds(
        [] {
            for (int i = 0; i < kFrames; ++i) engine_frame();
        },
        3);
    return frames / kFrames;
}

}  // namespace

int main() {
    if (!File_Replace("particles.wdl", AsBytes(std::string_view(kScript)))) return 1;
    EngineVarBlock* block = engine_open("particles.wdl -NS -NJ -EQ -E0", 0);
    if (!block) return 1;
    for (int i = 0; i < 20; ++i) engine_frame();
    const double live = Var_ToDouble(ev::num_particles);
    const double quad_frame = EngineFrame();
    ev::particle_mode = 0;
    const double sprite_frame = EngineFrame();
    const double bare_quads = block->pd3ddev ? BareFrames(block->pd3ddev) : 0;
    const double bare_points = block->pd3ddev ? BarePoints(block->pd3ddev) : 0;
    engine_close();
    if (bare_quads <= 0 || bare_points <= 0) return 1;
    bench::Report({"a frame of 10,000 scripted particles", quad_frame},
                  {"as many quads drawn by the bare device", bare_quads}, 3);
    bench::Report({"the same particles as point sprites", sprite_frame},
                  {"as many points drawn by the bare device", bare_points}, 3);
    bench::ReportFigure("particles alive", live, "");
}
