// Quads go through the triangle queue. Inside a `QuadBatch` they stay there, and a quad that needs the same states as
// the one before it does not even ask the state cache.
#include "gfx/draw/quad.h"

#include <d3d9.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "gfx/bitmap/render_target.h"
#include "gfx/bitmap/texture.h"
#include "gfx/device/device.h"
#include "gfx/draw/frame.h"
#include "gfx/state/draw_call.h"
#include "gfx/state/presets.h"
#include "gfx/state/render_state.h"
#include "gfx/state/viewport.h"

namespace tesmar {
namespace {

/// Pixel centres lie on whole coordinates and texel centres on halves. A little less than a half keeps a stretched
/// quad's last pixel out of the neighbouring cell.
constexpr float kTexelOffset = 0.49f;
constexpr float kSecondSetOffset = 0.001f;

struct QuadStates {
    IDirect3DBaseTexture9* texture = nullptr;
    bool double_color = false;
    bool blend = false;
    bool alpha_test = false;
    bool wrap = false;
    bool filter = false;

    bool operator==(const QuadStates&) const = default;
};

struct QuadDrawing {
    QuadStates states;   ///< of the last `Draw_Quad`
    uint32_t color = 0;  ///< likewise
    bool batching = false;
};
QuadDrawing drawing;

void Apply(const QuadStates& states) {
    D3D_State2D();
    const uint32_t alpha_op = states.blend ? D3DTOP_MODULATE : D3DTOP_SELECTARG1;
    D3D_SetStageOps(0, states.double_color ? D3DTOP_MODULATE2X : D3DTOP_MODULATE, alpha_op);
    D3D_SetBlendMode(states.blend ? BlendMode::Translucent : BlendMode::Opaque, DepthMode::Off);
    D3D_SetAlphaTest(states.alpha_test);
    if (states.wrap) D3D_SetTextureAddress(0, AddressMode::Wrap);
    D3D_SetFilter(states.filter);
    D3D_SetTexture(0, states.texture);
}

/// Sets the states and the colour that the quad asks for.
void Prepare(const Quad& quad) {
    BMAP* bitmap = quad.bitmap ? quad.bitmap : Bmap_Fallback();
    const bool keyed = quad.bitmap && (quad.flags & (kQuadOverlay | kQuadKeyBlack));
    IDirect3DBaseTexture9* texture = Bmap_GetTexture(bitmap, keyed ? kAlphaColorKey : kAlphaAsIs);
    const bool own_alpha = bitmap->flags & kBmapAlpha;
    const QuadStates states = {
        .texture = texture,
        .double_color = quad.bitmap && (quad.flags & kQuadDoubleColor),
        .blend = own_alpha || (quad.flags & kQuadTranslucent),
        // Blending hides keyed texels by itself, and the test would hide all of a faint quad.
        .alpha_test = keyed && !own_alpha && !(quad.flags & kQuadTranslucent),
        .wrap = quad.bitmap && (quad.source.width > bitmap->width || quad.source.height > bitmap->height),
        .filter = (quad.flags & kQuadFilter) != 0,
    };
    if (std::exchange(drawing.states, states) != states || !drawing.batching || !D3D_HasQueuedTriangles())
        Apply(states);

    // Panels are half opaque by default, which leaves an image with its own alpha as it is.
    const uint32_t alpha = quad.flags >> 24;
    drawing.color = (own_alpha ? std::min(2 * alpha + 1, 255u) : alpha) << 24 | (quad.color & 0xFFFFFF);
}

ScreenVertex Corner(int x, int y, uint32_t argb, float u = 0, float v = 0) {
    return {static_cast<float>(x), static_cast<float>(y), 0, 1, argb, u, v, u + kSecondSetOffset, v + kSecondSetOffset};
}

void Rotate(std::span<ScreenVertex> corners, const QuadRotation& rotation) {
    const float sine = std::sin(rotation.angle);
    const float cosine = std::cos(rotation.angle);
    for (ScreenVertex& corner : corners) {
        const float x = corner.x - rotation.center_x;
        const float y = corner.y - rotation.center_y;
        corner.x = x * cosine + y * sine + rotation.center_x;
        corner.y = y * cosine - x * sine + rotation.center_y;
    }
}

/// Turns a span of the source around, so that it starts at its far edge and runs backwards.
void Mirror(int& start, int& length) {
    start += length;
    length = -length;
}

/// The texel position that the first pixel of a span shows.
float FirstSample(int start, int length) {
    return static_cast<float>(start) + (length < 0 ? -kTexelOffset : kTexelOffset);
}

/// Whole pixels, kept so far inside the range of an int that two of them can be added.
int ToPixels(float value) { return Int_Truncate(std::clamp(value, -1e9f, 1e9f)); }

}  // namespace

void Draw_Quad(const Quad& quad) {
    if (!D3D_InScene() && !D3D_BeginScene()) return;
    if (quad.flags != kQuadSameState) Prepare(quad);

    ImageCell source = quad.source;
    if (quad.bitmap && (source.width == 0 || source.height == 0))
        source = {0, 0, quad.bitmap->width, quad.bitmap->height};
    const int left = ToPixels(quad.x);
    const int top = ToPixels(quad.y);
    const ScreenRect rect = {left, top, left + ToPixels(static_cast<float>(source.width) * std::abs(quad.scale_x)),
                             top + ToPixels(static_cast<float>(source.height) * std::abs(quad.scale_y))};
    if (quad.scale_x < 0) Mirror(source.x, source.width);
    if (quad.scale_y < 0) Mirror(source.y, source.height);
    Draw_QuadCore(quad.bitmap, rect, source, drawing.color, quad.rotation);
}

void Draw_QuadCore(const BMAP* bitmap, const ScreenRect& rect, ImageCell source, uint32_t argb,
                   const QuadRotation& rotation) {
    const ScreenSize target = RenderTarget_Size();
    const bool outside = rect.left >= target.width || rect.top >= target.height || rect.right < 0 || rect.bottom < 0;
    if ((outside && rotation.angle == 0) || !D3D_HasDevice()) return;

    float left = 0, top = 0, right = 0, bottom = 0;
    if (bitmap && bitmap->texture_width > 0 && bitmap->texture_height > 0) {
        if (source.width == 0 || source.height == 0) source = {0, 0, bitmap->width, bitmap->height};
        const float texel_width = 1 / static_cast<float>(bitmap->texture_width);
        const float texel_height = 1 / static_cast<float>(bitmap->texture_height);
        left = FirstSample(source.x, source.width) * texel_width;
        top = FirstSample(source.y, source.height) * texel_height;
        right = left + static_cast<float>(source.width) * texel_width;
        bottom = top + static_cast<float>(source.height) * texel_height;
    }
    ScreenVertex corners[] = {
        Corner(rect.left, rect.top, argb, left, top), Corner(rect.right, rect.top, argb, right, top),
        Corner(rect.left, rect.bottom, argb, left, bottom), Corner(rect.right, rect.bottom, argb, right, bottom)};
    if (rotation.angle != 0) Rotate(corners, rotation);

    D3D_QueueQuad(corners[0], corners[1], corners[2], corners[3]);
    if (!drawing.batching) D3D_DrawPrimitive();
}

void Draw_ViewRectQuad(const BMAP* bitmap, const ScreenRect& rect, uint32_t argb) {
    Draw_QuadCore(bitmap, rect, {rect.left, rect.top, rect.Width(), rect.Height()}, argb);
}

void Draw_RectQuad(const ScreenRect& rect, uint32_t argb) { Draw_QuadCore(nullptr, rect, {}, argb); }

void Layer_ClearRect(var x, var y, var width, var height) {
    D3D_Clear({}, {Var_ToInt(x), Var_ToInt(y), Var_ToInt(Var_Add(x, width)), Var_ToInt(Var_Add(y, height))});
}

QuadBatch::QuadBatch() : was_batching_(std::exchange(drawing.batching, true)) { D3D_DrawPrimitive(); }

QuadBatch::~QuadBatch() {
    drawing.batching = was_batching_;
    if (!drawing.batching) D3D_DrawPrimitive();
}

}  // namespace tesmar
