// Files are decoded by the Windows Imaging Component.
#include "picture.h"

#include <windows.h>

#include <wincodec.h>

#include <algorithm>

#include "platform/com_ptr.h"
#include "platform/handles.h"

namespace tesmar {
namespace {

// Turns image files and window contents into rows of Rgb values, and compares colours and counts
// pixels in them. Both sources first yield 32-bit quads, top row first, which FromQuads copies
// without the fourth byte, so a finished Picture depends on neither COM nor GDI.
Picture FromQuads(int width, int height, const RGBQUAD* quads) {
    Picture picture{width, height};
    for (int i = 0; i < width * height; ++i)
        picture.pixels.push_back({quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue});
    return picture;
}

std::optional<Picture> Decode(const wchar_t* file) {
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    UINT width, height;
    // Later steps need the objects of earlier ones, and || stops at the first failure. The
    // converter gives blue, green, red, alpha, which is the byte order of RGBQUAD.
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory.Put()))) ||
        FAILED(factory->CreateDecoderFromFilename(file, nullptr, GENERIC_READ, {}, decoder.Put())) ||
        FAILED(decoder->GetFrame(0, frame.Put())) || FAILED(factory->CreateFormatConverter(converter.Put())) ||
        FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, {}, nullptr, 0, {})) ||
        FAILED(converter->GetSize(&width, &height))) {
        return std::nullopt;
    }
    std::vector<RGBQUAD> quads(width * height);
    if (FAILED(converter->CopyPixels(nullptr, width * 4, quads.size() * 4, reinterpret_cast<BYTE*>(quads.data())))) {
        return std::nullopt;
    }
    return FromQuads(width, height, quads.data());
}

}  // namespace

int Rgb::DistanceTo(Rgb other) const {
    return std::max({std::abs(red - other.red), std::abs(green - other.green), std::abs(blue - other.blue)});
}

std::ostream& operator<<(std::ostream& stream, Rgb color) {
    return stream << color.red << ' ' << color.green << ' ' << color.blue;
}

std::optional<Picture> Picture::Load(const std::filesystem::path& file) {
    // S_FALSE, for a thread that already has COM, counts as success and needs its CoUninitialize
    // too; after a failure there must be none. Decode has released its interfaces by then.
    const bool started = SUCCEEDED(CoInitialize(nullptr));
    std::optional<Picture> picture = Decode(file.c_str());
    if (started) CoUninitialize();
    return picture;
}

Picture Picture::OfWindow(void* handle) {
    const auto window = static_cast<HWND>(handle);
    RECT client{};
    GetClientRect(window, &client);
    // The negative height puts the top row first in memory.
    const BITMAPINFO format{{sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32}};
    void* quads = nullptr;
    // Declared before the device context and so destroyed after it; a bitmap cannot be deleted
    // while it is selected into one.
    const Owned<HBITMAP, DeleteObject> bitmap(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &quads, nullptr, 0));
    const Owned<HDC, DeleteDC> copy(CreateCompatibleDC(nullptr));
    if (!bitmap) return {};
    SelectObject(copy.get(), bitmap.get());
    // DCX_CACHE takes a context from the system's cache even if the window class has its own.
    const HDC screen = GetDCEx(window, nullptr, DCX_CACHE);
    BitBlt(copy.get(), 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
    ReleaseDC(window, screen);
    return FromQuads(client.right, client.bottom, static_cast<RGBQUAD*>(quads));
}

Rgb Picture::At(int x, int y) const {
    // In a picture 4 wide, (1, 2) is pixel 2 * 4 + 1 = 9. Without the range check, x = 4 would
    // read from the next row.
    return x >= 0 && x < width && y >= 0 && y < height ? pixels[y * width + x] : Rgb{-1000, -1000, -1000};
}

int Picture::Count(int left, int top, int columns, int rows, Rgb color, int tolerance) const {
    int count = 0;
    for (int y = top; y < top + rows; ++y) {
        for (int x = left; x < left + columns; ++x) count += At(x, y).DistanceTo(color) <= tolerance;
    }
    return count;
}

}  // namespace tesmar
