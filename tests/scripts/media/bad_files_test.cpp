// Cut and forged sound, video and demo files: each gives 0 or the engine's error, and the game goes on.
#include <gtest/gtest.h>

#include <string>

#include "scripts/harness/fixtures.h"
#include "scripts/harness/script_test.h"

namespace tesmar {
namespace {

std::string Text(const Bytes& bytes, size_t length) {
    // A length past the end gives the whole file, so the range stays inside the bytes.
    return std::string(bytes.begin(), bytes.begin() + std::min(length, bytes.size()));
}

// The script runs only at test.Run(), so the files written below are in place by then. Nothing
// writes missing.rec, hence the 0 from sys_replay, while cut.rec does start and returns 1 before
// it ends early.
TEST(BadMediaFiles, AreRefusedAndTheGameGoesOn) {
    ScriptTest test("main.c", R"(
        //@ without -NS
        //@ log "cut.wav: Can't play - invalid format or device"
        //@ log "cut.ogg: Can't play - invalid format or device"
        //@ log "noise.ogg: Can't play - invalid format or device"
        //@ log "noise.avi - no filter found"
        #include "expect.h"
        void main() {
            warn_level = 0;  // the errors are then only logged
            expect_true(snd_create("cut.wav") == NULL);
            expect_true(snd_create("cut.ogg") == NULL);
            expect_true(snd_create("noise.ogg") == NULL);
            expect(media_play("noise.avi", NULL, 100), 0);
            expect(sys_replay("cut.rec"), 1);
            wait(3);
            expect(record_mode, 0);  // ended at the cut
            expect(sys_replay("missing.rec"), 0);
            sys_exit(NULL);
        })");
    const Bytes wav = Fixture_Build("tone.wav").value(), ogg = Fixture_Build("tone.ogg").value();
    test.folder.Write("cut.wav", Text(wav, wav.size() / 2));
    test.folder.Write("cut.ogg", Text(ogg, 100));
    // Only the four opening bytes look like Ogg; 3000 bytes of the letter Z follow.
    test.folder.Write("noise.ogg", "OggS" + std::string(3000, '\x5A'));
    // The explicit 16 is needed because the literal holds zero bytes: without it the string would
    // end after RIFF and \x10, at 5 bytes.
    test.folder.Write("noise.avi", std::string("RIFF\x10\0\0\0AVI LIST", 16) + std::string(2000, '\x33'));
    // The flags, a message, and a frame marker whose mouse block is cut short.
    const std::string cut_tape(
        "\x01\0\0\0"
        "\x00\x01\0\0"
        "\x41\0\0\0"
        "\x01\0\x1E\0"
        "\x00\x15\0\0"
        "\0\x04\0\0"
        "\0\x04\0\0"
        "\x05\0\0",
        31);
    // The count of 31 keeps the zero bytes inside the tape and leaves out the literal's own
    // terminator.
    test.folder.Write("cut.rec", cut_tape);
    test.Run();
}

}  // namespace
}  // namespace tesmar
