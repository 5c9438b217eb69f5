// BMP: a file header, an information header, and the rows from bottom to top, each padded to four bytes.
#include "base/bytes.h"
#include "formats/image/image.h"

namespace tesmar {
namespace {

// Converts between BMP files and top-down pixel buffers without row padding. Loading reads both
// headers, refuses what it does not support, and checks the row data against the file before it
// allocates. Encoding writes the same structure back, but only as 24-bit rows behind a 40-byte
// information header.
constexpr uint16_t kMagic = 0x4D42;  // "BM"
constexpr uint32_t kMaxInfoSize = 40;

struct BmpInfo {
    uint32_t size;
    int32_t width, height;
    uint16_t planes, bits_per_pixel;
    uint32_t compression;
};

/// The start of the information header; what a shorter header lacks reads as zero.
BmpInfo ReadInfo(ByteReader& reader) {
    const auto size = reader.Peek<uint32_t>();
    // The failure shows only when `Bmp_Load` tests Ok(), after all header fields are read.
    if (size > kMaxInfoSize) reader.Fail();
    BmpInfo info = {};
    reader.Sub(size).ReadInto(&info, size < sizeof info ? size : sizeof info);
    return info;
}

bool IsSupported(const BmpInfo& info) {
    return info.width > 0 && info.height > 0 && info.planes == 1 && info.compression == 0 &&
           (info.bits_per_pixel == 8 || info.bits_per_pixel == 24);
}

}  // namespace

std::optional<PixelBuffer> Bmp_Load(std::span<const uint8_t> file) {
    ByteReader reader(file);
    const uint16_t magic = reader.U16();
    const uint32_t file_size = reader.U32();
    reader.Skip(4);
    const uint32_t rows_offset = reader.U32();
    const BmpInfo info = ReadInfo(reader);
    if (!reader.Ok() || magic != kMagic || file_size > file.size() || !IsSupported(info)) return std::nullopt;

    PixelBuffer image{info.width, info.height, info.bits_per_pixel / 8};
    const uint64_t row_bytes = static_cast<uint64_t>(image.width) * image.bytes_per_pixel;
    // Rounds up to a multiple of four: 5 pixels of 3 bytes make 15, padded to 16.
    const uint64_t padded_row_bytes = (row_bytes + 3) & ~uint64_t{3};
    reader.Seek(rows_offset);
    if (!reader.Require(image.height, padded_row_bytes) || row_bytes * image.height > kMaxImageSize)
        return std::nullopt;

    image.pixels.resize(image.RowBytes() * image.height);
    // Each Sub takes a whole padded row, but only the pixel bytes are copied, so the padding is
    // passed over.
    for (int y = image.height - 1; y >= 0; --y) reader.Sub(padded_row_bytes).ReadInto(image.Row(y), image.RowBytes());
    return image;
}

std::vector<uint8_t> Bmp_Encode(const PixelBuffer& image) {
    constexpr uint32_t kRowsOffset = 14 + kMaxInfoSize;
    // Unsigned negation gives the distance to the next multiple of four: 1 for a row of 15 bytes,
    // 0 for one of 16.
    const size_t padding = -image.RowBytes() & 3;
    ByteWriter file;
    file.U16(kMagic);
    file.U32(static_cast<uint32_t>(kRowsOffset + (image.RowBytes() + padding) * image.height));
    file.Zeros(4);
    file.U32(kRowsOffset);
    file.Write(BmpInfo{kMaxInfoSize, image.width, image.height, 1, 24, 0});
    // BmpInfo covers 20 of the header's 40 bytes; the remaining fields are written as zero.
    file.Zeros(kMaxInfoSize - sizeof(BmpInfo));
    for (int y = image.height - 1; y >= 0; --y) {
        file.Append(image.Row(y), image.RowBytes());
        file.Zeros(padding);
    }
    return file.Release();
}

}  // namespace tesmar
