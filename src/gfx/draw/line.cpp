// Lines are untextured, unlit and blended by the alpha of their ends.
#include "gfx/draw/line.h"

#include <d3d9.h>

#include "core/objects/engine_block.h"
#include "gfx/device/device.h"
#include "gfx/material/material.h"
#include "gfx/state/draw_call.h"
#include "gfx/state/render_state.h"

namespace tesmar {
namespace {

// Draws each line as a strip of two vertices in a call of its own. Both kinds of line first go
// through `BeginLines`, which makes sure of a scene and sets the blending, texture stages and
// vertex format, so nothing is drawn if no scene can be begun. Screen lines ignore depth, while
// world lines test and write it. A box is made of world lines, each of which sets the states anew.
struct LineVertex {
    Vec3 position;
    uint32_t color;
    uint32_t specular = 0;
};
// `LineVertex` must keep its fields in the order that Direct3D lays down for these flags:
// position, diffuse, specular.
constexpr uint32_t kLineVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR;

bool BeginLines(DepthMode depth, uint32_t vertex_format) {
    if (!D3D_BeginScene()) return false;
    D3D_SetFog(kNoFog);
    D3D_SetBlendMode(BlendMode::Translucent, depth);
    D3D_SetAlphaTest(false);
    D3D_SetStage0Args(D3DTA_DIFFUSE, D3DTA_DIFFUSE);
    D3D_SetStageOps(0, D3DTOP_SELECTARG1, D3DTOP_SELECTARG1);
    D3D_SetStageOps(1, D3DTOP_DISABLE, D3DTOP_DISABLE);
    D3D_SetAmbient(0xFFFFFF);
    D3D_SetFVF(0);
    D3D_SetFVF(vertex_format);
    return true;
}

// Truncation goes towards zero, so 10.9 becomes 10 and -0.5 becomes 0.
ScreenVertex PixelVertex(const Vec3& point, uint32_t color) {
    return {std::trunc(point.x), std::trunc(point.y), 0, 1, color};
}

}  // namespace

void Draw_Line(const Vec3& from, const Vec3& to, uint32_t from_color, uint32_t to_color) {
    if (!BeginLines(DepthMode::Off, kScreenVertexFormat)) return;
    const ScreenVertex ends[] = {PixelVertex(from, from_color), PixelVertex(to, to_color)};
    D3D_DrawLineStripUP(ends, std::size(ends), sizeof(ScreenVertex));
}

void Draw_Line3D(const Vec3& from, const Vec3& to, uint32_t from_color, uint32_t to_color) {
    if (!BeginLines(DepthMode::TestAndWrite, kLineVertexFormat)) return;
    D3D_SetColorVertex(true);
    if (engine.mat_unlit) {
        Mtl_Refresh(engine.mat_unlit);
        D3D_SetMaterial(engine.mat_unlit->colors);
    }
    const LineVertex ends[] = {{Vec_SwapYZ(from), from_color}, {Vec_SwapYZ(to), to_color}};
    D3D_DrawLineStripUP(ends, std::size(ends), sizeof(LineVertex));
}

void Draw_Box3D(const Vec3& min, const Vec3& max, uint32_t color) {
    // A corner's number has one bit for each axis, and an edge joins two corners that differ in one bit.
    const auto corner = [&](int bits) {
        return Vec3{(bits & 1) ? max.x : min.x, (bits & 2) ? max.y : min.y, (bits & 4) ? max.z : min.z};
    };
    for (int from = 0; from < 8; ++from) {
        for (const int axis : {1, 2, 4}) {
            // Going only along axes whose bit is clear yields each edge once: corner 0 starts
            // three edges, corner 5 (binary 101) just the one to corner 7, and corner 7 none.
            if (!(from & axis)) Draw_Line3D(corner(from), corner(from | axis), color, color);
        }
    }
}

}  // namespace tesmar
