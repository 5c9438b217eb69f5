// Script functions for bitmaps, their pixels, render targets and screenshots.
#include "generated/api/bitmaps.h"

#include <algorithm>
#include <string>

#include "api/arguments.h"
#include "api/video_checks.h"
#include "core/diag/log.h"
#include "core/files/files.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "formats/image/pixel.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/capture.h"
#include "gfx/bitmap/convert.h"
#include "gfx/bitmap/render_target.h"
#include "gfx/bitmap/texture.h"
#include "gfx/device/caps.h"
#include "gfx/device/formats.h"
#include "world/entity/appearance.h"
#include "world/level/level_reader.h"
#include "world/view/view.h"

namespace tesmar::api {
namespace {

// Kind check shared by the functions below; it comes before any read of a bitmap's fields.
bool ValidBitmap(const BMAP* bitmap) { return ValidObject(bitmap, ObjectKind::kBmap); }

// Turns a success flag into the result that scripts expect here: the bitmap itself, which can be
// passed straight to another call, or null on failure.
BMAP* BitmapIf(bool success, BMAP* bitmap) { return success ? bitmap : nullptr; }

// The checks run from left to right and stop at the first failure, so Bmap_Convert is reached only
// with a working video device and a valid bitmap. The mode is either a kConvert code or, from
// bmap_to_format, a D3DFORMAT value. Strength stays 0 for the conversions that pass none.
BMAP* Convert(BMAP* bitmap, int mode, float strength = 0) {
    return BitmapIf(ValidVideo() && ValidBitmap(bitmap) && Bmap_Convert(bitmap, mode, strength), bitmap);
}

// A vector that is left out becomes all zeros, so Bmap_Blit gets position 0, 0 or size 0, 0 in its
// place. The z of both vectors is ignored.
BlitArea AreaOf(const VECTOR* position, const VECTOR* size) {
    const VECTOR corner = position ? *position : VECTOR{};
    const VECTOR sides = size ? *size : VECTOR{};
    return {Var_ToInt(corner.x), Var_ToInt(corner.y), Var_ToInt(sides.x), Var_ToInt(sides.y)};
}

}  // namespace

BMAP* bmap_create(const void* file) {
    const char* name = Str_Arg(file);
    return name ? Bmap_Create(name) : nullptr;
}

// The format code goes through Bmap_BytesForFormat first, since Bmap_CreateBlank takes a byte
// count and not the code.
BMAP* bmap_createblack(var width, var height, var format) {
    return Bmap_CreateBlank(Var_ToInt(width), Var_ToInt(height), Bmap_BytesForFormat(Var_ToInt(format)));
}

// Null passes the check and goes on to Bmap_Remove, so removing nothing counts as done. Only a
// non-null pointer that is no valid bitmap gives 0.
var bmap_remove(BMAP* bitmap) {
    if (bitmap && !ValidBitmap(bitmap)) return 0;
    Bmap_Remove(bitmap);
    return kDone;
}

var bmap_width(BMAP* bitmap) { return ValidBitmap(bitmap) ? Var_FromInt(bitmap->width) : 0; }

var bmap_height(BMAP* bitmap) { return ValidBitmap(bitmap) ? Var_FromInt(bitmap->height) : 0; }

// Asking for the texture is the whole effect; the result tells whether there is one.
var bmap_preload(BMAP* bitmap) { return Var_FromBool(ValidBitmap(bitmap) && Bmap_GetTexture(bitmap)); }

// Gives up the texture only. The BMAP stays in place and is returned.
BMAP* bmap_purge(BMAP* bitmap) {
    if (!ValidBitmap(bitmap)) return nullptr;
    Tex_Release(bitmap);
    return bitmap;
}

// The path stays null if the bitmap fails its check, so one test covers both arguments. Only the
// lowest bit of the mode counts: 3 & 1 is 1 and sets the flag, 2 & 1 is 0 and leaves it off.
BMAP* bmap_load(BMAP* bitmap, const void* file, var mode) {
    const char* path = ValidBitmap(bitmap) ? Str_Arg(file) : nullptr;
    return BitmapIf(path && Bmap_LoadImage(bitmap, path, (Var_ToInt(mode) & 1) != 0), bitmap);
}

BMAP* bmap_save(BMAP* bitmap, const void* file) {
    const char* path = ValidBitmap(bitmap) ? Str_Arg(file) : nullptr;
    return BitmapIf(path && Bmap_Save(bitmap, path), bitmap);
}

// The number is passed on as given, without the IndexArg step that ent_getskin applies to its skin
// number.
BMAP* bmap_for_entity(ENTITY* entity, var number) {
    return ValidEntity(entity) ? Ent_GetSkinBmap(*entity, Var_ToInt(number)) : nullptr;
}

BMAP* bmap_for_texture(const void* name) {
    const char* text = Str_Arg(name);
    return text ? Wmb_FindSharedTexture(text) : nullptr;
}

// Gives null for any buffer; the argument is not looked at.
BMAP* bmap_for_buffer(void*) { return nullptr; }

// Hands the target back untouched and ignores the source and the material.
BMAP* bmap_process(BMAP* target, BMAP*, MATERIAL*) { return target; }

// The texture has to be requested before texture_format is read. A 0 means that there is no
// device, no valid bitmap or no texture, and bmap_fill relies on it to hold back its writing.
var bmap_format(BMAP* bitmap) {
    if (!ValidVideo() || !ValidBitmap(bitmap) || !Bmap_GetTexture(bitmap)) return 0;
    return Var_FromInt(D3D_FormatPixelCode(static_cast<D3DFORMAT>(bitmap->texture_format)));
}

// The format is read before the surface is locked and doubles as the sign of success. A failed
// lock gives 0, and raises an error only if EngVar_WarnLevel(3) holds. The second argument is
// ignored.
var bmap_lock(BMAP* bitmap, var) {
    if (!ValidVideo() || !ValidBitmap(bitmap)) return 0;
    const var format = bmap_format(bitmap);
    if (Bmap_LockSurface(bitmap)) return format;
    if (EngVar_WarnLevel(3)) Err_Raise(kErrFailed, "bmap_lock");
    return 0;
}

var bmap_unlock(BMAP* bitmap) {
    if (!ValidBitmap(bitmap)) return 0;
    Bmap_UnlockSurface(bitmap);
    return kDone;
}

long pixel_for_bmap(BMAP* bitmap, var x, var y) {
    return ValidBitmap(bitmap) ? Bmap_ReadPixel(bitmap, Var_ToInt(x), Var_ToInt(y)) : 0;
}

// The && binds tighter than the ?:, so the pixel comes back only if the check and the write both
// succeed. Writing a pixel of value 0 returns 0 as well.
long pixel_to_bmap(BMAP* bitmap, var x, var y, long pixel) {
    return ValidBitmap(bitmap) && Bmap_WritePixel(bitmap, Var_ToInt(x), Var_ToInt(y), pixel) ? pixel : 0;
}

long pixel_for_vec(const COLOR* color, var alpha, var format) {
    return ValidPointers(color) ? Pixel_Pack(*color, alpha, Var_ToInt(format)) : 0;
}

// Color is an output here and must be given, while alpha may be null if the script does not want
// the percentage.
long pixel_to_vec(COLOR* color, var* alpha, var format, long pixel) {
    if (!ValidPointers(color) || !ValidOrNull(alpha)) return 0;
    const var percent = Pixel_Unpack(pixel, Var_ToInt(format), *color);
    if (alpha) *alpha = percent;
    return pixel;
}

BMAP* bmap_fill(BMAP* bitmap, const COLOR* color, var alpha) {
    if (!ValidVideo() || !ValidBitmap(bitmap) || !ValidPointers(color)) return nullptr;
    // Must be read before bmap_lock. A bitmap that the script had locked itself has to stay locked
    // after the fill, or the script's own pixel access would lose its surface.
    const bool locked_by_script = bitmap->locked_bits != nullptr;
    const var format = bmap_lock(bitmap, 0);
    // The color is packed in the format that the lock returned, so it matches the bitmap's own
    // pixels. With format 0 nothing is written and the result is null.
    const bool filled = format != 0 && Bmap_FillPixels(bitmap, Pixel_Pack(*color, alpha, Var_ToInt(format)));
    if (!locked_by_script) Bmap_UnlockSurface(bitmap);
    return BitmapIf(filled, bitmap);
}

// The missing source vectors reach Bmap_Blit as an area of zeros.
BMAP* bmap_blit(BMAP* target, BMAP* source, const VECTOR* position, const VECTOR* size) {
    return bmap_blitpart(target, source, position, size, nullptr, nullptr);
}

BMAP* bmap_blitpart(BMAP* target, BMAP* source, const VECTOR* position, const VECTOR* size,
                    const VECTOR* source_position, const VECTOR* source_size) {
    if (!ValidVideo() || !ValidBitmap(source) || !ValidBitmap(target)) return nullptr;
    if (!ValidOrNull(position, size, source_position, source_size)) return nullptr;
    return BitmapIf(Bmap_Blit(target, source, AreaOf(position, size), AreaOf(source_position, source_size)), target);
}

BMAP* bmap_convert(BMAP* bitmap, var mode, float strength) { return Convert(bitmap, Var_ToInt(mode), strength); }

// An unknown code ends here with null. A known one travels through Convert as its mode.
BMAP* bmap_to_format(BMAP* bitmap, var format) {
    const D3DFORMAT texture_format = D3D_FormatForCode(Var_ToInt(format));
    return texture_format != D3DFMT_UNKNOWN ? Convert(bitmap, texture_format) : nullptr;
}

BMAP* bmap_to_normals(BMAP* bitmap, var strength) { return Convert(bitmap, kConvertNormalMap, Var_ToFloat(strength)); }

BMAP* bmap_to_uv(BMAP* bitmap) { return Convert(bitmap, kConvertBumpMap); }

BMAP* bmap_to_mipmap(BMAP* bitmap) { return Convert(bitmap, kConvertMipmaps); }

BMAP* bmap_to_cubemap(BMAP* bitmap) { return Convert(bitmap, kConvertCubeMap); }

BMAP* bmap_to_alpha(BMAP* bitmap, var mode) {
    if (!ValidVideo() || !ValidBitmap(bitmap)) return nullptr;
    // With the flag still set the alpha would count as made already, so it is cleared before the
    // texture is requested again. Mode 0 stands for kAlphaColorKey.
    bitmap->flags &= ~kBmapAlphaDone;
    return BitmapIf(Bmap_GetTexture(bitmap, mode != 0 ? Var_ToInt(mode) : kAlphaColorKey), bitmap);
}

// Null is accepted as the bitmap. Targets count from 0, so a device with 4 of them takes 0 to 3,
// and 4 is logged and refused.
var bmap_rendertarget(BMAP* bitmap, var target, var mode) {
    if (!ValidVideo() || (bitmap && !ValidBitmap(bitmap))) return 0;
    if (Var_ToInt(target) >= D3D_Caps().max_render_targets) {
        Diag_Printf("\nbmap_rendertarget: %d targets supported", D3D_Caps().max_render_targets);
        return 0;
    }
    // Slot 0 is bound but not noted in the view, whose list holds slot 1 at index 0, slot 2 at
    // index 1 and so on.
    const int slot = Var_ToInt(target);
    // Script modes count from 1: mode 3 is passed as 2, and mode 0 gives max(-1, 0), the same 0 as
    // mode 1.
    if (!Bmap_RenderTarget(bitmap, std::max(Var_ToInt(mode) - 1, 0), slot)) return 0;
    // A target bound while a view draws is the view's to switch back when it ends.
    if (engine.render_view && slot >= 1 && slot <= kViewExtraTargets) engine.render_view->targets[slot - 1] = bitmap;
    return kDone;
}

var bmap_zbuffer(BMAP* bitmap) { return Var_FromBool((!bitmap || ValidBitmap(bitmap)) && D3D_MakeDepthTarget(bitmap)); }

// Returned as soon as the request is passed on, so the result says nothing about whether the
// capture has succeeded.
BMAP* bmap_for_screen(BMAP* bitmap, var mode, var now) {
    if (!ValidBitmap(bitmap)) return nullptr;
    Screen_CaptureRequest(bitmap, Var_ToInt(mode) != 0, now != 0);
    return bitmap;
}

// Each successful call overwrites the one static string, so a script must use or copy the text
// before it asks for the next screenshot. A refused request returns null and leaves the earlier
// path as it was.
char* file_for_screen(const void* name, var number) {
    static std::string path;  // outlives the call, for the script to read
    const char* text = Str_Arg(name);
    const auto requested = text ? Screenshot_Request(text, Var_ToInt(number)) : std::nullopt;
    if (!requested) return nullptr;
    path = *requested;
    return path.data();
}

}  // namespace tesmar::api
