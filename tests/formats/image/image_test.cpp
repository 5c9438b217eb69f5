// The decoders against files that ImageMagick writes, and against cut and forged ones.
#include "formats/image/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/bytes.h"

namespace tesmar {
namespace {

using Decoder = std::optional<PixelBuffer> (*)(ByteSpan);

/// What ImageMagick prints for these arguments.
Bytes Convert(const std::string& arguments) {
    Bytes output;
    std::FILE* pipe = popen(("convert " + arguments).c_str(), "r");
    // `byte` is an int so that a data byte of 0xFF stays distinct from EOF.
    for (int byte; (byte = std::fgetc(pipe)) != EOF;) output.push_back(static_cast<uint8_t>(byte));
    EXPECT_EQ(pclose(pipe), 0) << arguments;
    return output;
}

// 13 x 7, so that rows need padding; with noise for separate pixels and a flat part for runs.
const std::string kPicture =
    "-seed 1 -size 13x7 plasma:red-blue +noise Random -depth 8 -fill '#C8D0E0' -draw 'rectangle 4,1 12,4' ";
const std::string kOpaque = kPicture + "-alpha off -type TrueColor ";
// Alpha rises with the column, from 0 at the left to 12/13 of full at the right, so swapped
// columns or a lost alpha channel would show.
const std::string kTranslucent = kPicture + "-alpha set -channel A -fx i/13 +channel -depth 8 ";
// Tga_Decode takes the first stored row as the lowest one whatever the header says, so the samples
// have to be stored from the bottom up.
const std::string kBottomUp = "-flip -orient BottomLeft ";

// `file_options` must end with the format name, because File() appends ":-" to send that format to
// standard output. `raw_format` names the byte order of the expected pixels and also tells whether
// alpha is expected.
struct Sample {
    std::string picture, file_options, raw_format;
    Decoder decode;

    Bytes File() const { return Convert(picture + file_options + ":-"); }
};

// Later tests pick samples by position: 0 is PCX, 1 BMP, 2 plain TGA, 3 run-length coded TGA and 4
// the same with alpha. New samples belong at the end.
const Sample kSamples[] = {
    {kOpaque, "pcx", "bgr", Pcx_Load},
    {kOpaque, "bmp3", "bgr", Bmp_Load},
    {kOpaque, kBottomUp + "-compress None tga", "bgr", Tga_Decode},
    {kOpaque, kBottomUp + "-compress RLE tga", "bgr", Tga_Decode},
    {kTranslucent, kBottomUp + "-compress RLE tga", "bgra", Tga_Decode},
};

TEST(ImageDecoders, AgreeWithImageMagickAndRefuseEveryCutFile) {
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.file_options + " " + sample.raw_format);
        const Bytes file = sample.File();
        const auto image = sample.decode(file);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 13);
        EXPECT_EQ(image->has_alpha, sample.raw_format == "bgra");
        EXPECT_EQ(image->pixels, Convert(sample.picture + sample.raw_format + ":-"));

        // A file may end in bytes that hold no pixel, but a cut one never yields other pixels.
        for (size_t size = 0; size < file.size(); ++size) {
            const auto cut = sample.decode(Bytes(file.begin(), file.begin() + size));
            EXPECT_TRUE(!cut || cut->pixels == image->pixels) << size;
        }
    }
}

TEST(ImageDecoders, EightBitImagesKeepTheirIndices) {
    const std::string two_colors = "-size 5x2 xc:red -fill blue -draw 'point 4,0' -type Palette ";
    Bytes pcx = Convert(two_colors + "pcx:-");
    const auto image = Pcx_Load(pcx);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->bytes_per_pixel, 1);
    // The colour table is the last 768 bytes, three for each of 256 colours in the order red,
    // green, blue. The blue pixel is therefore checked at offset 2 of its entry and the red one at
    // offset 0.
    const auto color_table = ByteSpan(pcx).last(768);
    EXPECT_EQ(color_table[3 * image->Row(0)[4] + 2], 255);
    EXPECT_EQ(color_table[3 * image->Row(1)[4]], 255);

    pcx.resize(pcx.size() - 700);
    EXPECT_FALSE(Pcx_Load(pcx));
}

TEST(ImageDecoders, PcxDropsLinePaddingEvenInsideARun) {
    Bytes file(128);
    file[0] = 10, file[1] = 5, file[2] = 1, file[3] = 8;
    file[8] = 1, file[10] = 1;   // 2 x 2
    file[65] = 1, file[66] = 4;  // one plane, four bytes a line
    // 0xC4 repeats the 7 four times and 0xC0 repeats the 9 zero times, which gives 1 7 7 7 7 2.
    // Lines are four bytes long, so the run crosses into the second line, and the first two bytes
    // of each line are 1 7 and 7 2.
    file.insert(file.end(), {1, 0xC4, 7, 0xC0, 9, 2});
    file.resize(file.size() + 769);
    EXPECT_EQ(Pcx_Load(file).value().pixels, (Bytes{1, 7, 7, 2}));
}

TEST(ImageDecoders, APlainPcxWantsItsLastLinePaddingAndTheWholeColourTable) {
    Bytes file(128);
    file[0] = 10, file[1] = 5, file[3] = 8;
    file[8] = 2;                 // 3 x 1, not run-length coded
    file[65] = 1, file[66] = 4;  // one plane, four bytes a line
    file.insert(file.end(), {4, 5, 6, 0});
    // 769 bytes are the colour table and the one byte before it. Taking away a single byte leaves
    // the file too short for padding and table together.
    file.resize(file.size() + 769);
    EXPECT_EQ(Pcx_Load(file).value().pixels, (Bytes{4, 5, 6}));
    file.pop_back();
    EXPECT_FALSE(Pcx_Load(file));
}

TEST(ImageDecoders, APlainTgaCanBeReadFromItsFileAndTurnedInPlace) {
    const Sample kPlainTranslucent = {kTranslucent, kBottomUp + "-compress None tga", "bgra", Tga_Decode};
    for (const Sample& sample : {kSamples[2], kPlainTranslucent}) {
        // Tga_DescribePlain needs just the head and the total size, so a caller can load the
        // pixels straight from the file and turn them where they lie.
        const Bytes file = sample.File();
        const auto layout =
            Tga_DescribePlain(ByteSpan(file).first(std::min(file.size(), kTgaLongestHead)), file.size());
        ASSERT_TRUE(layout);
        Bytes pixels(file.begin() + layout->offset, file.begin() + layout->offset + layout->image.RowBytes() * 7);
        Tga_FlipRows(pixels.data(), layout->image);
        EXPECT_EQ(pixels, Tga_Decode(file).value().pixels);
        EXPECT_EQ(layout->image.has_alpha, sample.raw_format == "bgra");
        // The size passed is one byte less than the pixels need, although the span itself holds
        // the whole file.
        EXPECT_FALSE(Tga_DescribePlain(file, layout->offset + pixels.size() - 1)) << "a file without its last byte";
    }
    // The size of 1 MB is ample, so the refusal comes from the coding alone.
    EXPECT_FALSE(Tga_DescribePlain(kSamples[3].File(), 1 << 20)) << "run-length coded";
}

TEST(ImageDecoders, TgaIgnoresItsOriginBit) {
    // The image is 1 x 2, and 0x20 in the last header byte marks the first row as the top one. The
    // decoder still puts that row at the bottom.
    const Bytes file = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 24, 0x20, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(Tga_Decode(file).value().pixels, (Bytes{4, 5, 6, 1, 2, 3}));
}

// Each patch overwrites a few bytes of an otherwise valid file without changing its length. For
// the wrapping BMP, 2^30 pixels by 4 rows at 3 bytes make 3 * 2^32, which is 0 in 32 bits. The
// height 0xFFFFFFF9 is -7, and 0x5000 squared at 3 bytes exceeds a gigabyte.
TEST(ImageDecoders, RefuseForgedHeaders) {
    const struct {
        const char* what;
        int sample;
        size_t offset;
        Bytes patch;
    } cases[] = {
        {"PCX maximum below minimum", 0, 4, {0xFF, 0x00}},
        {"PCX line shorter than the image", 0, 66, {1, 0}},
        {"PCX of three plain planes", 0, 2, {0}},
        {"BMP rows beyond the file", 1, 10, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"BMP whose size wraps in 32 bits", 1, 18, {0, 0, 0, 0x40, 4, 0, 0, 0}},
        {"BMP from the top down", 1, 22, {0xF9, 0xFF, 0xFF, 0xFF}},
        {"TGA with a colour map", 2, 1, {1}},
        {"TGA of a gigabyte", 3, 12, {0, 0x50, 0, 0x50}},
    };
    for (const auto& test : cases) {
        Bytes file = kSamples[test.sample].File();
        std::ranges::copy(test.patch, file.begin() + test.offset);
        EXPECT_FALSE(kSamples[test.sample].decode(file)) << test.what;
    }
}

TEST(ImageEncoders, WriteWhatTheDecodersRead) {
    const PixelBuffer opaque = Pcx_Load(kSamples[0].File()).value();
    const PixelBuffer translucent = Tga_Decode(kSamples[4].File()).value();
    EXPECT_EQ(Bmp_Load(Bmp_Encode(opaque)).value().pixels, opaque.pixels);
    EXPECT_EQ(Tga_Decode(Tga_Encode(translucent)).value().pixels, translucent.pixels);
}

// Green 0x81 becomes 0x21, where a plain shift by two would give 0x20 as it does for 0x80. The
// third pixel packs blue 0x1F and red 1 into 0x081F, stored with the low byte first.
TEST(ImageNarrowing, GreenKeepsItsLowestBitIn565) {
    PixelBuffer image = {3, 1, 3, false, {0, 0x80, 0, 0, 0x81, 0, 0xFF, 0, 0x08}};
    Image_To565(image);
    EXPECT_EQ(image.pixels, (Bytes{0x00, 0x04, 0x20, 0x04, 0x1F, 0x08}));

    // Each channel keeps its upper four bits without rounding: 1, 2, 3 and 4 form 0x4321.
    image = {1, 1, 4, true, {0x1F, 0x2F, 0x3F, 0x4F}};
    Image_To4444(image);
    EXPECT_EQ(image.pixels, (Bytes{0x21, 0x43}));
}

}  // namespace
}  // namespace tesmar
