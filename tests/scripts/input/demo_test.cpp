// A run recorded with -REC and replayed with -RPL, or by the script itself: the replay sees the same keys and times, so
// the script moves a value to the same places. The tape is the flags word, then 12-byte records and a 20-byte mouse
// block per frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scripts/harness/script_test.h"

namespace tesmar {
namespace {

// Moves a value with the cursor keys for 30 frames and writes where it went. `start` runs first: it opens the file that
// the run writes, after it has started recording or replaying.
std::string Mover(std::string_view directives, std::string_view start) {
    return std::string(directives) + R"(
    var x;
    void main() {
        var file;
        )" +
           std::string(start) + R"(
        int frame;
        for (frame = 0; frame < 30; frame++) {
            x += key_force.x * time_step;
            file_var_write(file, x);
            wait(1);
        }
        file_close(file);
        sys_exit(NULL);
    })";
}

constexpr char kKeys[] = R"(
    //@ at 5 press Right
    //@ at 12 release Right
    //@ at 14 press Left
    //@ at 20 release Left
)";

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

/// The value moved, and the replay moved it the same way.
void ExpectTheSameMoves(const ScriptTest& test) {
    const auto recorded = test.folder.Read("recorded.txt");
    ASSERT_TRUE(recorded);
    EXPECT_NE(*recorded, std::string(recorded->size(), '0'));
    EXPECT_EQ(test.folder.Read("replayed.txt"), recorded);
}

TEST(Demo, ReplayRepeatsTheRecordedRun) {
    const std::string directives = "//@ options -REC" + std::string(kKeys) + "//@ again\n//@ options -RPL\n";
    ScriptTest test("main.c", Mover(directives, R"(
        if (record_mode == 2) {
            file = file_open_write("replayed.txt");
        } else {
            file = file_open_write("recorded.txt");
        })"));
    test.Run();
    ExpectTheSameMoves(test);

    const auto bytes = test.folder.Read("tape.rec");
    ASSERT_TRUE(bytes);
    const Tape tape = ReadTape(*bytes);
    EXPECT_EQ(bytes->substr(0, 4), std::string("\x01\0\0\0", 4));
    EXPECT_TRUE(tape.whole);
    EXPECT_GE(tape.frames, 30);
    EXPECT_GE(tape.messages, 4);  // at least the two presses and two releases
    EXPECT_EQ(bytes->size(), 4u + 32u * tape.frames + 12u * tape.messages);
}

TEST(Demo, AScriptRecordsAndReplaysATapeOfItsOwn) {
    const std::string directives = std::string(kKeys) + "//@ again\n";
    ScriptTest test("main.c", Mover(directives, R"(
        if (file_open_read("moves.rec") == 0) {
            sys_record("moves.rec", 1);
            file = file_open_write("recorded.txt");
        } else {
            sys_replay("moves.rec");
            file = file_open_write("replayed.txt");
        })"));
    test.Run();
    ExpectTheSameMoves(test);
}

// Presses that begin and end between two frames, a burst of them among them, reach the replay in the same frames.
TEST(Demo, AReplaySeesTheShortPressesThatTheRecordingSaw) {
    ScriptTest test("main.c", R"(
        //@ desktop
        //@ video
        //@ options -REC
        //@ again
        //@ options -RPL
        var w_presses = 0, left_presses = 0;
        void count_w() { w_presses++; }
        void count_left() { left_presses++; }
        void main() {
            mouse_mode = 4;
            on_w = count_w;
            on_mouse_left = count_left;
            var file;
            if (record_mode == 2) file = file_open_write("replayed.txt"); else file = file_open_write("recorded.txt");
            int frame;
            for (frame = 0; frame < 30; frame++) {
                if (record_mode == 1 && frame == 3) sys_message("wwwx");
                if (record_mode == 1 && frame == 10) sys_message("[Click 2]");
                file_var_write(file, w_presses);
                file_var_write(file, key_w);
                file_var_write(file, left_presses);
                file_var_write(file, mouse_left);
                wait(1);
            }
            file_close(file);
            sys_exit(NULL);
        })");
    test.Run();
    const auto recorded = test.folder.Read("recorded.txt");
    ASSERT_TRUE(recorded);
    EXPECT_TRUE(recorded->ends_with("3 0 2 0 ")) << *recorded;
    EXPECT_EQ(test.folder.Read("replayed.txt"), recorded);
}

}  // namespace
}  // namespace tesmar
