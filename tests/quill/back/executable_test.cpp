// Adding a section to a stub, and the packed code block.
#include "quill/back/export/executable.h"

#include <gtest/gtest.h>

namespace tesmar::quill {
namespace {

constexpr uint32_t kPe = 128, kFirstSection = kPe + 248, kNewSection = kFirstSection + 40;

/// A stub of 1024 bytes whose one section ends at 0x5123.
ByteWriter Stub() {
    ByteWriter stub;
    stub.FixedText("MZ", 1024);
    stub.Patch(60, kPe);
    stub.Patch(kPe, 0x4550);
    stub.Patch<uint16_t>(kPe + 6, 1);
    stub.Patch<uint16_t>(kPe + 20, 224);
    stub.Patch<uint16_t>(kPe + 24, 0x10B);
    stub.Patch(kPe + 56, 4096);
    stub.Patch(kPe + 60, 512);
    stub.Patch(kPe + 84, 512);
    stub.Patch(kFirstSection + 8, std::array{0x4123, 0x1000, 512, 512});
    return stub;
}

TEST(Executable, TheImageBecomesTheLastSection) {
    const Bytes image(5120, 7);
    const Bytes file = Exe_AddSection(Stub().Data(), image).value();
    ByteReader header = ByteReader(file).At(kNewSection);

    EXPECT_EQ(header.FixedText(8), ".bin");
    EXPECT_EQ(header.Array<uint32_t>(8), (std::vector<uint32_t>{5120, 0x6000, 5120, 1024, 0, 0, 0, 0xE0000020}));
    EXPECT_EQ(ByteReader(file).At(kPe + 6).U16(), 2);
    EXPECT_EQ(ByteReader(file).At(kPe + 80).U32(), 0x8000u);
    EXPECT_EQ(Bytes(file.begin() + 1024, file.end()), image);
}

TEST(Executable, BadStubsAreRefused) {
    const struct {
        const char* what;
        uint32_t offset, value;
    } cases[] = {
        {"header outside the file", 60, 0xFFFFFFF0},
        {"no signature", kPe, 0},
        {"64 bits", kPe + 24, 0x20B},
        {"no alignment", kPe + 60, 0},
        {"headers full", kPe + 84, kNewSection + 39},
        {"room in use", kNewSection + 36, 1},
        {"section cut off", kFirstSection + 16, 1024},
    };
    for (const auto& test : cases) {
        ByteWriter stub = Stub();
        stub.Patch(test.offset, test.value);
        EXPECT_FALSE(Exe_AddSection(stub.Data(), Bytes(1024))) << test.what;
    }
}

TEST(Executable, PackedBlocksComeBackWholeOrNotAtAll) {
    const Bytes host = {1, 2, 3}, image(3000, 9);
    const Bytes file = Exe_AppendPacked(host, image);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 15),
              (Bytes{1, 2, 3, 0xAA, 0x55, 1, 0x4A, 0x43, 2, 0, 7, 0xB8, 0x0B, 0, 0}));

    Bytes block(file.begin() + 3, file.end());
    EXPECT_EQ(Exe_Unpack(block), image);
    EXPECT_FALSE(Exe_Unpack(ByteSpan(block).first(block.size() - 3)));
    block[11] = 0x7F;
    EXPECT_FALSE(Exe_Unpack(block));
}

}  // namespace
}  // namespace tesmar::quill
