// Numbered errors, script errors and the log.
#include "core/diag/log.h"
#include "core/keys.h"
#include "core_fixture.h"

namespace tesmar {
namespace {

using Errors = CoreTest;
using Log = CoreTest;

TEST_F(Errors, TheLettersChooseCaptionButtonsAndAbort) {
    const struct {
        int32_t code;
        const char* box;
        bool aborts;
    } cases[] = {{kErrFileNotFound, R"(Malfunction W1518: Can't find file maps\new%s.wmb [Cancel])", false},
                 {4711, "Malfunction W4711: Unnamed Error No. 4711 [Cancel]", false},
                 {kErrInitSound, "Error E68: Can't initialize DirectSound", false},
                 {kErrTooManyEntities, "Malfunction W1340: Not enough entities reserved (64)", false},
                 {kErrCreateDevice, "Error E-2005530516: Can't create DirectX device", true},
                 {kErrOpenCd, "", false},
                 {0, "", false}};
    for (const auto& row : cases) {
        // An abort in an earlier row would otherwise still show in the flags.
        engine_state.flags = STATE_RUNNING;
        // The file name contains %s on purpose: it must appear in the box as plain text and not be
        // taken as a format.
        Err_Raise(row.code, R"(maps\new%s.wmb)", 64);
        EXPECT_EQ(TakeBoxes(), row.box);
        EXPECT_EQ(engine_state.flags, row.aborts ? STATE_QUIT : STATE_RUNNING) << row.code;
    }
}

TEST_F(Errors, CancelAbortsOnceAndSilencesWhatFollows) {
    // Static, because the hook's lambda captures nothing; it is set to 0 separately so that a
    // repeated run starts afresh.
    static int exits;
    exits = 0;
    core_hooks.call_on_exit = [] { ++exits; };
    answer = IDCANCEL;
    Err_Raise(kErrCrash, "one");
    // After Cancel this error shows no box and does not call the exit hook again.
    Err_Raise(kErrCrash, "two");
    EXPECT_EQ(TakeBoxes(), "Error E1513: Crash in one [Cancel]");
    EXPECT_EQ(exits, 1);
}

TEST_F(Errors, WarnLevelZeroOnlyLogsMalfunctions) {
    Log_Open(0);
    // The malfunction reaches the log only; a box would be caught by TearDown.
    ev::warn_level = 0;
    Err_Raise(kErrEmptyPointer, "main");
    EXPECT_TRUE(Read("tsmlog.txt").ends_with("\nMalfunction W1501: Empty pointer in main"));
}

TEST_F(Errors, BeforeAQuillProgramStartsEveryErrorAbortsWithoutABox) {
    engine_state.start_mode = MODE_QUILL;
    engine_state.errors_to_file = false;
    Key_SwitchRing(false);
    Log_Open(0);
    Err_RaiseInScript(kErrEmptyPointer);
    // The missing box is checked by TearDown, so only the log needs a look here.
    EXPECT_TRUE(Read("tsmlog.txt").ends_with("\nEmpty pointer in main - any key to abort\nProgram aborted"));
}

TEST_F(Errors, AWdlLocationNamesTheTypeOrTheTask) {
    EXPECT_EQ(Err_Location(), "");
    core_hooks.wdl_function_name = [] { return "patrol"; };
    core_hooks.task_function_name = [] { return "guard"; };
    // The task's name follows the function's. With an argument, a type's name may take its place,
    // and for 0x0D000001 nothing follows.
    EXPECT_EQ(Err_Location(), "patrol: guard");
    EXPECT_EQ(Err_Location(0x02000007), "patrol: STRING");
    EXPECT_EQ(Err_Location(0x0D000001), "patrol");
}

TEST_F(Errors, AScriptErrorPointsAtItsTokenOncePerStatement) {
    static ScriptPosition position;
    // The token at offset 6 is the 1 after "  var ". In the file the caret takes the place of the
    // blank before it, and the two leading blanks shrink to one.
    position = {
        .file = "MAIN.WDL", .statement = "  var 1x;", .statement_number = 3, .line = 12, .token = 2, .token_offset = 6};
    core_hooks.script_position = [](int) { return position; };
    // The first error of a run must replace this text, not append to it.
    Write("tsmerr.txt", "from an earlier run");
    Err_Script("Bad name", "1x");
    // It lies in the same statement as the error before it and is therefore dropped.
    Err_Script("A follow-up");
    // The new position has another statement number, so errors are reported again.
    position = {.file = "MAIN.WDL"};
    // Silences "A try", which is neither written nor counted; the error after it appears again,
    // with "Warning" for its empty message and the last text in the brackets.
    script_errors.display = false;
    Err_Script("A try");
    Err_Script({}, "a", "b", "c", "d");
    EXPECT_EQ(Read("tsmerr.txt"),
              "\n< var^1x;>\nMAIN.WDL 12:1  (): Bad name 1x   \n\n< >\nMAIN.WDL  (d): Warning a b c \n");
    EXPECT_EQ(script_errors.count, 2);
}

TEST_F(Errors, TheDisplayWaitsForAKeyAtEveryFourthScriptErrorFromTheFifth) {
    script_errors.pause_limit = 4;
    Key_Reset();
    std::vector<int> waits;
    for (int error = 1; error <= 13; ++error) {
        // A key is kept waiting before each error, so a pause can end at once instead of hanging
        // the test. If it is gone afterwards, the error has paused: 5, then every fourth.
        if (!Key_Pending()) Key_OnChar(' ');
        Err_Script("Wrong");
        if (!Key_Pending()) waits.push_back(error);
    }
    EXPECT_EQ(waits, (std::vector{5, 9, 13}));
}

TEST_F(Log, IsNamedAfterItsRoleAndLiesInTheSaveFolder) {
    Str_Copy(engine_texts.save_dir, "saves");
    const std::pair<uint32_t, const char*> cases[] = {{0, "saves/tsmlog.txt"},
                                                      {kNetServer | kNetClient, "saves/tsmlog_sv.txt"},
                                                      {kNetClient, "saves/tsmlog_cl37.txt"}};
    // A server that is also a client logs as a server. The client's number is the whole part of
    // the var passed below: 37 * 1024 + 5 gives 37.
    for (const auto& [mode, path] : cases) {
        engine_state.net_mode = mode;
        Log_Open(37 * 1024 + 5);
        EXPECT_TRUE(Read(path).starts_with("Log of Z7 Engine 7.80.1 run at ")) << path;
    }
}

TEST_F(Log, WatchesTenDifferentVariables) {
    Log_Open(0);
    var values[11] = {1536};
    Diag_AddWatch(values);
    // The first variable comes a second time here and is not added twice. That leaves ten places
    // for eleven variables, so the last one is dropped and the log shows 1.500 and nine zeros.
    for (const var& value : values) Diag_AddWatch(&value);
    Diag_LogWatches();
    std::string expected = "\n    1.500  ";
    for (int i = 0; i < 9; ++i) expected += "    0.000  ";
    EXPECT_TRUE(Read("tsmlog.txt").ends_with(expected));
}

}  // namespace
}  // namespace tesmar
