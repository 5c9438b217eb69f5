// Video frames into each texture format, cut to the texture, with their alpha left alone.
#include "media/player/frame_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tesmar {
namespace {

constexpr uint8_t kBlue = 0x12, kGreen = 0x9C, kRed = 0xF7;

/// A DIB of one colour but for its last stored row, which is the top of the picture and black.
std::vector<uint8_t> Dib(int width, int height) {
    const size_t pitch = Frame_DibPitch(width);
    std::vector<uint8_t> dib(pitch * height, 0);
    for (int y = 0; y < height - 1; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = &dib[y * pitch + x * 3];
            pixel[0] = kBlue, pixel[1] = kGreen, pixel[2] = kRed;
        }
    }
    return dib;
}

TEST(FrameCopy, DibsArriveUprightWhateverTheirOrder) {
    const int width = 5, height = 3;  // rows of 15 bytes padded to 16
    const std::vector<uint8_t> bottom_up = Dib(width, height);
    std::vector<uint8_t> top_down(bottom_up.size());
    Frame_CopyDib(bottom_up.data(), width, height, top_down.data());
    EXPECT_EQ(top_down[0], 0);  // the black row comes first
    EXPECT_EQ(top_down[Frame_DibPitch(width) + 2], kRed);
    std::vector<uint8_t> again(top_down.size());
    Frame_CopyDib(top_down.data(), width, -height, again.data());  // a negative height is stored from the top
    EXPECT_EQ(again, top_down);
}

TEST(FrameCopy, EachFormatKeepsItsAlphaAndItsEdges) {
    struct Case {
        VideoTextureFormat format;
        int bytes;
        uint32_t pixel;  // what the coloured part becomes, under a mask of the bytes written
        uint32_t black;  // what the top row becomes
        uint32_t written;
    };
    const Case cases[] = {
        {VideoTextureFormat::kR8G8B8, 3, 0xF79C12, 0, 0xFFFFFF},
        {VideoTextureFormat::kA8R8G8B8, 4, 0xAAF79C12, 0xAA000000, 0xFFFFFFFF},  // the alpha byte stays 0xAA
        {VideoTextureFormat::kX8R8G8B8, 4, 0x00F79C12, 0, 0xFFFFFFFF},  // no alpha to keep: whole words are written
        {VideoTextureFormat::kR5G6B5, 2, (0xF7 >> 3) << 11 | (0x9C >> 2) << 5 | 0x12 >> 3, 0, 0xFFFF},
        {VideoTextureFormat::kX1R5G5B5, 2, 0x8000 | (0xF7 >> 3) << 10 | (0x9C >> 3) << 5 | 0x12 >> 3, 0x8000, 0xFFFF},
        {VideoTextureFormat::kA1R5G5B5, 2, 0x8000 | (0xF7 >> 3) << 10 | (0x9C >> 3) << 5 | 0x12 >> 3, 0x8000, 0xFFFF},
    };
    // 320 x 240 into 256 x 256: 240 rows of 256 pixels, and the rows below stay as they were.
    const int width = 320, height = 240, side = 256;
    std::vector<uint8_t> rows(Frame_DibPitch(width) * height);
    Frame_CopyDib(Dib(width, height).data(), width, height, rows.data());
    for (const Case& c : cases) {
        const size_t pitch = size_t(side) * c.bytes + 8;
        std::vector<uint8_t> texture(pitch * side, 0xAA);
        Frame_CopyToTexture({rows.data(), width, height, Frame_DibPitch(width)}, texture.data(), pitch, side, side,
                            c.format);
        const auto at = [&](int x, int y) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, &texture[y * pitch + x * c.bytes], c.bytes);
            return pixel & c.written;
        };
        EXPECT_EQ(at(0, 0), c.black) << static_cast<int>(c.format);
        EXPECT_EQ(at(255, 1), c.pixel) << static_cast<int>(c.format);
        EXPECT_EQ(at(0, 239), c.pixel) << static_cast<int>(c.format);
        EXPECT_EQ(at(10, 240), 0xAAAAAAAA & c.written) << static_cast<int>(c.format);
        EXPECT_EQ(texture[pitch - 1], 0xAA);  // nothing beyond the row's 256 pixels
    }
}

TEST(FrameCopy, EveryPixelOfA32BitRowKeepsItsOwnBytes) {
    // Pixels of distinct bytes over a row length that is no multiple of four, so that a byte moved to a neighbour in
    // the four-pixel steps, or a tail pixel missed, shows.
    const int width = 11, height = 2;
    const size_t pitch = Frame_DibPitch(width);
    std::vector<uint8_t> rows(pitch * height);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i * 7 + 1);
    for (const auto format : {VideoTextureFormat::kA8R8G8B8, VideoTextureFormat::kX8R8G8B8}) {
        const size_t texture_pitch = size_t(width + 1) * 4;
        std::vector<uint32_t> texture(texture_pitch / 4 * height, 0x55000000);
        Frame_CopyToTexture({rows.data(), width, height, pitch}, reinterpret_cast<uint8_t*>(texture.data()),
                            texture_pitch, width, height, format);
        const uint32_t top = format == VideoTextureFormat::kA8R8G8B8 ? 0x55000000 : 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint8_t* bgr = &rows[y * pitch + x * 3];
                EXPECT_EQ(texture[y * (width + 1) + x], top | bgr[2] << 16 | bgr[1] << 8 | bgr[0])
                    << static_cast<int>(format) << " at " << x << ", " << y;
            }
            EXPECT_EQ(texture[y * (width + 1) + width], 0x55000000u);  // the texture's column beyond the picture
        }
    }
}

}  // namespace
}  // namespace tesmar
