// Reading demo tapes: frames with their messages and blocks, and tapes that end in the middle of one.
#include "formats/demo/demo_tape.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tesmar {
namespace {

// Each word is appended as its four bytes in the machine's own order.
void Put(Bytes& tape, std::initializer_list<uint32_t> words) {
    for (uint32_t word : words) {
        const size_t at = tape.size();
        tape.resize(at + 4);
        std::memcpy(tape.data() + at, &word, 4);
    }
}

TEST(DemoTape, FramesCarryTheirMessagesTimesAndMouse) {
    Bytes tape;
    Put(tape, {kDemoMouse});
    // Two messages of three words each are followed by the marker, two words of times and five
    // words of mouse data.
    Put(tape, {0x100, 0x41, 0x1E0001, 0x101, 0x41, 0xC01E0001, kDemoFrameMarker, 1024, 980, 3, 4, 0, 10, 20});
    Put(tape, {0x1600, 0, 0});                      // a frame without times
    Put(tape, {kDemoFrameMarker, 512, 490, 1, 2});  // cut in its mouse block
    auto reader = DemoTape::Open(tape);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->Flags(), kDemoMouse);

    const auto first = reader->Next();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->messages.size(), 2u);
    EXPECT_EQ(first->messages[1].code, 0x101u);
    EXPECT_TRUE(first->has_times);
    EXPECT_EQ(first->time_step, 1024u);
    EXPECT_EQ(first->mouse.size(), kDemoMouseBytes);
    EXPECT_TRUE(first->joysticks.empty());

    const auto second = reader->Next();
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->has_times);
    // The cut frame is not returned in part, and asking again after the end still gives nothing.
    EXPECT_FALSE(reader->Next());
    EXPECT_FALSE(reader->Next());
}

// The result is |dx| + |dy| in 64 bits. Negating INT32_MIN in 32 bits would overflow, and two such
// readings add up to 2^32.
TEST(DemoTape, MouseMovementHoldsAnyReadings) {
    const struct {
        int32_t dx, dy;
        int64_t movement;
    } cases[] = {
        {3, -4, 7},
        {INT32_MIN, 0, int64_t{1} << 31},
        {INT32_MIN, INT32_MIN, int64_t{1} << 32},
        {INT32_MAX, INT32_MIN, (int64_t{1} << 32) - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(Demo_MouseMovement(c.dx, c.dy), c.movement) << c.dx << " " << c.dy;
}

TEST(DemoTape, ShortFilesHaveNoFrames) {
    // Three bytes are too few for the flag word, so the tape does not open. Four bytes open a tape
    // without frames.
    EXPECT_FALSE(DemoTape::Open(Bytes{1, 0, 0}));
    auto flags_only = DemoTape::Open(Bytes{1, 0, 0, 0});
    ASSERT_TRUE(flags_only);
    EXPECT_FALSE(flags_only->Next());
}

}  // namespace
}  // namespace tesmar
