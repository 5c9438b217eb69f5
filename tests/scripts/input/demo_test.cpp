// A run recorded with -REC and replayed with -RPL: the replay sees the same keys and times, so the script moves a
// value to the same places. The tape is the flags word, then 12-byte records and a 20-byte mouse block per frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scripts/harness/script_test.h"

namespace tesmar {
namespace {

constexpr char kMover[] = R"(
    //@ options -REC
    //@ at 5 press Right
    //@ at 12 release Right
    //@ at 14 press Left
    //@ at 20 release Left
    //@ again
    //@ options -RPL
    var x;
    void main() {
        var file;
        if (record_mode == 2) {
            file = file_open_write("replayed.txt");
        } else {
            file = file_open_write("recorded.txt");
        }
        int frame;
        for (frame = 0; frame < 30; frame++) {
            x += key_force.x * time_step;
            file_var_write(file, x);
            wait(1);
        }
        file_close(file);
        sys_exit(NULL);
    })";

struct Tape {
    uint32_t flags = 0;
    int frames = 0;
    int messages = 0;
    bool whole = false;  ///< every record and block ends where the file does
};

Tape ReadTape(const std::string& bytes) {
    Tape tape;
    if (bytes.size() < 4) return tape;
    std::memcpy(&tape.flags, bytes.data(), 4);
    size_t at = 4;
    while (at + 12 <= bytes.size()) {
        uint32_t code;
        std::memcpy(&code, bytes.data() + at, 4);
        at += 12;
        if (code == 0x1500) {
            ++tape.frames;
            at += 20;
        } else {
            ++tape.messages;
        }
    }
    tape.whole = at == bytes.size();
    return tape;
}

TEST(Demo, ReplayRepeatsTheRecordedRun) {
    ScriptTest test("main.c", kMover);
    test.Run();
    const auto recorded = test.folder.Read("recorded.txt");
    ASSERT_TRUE(recorded);
    EXPECT_NE(*recorded, std::string(recorded->size(), '0'));
    EXPECT_EQ(test.folder.Read("replayed.txt"), recorded);

    const auto bytes = test.folder.Read("tape.rec");
    ASSERT_TRUE(bytes);
    const Tape tape = ReadTape(*bytes);
    EXPECT_EQ(bytes->substr(0, 4), std::string("\x01\0\0\0", 4));
    EXPECT_TRUE(tape.whole);
    EXPECT_GE(tape.frames, 30);
    EXPECT_GE(tape.messages, 4);  // at least the two presses and two releases
    EXPECT_EQ(bytes->size(), 4u + 32u * tape.frames + 12u * tape.messages);
}

}  // namespace
}  // namespace tesmar
