// The back buffer can be read only between scenes, so a copy ends the scene; the next drawing begins another.
#include "gfx/bitmap/capture.h"

#include <string>
#include <vector>

#include "core/diag/errors.h"
#include "core/files/files.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/surface.h"
#include "gfx/bitmap/texture.h"
#include "gfx/device/d3d_error.h"
#include "gfx/device/device.h"

namespace tesmar {
namespace {

// Keeps one capture request and a list of screenshot paths in a shared record until the matching
// function carries them out. That function takes its request out of the record first, so each is
// tried once, and then gets the screen through `ReadableBackBuffer`. A capture goes from the back
// buffer into the bitmap's texture, and from that texture into the pixel buffer if `with_pixels`
// asked for it.
struct Requests {
    BMAP* bitmap = nullptr;
    bool with_pixels = false;
    std::vector<std::string> screenshot_paths;
};
Requests requests;

/// The back buffer or, if that is multisampled, a copy that is not. Null while the device is lost.
SurfacePtr ReadableBackBuffer(const char* location) {
    // An empty scene shows whether the device can be used, and is ended at once because the reads
    // below must happen outside a scene.
    if (!D3D_BeginScene()) return nullptr;
    D3D_EndScene();
    IDirect3DDevice9* device = D3D_GetDevice();
    SurfacePtr buffer;
    if (!D3D_Check(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, buffer.Put()), location)) return nullptr;
    const D3DSURFACE_DESC description = Surface_Describe(*buffer);
    if (description.MultiSampleType == D3DMULTISAMPLE_NONE) return buffer;

    SurfacePtr resolved;
    // A multisampled surface cannot be locked, so `StretchRect` resolves it into a target of equal
    // size and format, made lockable by the TRUE.
    HRESULT result = device->CreateRenderTarget(description.Width, description.Height, description.Format,
                                                D3DMULTISAMPLE_NONE, 0, TRUE, resolved.Put(), nullptr);
    if (SUCCEEDED(result)) result = device->StretchRect(buffer.Get(), nullptr, resolved.Get(), nullptr, D3DTEXF_NONE);
    return D3D_Check(result, location) ? resolved : nullptr;
}

/// Makes the pixel buffer anew from the texture, with as many bytes a pixel where a pixel buffer can have them.
void CopyTextureToPixels(BMAP* bitmap) {
    // A texture of 3 bytes a pixel is read at 4 and loses its alpha byte below; 2 bytes stay 2,
    // and a size such as 1 becomes 4.
    D3DFORMAT format = D3DFMT_A8R8G8B8;
    if (bitmap->texture_bytes_per_pixel == 2) format = (bitmap->flags & kBmapAlpha) ? D3DFMT_A4R4G4B4 : D3DFMT_R5G6B5;
    const RECT from = Surface_Rect(Tex_ImageSize(bitmap));
    auto image = Surface_Read(*Tex_Surface(*bitmap->texture), &from, {bitmap->width, bitmap->height}, format);
    if (!image) return;
    if (bitmap->texture_bytes_per_pixel == 3) Image_DropAlpha(*image);
    Bmap_ReplacePixels(bitmap, image->pixels, image->bytes_per_pixel, kBmapCaptured | (bitmap->flags & kBmapAlpha));
}

}  // namespace

bool Bmap_CopyBackBuffer(BMAP* bitmap) {
    const SurfacePtr screen = D3D_EnsureVideo() ? ReadableBackBuffer("TXBACK") : nullptr;
    IDirect3DTexture9* texture = screen ? Bmap_GetPlainTexture(bitmap) : nullptr;
    if (!texture) return false;
    const RECT to = Surface_Rect(Tex_ImageSize(bitmap));
    if (IsRectEmpty(&to)) return false;
    return D3D_Check(Surface_Copy(*Tex_Surface(*texture), &to, *screen, nullptr, D3DX_FILTER_TRIANGLE), "TXSCRE2");
}

void Screen_CaptureRequest(BMAP* bitmap, bool with_pixels, bool now) {
    requests.bitmap = bitmap;
    requests.with_pixels = with_pixels;
    if (now) Screen_Capture();
}

void Screen_Capture() {
    BMAP* bitmap = std::exchange(requests.bitmap, nullptr);
    // A locked texture cannot be copied into, so the lock is lifted until this function returns. A
    // null bitmap, when nothing was requested, is accepted here.
    const BitmapLockPause pause(bitmap);
    if (bitmap && Bmap_CopyBackBuffer(bitmap) && requests.with_pixels) CopyTextureToPixels(bitmap);
}

void Screen_CancelCapture(const BMAP* bitmap) {
    if (requests.bitmap == bitmap) requests.bitmap = nullptr;
}

std::optional<std::string> Screenshot_Request(std::string_view name, int number) {
    const auto path = File_ScreenshotPath(name, number);
    if (!path) {
        // The second call serves only to name the path in the error; if it gives none either, the
        // bare name is reported.
        Err_Raise(kErrFailed, File_ScreenshotPath(name, number, SavePathMode::kSaveFolder).value_or(std::string(name)));
        return std::nullopt;
    }
    requests.screenshot_paths.push_back(*path);
    return path;
}

void Screenshot_CancelAll() { requests.screenshot_paths.clear(); }

void Screenshot_SavePending() {
    if (requests.screenshot_paths.empty()) return;
    const std::vector<std::string> paths = std::exchange(requests.screenshot_paths, {});
    const SurfacePtr screen = ReadableBackBuffer("TXBACK2");
    for (const std::string& path : paths) {
        if (screen && FAILED(Surface_Save(*screen, path.c_str(), false))) Err_Raise(kErrFailed, path);
    }
}

}  // namespace tesmar
