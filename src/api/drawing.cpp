// Script functions that draw into the frame at once: texts, lines and quads on the screen, and any layer object.
#include "generated/api/drawing.h"

#include <cmath>

#include "api/arguments.h"
#include "api/drawing.h"
#include "api/video_checks.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "core/timer.h"
#include "formats/image/pixel.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/device/device.h"
#include "gfx/draw/line.h"
#include "gfx/draw/quad.h"
#include "gfx/font/true_type.h"
#include "render/particle/particles.h"
#include "ui/draw/layer_draw.h"
#include "ui/layers/layer_list.h"

namespace tesmar::api {
namespace {

constexpr double kDegrees = 3.14159265 / 180;
constexpr COLOR kWhite = {Var_FromInt(255), Var_FromInt(255), Var_FromInt(255)};

// What one call leaves for the next: a line starts at the point and in the color where the last
// one ended. Lines on the screen and lines in 3D have their own ends, so a script can mix the two
// without joining them.
struct DrawingState {
    var text_alpha = Var_FromInt(100);
    Vec3 line_end = {};
    uint32_t line_color = 0;
    VECTOR line3d_end = {};
    uint32_t line3d_color = 0;
};
DrawingState drawing;

/// Charges the time of its own life to TIME_DRAW.
class DrawTime {
public:
    DrawTime() { Profile_Start(&ev::time_draw); }
    ~DrawTime() { Profile_Add(&ev::time_draw); }
    // Not copyable, because the destructor of a copy would add the same time again. The functions
    // below create it after their checks, so a refused call is not charged.
    DrawTime(const DrawTime&) = delete;
    DrawTime& operator=(const DrawTime&) = delete;
};

// Turns a percentage into a byte: 40 gives 40 * 255 / 100 = 102, 150 is cut to 255, and anything
// negative becomes 0. The plain 100 divides the var without changing its scale.
uint32_t AlphaByte(var alpha) {
    return static_cast<uint32_t>(std::clamp(Var_ToInt(Var_Mul(alpha, Var_FromInt(255)) / 100), 0, 255));
}

Vec3 PointOf(const VECTOR& position) {
    return {Var_ToFloat(position.x), Var_ToFloat(position.y), Var_ToFloat(position.z)};
}

}  // namespace

// Assigning {} brings back the initial values of the struct, so the text alpha returns to 100 and
// not to 0.
void Drawing_Reset() { drawing = {}; }

void* draw_begin() {
    if (!ValidVideo()) return nullptr;
    return D3D_BeginScene();
}

var draw_textmode(const void* face, var style, var size, var alpha) {
    if (!ValidVideo()) return 0;
    const DrawTime time;
    // Without a face the font stays as it is, size and style are ignored, and only the alpha
    // changes.
    if (const char* name = Str_ArgOrNull(face)) Font_SetTextMode(name, Var_ToInt(size), Var_ToInt(style));
    drawing.text_alpha = alpha;
    return kDone;
}

var draw_text(const void* text, var x, var y, const COLOR* color) {
    const char* shown = Str_Arg(text);
    if (!shown) return 0;
    const DrawTime time;
    // The alpha comes from the last draw_textmode, or is 100 if there was none since the reset.
    const uint32_t argb = Pixel_Pack(color ? *color : kWhite, drawing.text_alpha, kPixel8888);
    Font_DrawText(shown, Var_ToInt(x), Var_ToInt(y), argb, nullptr, 0);
    return kDone;
}

var draw_obj(void* object) {
    if (!ValidPointers(object)) return 0;
    const ObjectKind kind = Obj_Kind(object);
    // Only these three kinds are passed on to the layer code; any other object is refused with 0.
    const bool drawable = kind == ObjectKind::kPanel || kind == ObjectKind::kText || kind == ObjectKind::kLayerEntity;
    if (!ValidArguments(drawable)) return 0;
    LayerHead* head = Layer_HeadOf(object);
    if (!head) return 0;
    const DrawTime time;
    Layer_DrawObject(*head);
    return kDone;
}

// Works like a pen. With a color it draws from the last point to this one, blending from the last
// color to the new one; without a color it only moves. A script therefore begins a separate line
// with a call that has no color.
var draw_line(const VECTOR* position, const COLOR* color, var alpha) {
    if (!ValidVideo() || !ValidPointers(position)) return 0;
    const DrawTime time;
    const Vec3 point = PointOf(*position);
    if (color) {
        const uint32_t argb = Pixel_Pack(*color, alpha, kPixel8888);
        Draw_Line(drawing.line_end, point, drawing.line_color, argb);
        drawing.line_color = argb;
    } else {
        // Keeps the low 24 bits and replaces the alpha byte above them; the shift binds tighter
        // than the |. Alpha 40 is 102, or 0x66, so 0x00FF8000 becomes 0x66FF8000.
        drawing.line_color = (drawing.line_color & 0xFFFFFF) | AlphaByte(alpha) << 24;
    }
    drawing.line_end = point;
    return kDone;
}

// The same pen as draw_line, with a point and color of its own, but the line is emitted as a
// particle and not drawn at once.
var draw_line3d(const VECTOR* position, const COLOR* color, var alpha) {
    if (!ValidVideo() || !ValidPointers(position)) return 0;
    if (color) {
        const uint32_t argb = Pixel_Pack(*color, alpha, kPixel8888);
        // The fields are put to other uses for a line: velocity carries the end point, and data
        // the packed colors of both ends, cast as they are and not scaled by Var_FromInt.
        Particle_Emit({.kind = EmitKind::kLine,
                       .count = 1,
                       .position = Vec_VarToFloat(drawing.line3d_end),
                       .velocity = *position,
                       .data = {static_cast<var>(drawing.line3d_color), static_cast<var>(argb)}});
        drawing.line3d_color = argb;
    } else {
        drawing.line3d_color = (drawing.line3d_color & 0xFFFFFF) | AlphaByte(alpha) << 24;
    }
    drawing.line3d_end = *position;
    return kDone;
}

var draw_point3d(const VECTOR* position, const COLOR* color, var alpha, var size) {
    if (!ValidVideo() || !position || !color) return 0;
    // For a point, velocity carries the color in the order blue, green, red, and data the alpha
    // and size.
    Particle_Emit({.kind = EmitKind::kPoint,
                   .count = 1,
                   .position = Vec_VarToFloat(*position),
                   .velocity = {color->blue, color->green, color->red},
                   .data = {alpha, size}});
    return kDone;
}

// Draws twelve edges: four around each of the two z levels, then four uprights. It moves the pen
// of draw_line3d, which ends at the minimum x, maximum y and maximum z.
var draw_box3d(const VECTOR* minimum, const VECTOR* maximum, const COLOR* color, var alpha) {
    if (!ValidPointers(minimum, maximum)) return 0;
    const VECTOR& a = *minimum;
    const VECTOR& b = *maximum;
    for (const var z : {a.z, b.z}) {
        // The call without a color moves the pen here, so that no line joins the box to the last
        // point or one level to the next.
        const VECTOR start = {a.x, a.y, z};
        draw_line3d(&start, nullptr, alpha);
        // The start is listed again as the last corner to close the rectangle.
        for (const VECTOR corner : {VECTOR{b.x, a.y, z}, {b.x, b.y, z}, {a.x, b.y, z}, start}) {
            draw_line3d(&corner, color, alpha);
        }
    }
    for (const auto& [x, y] : {std::pair(a.x, a.y), {b.x, a.y}, {b.x, b.y}, {a.x, b.y}}) {
        const VECTOR bottom = {x, y, a.z}, top = {x, y, b.z};
        draw_line3d(&bottom, nullptr, alpha);
        draw_line3d(&top, color, alpha);
    }
    return kDone;
}

var draw_quad(BMAP* bitmap, const VECTOR* position, const VECTOR* offset, const VECTOR* size, const VECTOR* scale,
              const COLOR* color, var alpha, var angle) {
    if (!ValidVideo() || (bitmap && !ValidObject(bitmap, ObjectKind::kBmap))) return 0;
    const DrawTime time;
    const VECTOR corner = position ? *position : VECTOR{};
    const VECTOR source = offset ? *offset : VECTOR{};
    // Position goes through int before it becomes float, so a quad starts on a whole pixel.
    Quad quad = {
        .x = static_cast<float>(Var_ToInt(corner.x)), .y = static_cast<float>(Var_ToInt(corner.y)), .bitmap = bitmap};
    int width = bitmap ? bitmap->width : 0, height = bitmap ? bitmap->height : 0;
    // A given size replaces the bitmap's own width and height.
    if (size) {
        width = Var_ToInt(size->x);
        height = Var_ToInt(size->y);
    }
    quad.source = {Var_ToInt(source.x), Var_ToInt(source.y), width, height};
    quad.scale_x = scale ? Var_ToFloat(scale->x) : 1;
    quad.scale_y = scale ? Var_ToFloat(scale->y) : 1;
    quad.color = Pixel_Pack(color ? *color : kWhite, 0, kPixel888);
    // Only an alpha strictly between 0 and 100 is translucent: 40 gives QuadAlpha(102), while 0
    // and 100 both draw an opaque quad.
    const bool blended = alpha > 0 && alpha < Var_FromInt(100);
    quad.flags = blended ? QuadAlpha(AlphaByte(alpha)) | kQuadTranslucent : kQuadOpaqueAlpha;
    if (bitmap && (bitmap->flags & kBmapColorKey)) quad.flags |= kQuadOverlay;
    if (angle != 0) {
        // The angle is turned into radians, and the pivot is the middle of the scaled quad: with x
        // 100, width 64 and scale 2 it lies at 100 + 64 * 2 / 2 = 164.
        quad.rotation = {static_cast<float>(Var_ToDouble(angle) * kDegrees), quad.x + width * quad.scale_x / 2,
                         quad.y + height * quad.scale_y / 2};
    }
    // A quad without any size stays empty, rather than taking the size of the white stand-in.
    if (!bitmap && (width == 0 || height == 0)) return kDone;
    Draw_Quad(quad);
    return kDone;
}

}  // namespace tesmar::api
