// TGA: an 18-byte header, then the pixels from the bottom row up, either plain or in packets that may cross rows.
#include <algorithm>
#include <cstring>

#include "base/bytes.h"
#include "formats/image/image.h"

namespace tesmar {
namespace {

// Read straight from the file's bytes, so order and sizes must stay: width has to lie at byte 12.
struct TgaHeader {
    uint8_t id_length, color_map_type, image_type;
    uint8_t color_map_and_origin[9];
    uint16_t width, height;
    uint8_t depth, descriptor;
};
static_assert(sizeof(TgaHeader) == 18);

constexpr uint8_t kPlain = 2;
constexpr uint8_t kRunLength = 10;
constexpr uint8_t kRunMark = 0x80;
constexpr uint64_t kMaxPacketPixels = 128;

bool IsSupported(const TgaHeader& header) {
    return header.color_map_type == 0 && (header.image_type == kPlain || header.image_type == kRunLength) &&
           (header.depth == 24 || header.depth == 32);
}

// The file begins with the bottom row, so memory is filled from its last row up to its first.
void ReadRows(ByteReader& reader, const PixelBuffer& image, uint8_t* pixels) {
    const size_t row_bytes = image.RowBytes();
    for (int y = image.height - 1; y >= 0; --y) reader.ReadInto(pixels + y * row_bytes, row_bytes);
}

// The packet state lives outside the row loop, so that a packet which outlasts a row goes on in
// the next one.
void ReadPackets(ByteReader& reader, const PixelBuffer& image, uint8_t* pixels) {
    const size_t pixel_size = image.bytes_per_pixel;
    int left_in_packet = 0;
    ByteSpan repeated;  // empty in a packet of separate pixels
    for (int y = image.height - 1; y >= 0; --y) {
        uint8_t* out = pixels + y * image.RowBytes();
        for (int left_in_row = image.width; left_in_row > 0;) {
            if (left_in_packet == 0) {
                const uint8_t head = reader.U8();
                // The low seven bits hold the count less one: 0x82 repeats one pixel three times,
                // 0x02 announces three separate pixels.
                left_in_packet = (head & ~kRunMark) + 1;
                repeated = (head & kRunMark) ? reader.Take(pixel_size) : ByteSpan();
            }
            // Checked before anything is copied, so a file that ends early stops the loops here.
            // The caller learns of it from the reader.
            if (!reader.Ok()) return;

            // With rows of 10 pixels, a packet of 12 gives 10 to this row and leaves 2 for the
            // next.
            const int count = std::min(left_in_packet, left_in_row);
            if (repeated.empty()) {
                reader.ReadInto(out, count * pixel_size);
                out += count * pixel_size;
            } else {
                for (int i = 0; i < count; ++i) out = std::copy(repeated.begin(), repeated.end(), out);
            }
            left_in_packet -= count;
            left_in_row -= count;
        }
    }
}

/// Reads the header and skips the identification; nothing if the decoder refuses them.
std::optional<TgaHeader> ReadHead(ByteReader& reader) {
    const auto header = reader.Read<TgaHeader>();
    // A failed read or skip needs no test of its own, because the check of `reader.Ok()` below
    // covers both.
    reader.Skip(header.id_length);
    // Widened because the product of two 16-bit sizes can exceed an int.
    const uint64_t count = uint64_t{header.width} * header.height;
    if (!reader.Ok() || !IsSupported(header) || count == 0 || count > kMaxImageSize) return std::nullopt;
    return header;
}

// Only the shape: `pixels` stays empty until Tga_Decode sizes it.
PixelBuffer Shape(const TgaHeader& header) {
    return {header.width, header.height, header.depth / 8, header.depth == 32};
}

}  // namespace

// Gives the pixel count of any file long enough for a header. Neither type nor depth is checked,
// and the count may be 0.
std::optional<uint64_t> Tga_ReadHeader(std::span<const uint8_t> file) {
    ByteReader reader(file);
    const auto header = reader.Read<TgaHeader>();
    if (!reader.Ok()) return std::nullopt;
    return uint64_t{header.width} * header.height;
}

std::optional<PixelBuffer> Tga_Describe(std::span<const uint8_t> file) {
    ByteReader reader(file);
    const auto header = ReadHead(reader);
    if (!header) return std::nullopt;
    const PixelBuffer image = Shape(*header);
    const uint64_t count = uint64_t{header->width} * header->height;
    const bool plain = header->image_type == kPlain;
    // A coded file stores at least one pixel for every 128 it yields. At 256 x 256 with 24 bits,
    // that asks for 512 * 3 bytes, where a plain file needs 65536 * 3. Tga_Decode thus allocates
    // only after the file has shown a plausible length.
    if (!reader.Require(plain ? count : count / kMaxPacketPixels, image.bytes_per_pixel)) return std::nullopt;
    return image;
}

std::optional<TgaPixels> Tga_DescribePlain(std::span<const uint8_t> head, uint64_t file_size) {
    ByteReader reader(head);
    const auto header = ReadHead(reader);
    if (!header || header->image_type != kPlain) return std::nullopt;
    const PixelBuffer image = Shape(*header);
    const uint64_t pixel_bytes = uint64_t{image.RowBytes()} * image.height;
    // `head` may be just the start of the file, so the length comes from `file_size`. The first
    // comparison keeps the unsigned subtraction from wrapping.
    if (file_size < reader.Position() || file_size - reader.Position() < pixel_bytes) return std::nullopt;
    return TgaPixels{image, reader.Position()};
}

// Swaps rows from the outside inwards through a buffer of one row. Of five rows, 0 and 4 then 1
// and 3 change places, and row 2 stays.
void Tga_FlipRows(uint8_t* pixels, const PixelBuffer& image) {
    const size_t row_bytes = image.RowBytes();
    std::vector<uint8_t> held(row_bytes);
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
        uint8_t* const upper = pixels + top * row_bytes;
        uint8_t* const lower = pixels + bottom * row_bytes;
        std::memcpy(held.data(), upper, row_bytes);
        std::memcpy(upper, lower, row_bytes);
        std::memcpy(lower, held.data(), row_bytes);
    }
}

// Doesn't check the header again: `image` must come from describing this same file, and `pixels`
// must have room for all its rows. When it returns false, some rows may already be written.
bool Tga_DecodeInto(std::span<const uint8_t> file, const PixelBuffer& image, uint8_t* pixels) {
    ByteReader reader(file);
    const auto header = reader.Read<TgaHeader>();
    reader.Skip(header.id_length);
    header.image_type == kPlain ? ReadRows(reader, image, pixels) : ReadPackets(reader, image, pixels);
    return reader.Ok();
}

std::optional<PixelBuffer> Tga_Decode(std::span<const uint8_t> file) {
    std::optional<PixelBuffer> image = Tga_Describe(file);
    if (!image) return std::nullopt;
    image->pixels.resize(image->RowBytes() * image->height);
    if (!Tga_DecodeInto(file, *image, image->pixels.data())) return std::nullopt;
    return image;
}

// Writes the rows bottom up, the order in which ReadRows takes them. Width and height must fit 16
// bits.
std::vector<uint8_t> Tga_Encode(const PixelBuffer& image) {
    // The low bits of a TGA descriptor state how many alpha bits a pixel has.
    const uint8_t alpha_bits = image.bytes_per_pixel == 4 ? 8 : 0;
    ByteWriter file;
    file.Write(TgaHeader{.image_type = kPlain,
                         .width = static_cast<uint16_t>(image.width),
                         .height = static_cast<uint16_t>(image.height),
                         .depth = static_cast<uint8_t>(image.bytes_per_pixel * 8),
                         .descriptor = alpha_bits});
    for (int y = image.height - 1; y >= 0; --y) file.Append(image.Row(y), image.RowBytes());
    return file.Release();
}

}  // namespace tesmar
