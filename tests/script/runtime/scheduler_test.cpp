// Tasks with entities, their limits, and their way through a saved game.
#include "script/tasks/scheduler.h"

#include <gtest/gtest.h>

#include "core/files/save_buffer.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "script/compiled_program.h"
#include "script/events/event_slots.h"
#include "script/function.h"
#include "script/operands/pointers.h"
#include "script/run/calls.h"
#include "support/windows/wdl_runtime.h"

namespace tesmar {
namespace {

using Texts = std::vector<std::string>;

// count keeps its sum in a local, so total.x shows whether locals survive a wait, and callback
// lets a test act from inside a running task. lasting counts its passes in total.y and notes in
// total.z whether it has a me.
constexpr char kCounters[] = R"(
    var total; function* callback; entity* chosen;
    function count(step) { var own; while (1) { wait(1); own += step; total = own; callback(); } }
    function count_twos() { count(2); }
    starter lasting { while (1) { wait(1); total.y += 1; total.z = (me != NULL); } })";

// Pointers, event slots and tasks go into one buffer without a gap for searching, so Load has to
// read them in this same order.
void Save() {
    SaveBuf_Alloc();
    Syn_SaveAll();
    Event_SaveSlots();
    Sched_SaveTasks();
    SaveBuf_Rewind();
}

bool Load() {
    // Back to the start, so that one save can be loaded whatever was read before.
    SaveBuf_Reader().Seek(0);
    Syn_LoadAll();
    Event_LoadSlots();
    return Sched_LoadTasks();
}

/// Whether the task section loads with one of its words replaced.
bool LoadsWithWord(size_t word, int32_t value) {
    // Saves the tasks alone, so word numbers count from the start of their section. The intact
    // bytes are copied before one word is overwritten.
    SaveBuf_Alloc();
    Sched_SaveTasks();
    const Bytes intact = SaveBuf_Writer().Data();
    SaveBuf_Writer().Patch(word * 4, value);
    SaveBuf_Rewind();
    const bool loaded = Sched_LoadTasks();
    // The altered load may have changed the tasks, so the intact section is loaded again and the
    // next check starts from the same state.
    SaveBuf_Alloc();
    SaveBuf_Writer().Append(intact);
    SaveBuf_Rewind();
    EXPECT_TRUE(Sched_LoadTasks());
    return loaded;
}

TEST(Scheduler, FreezingAndRemovalSpareGlobalTasks) {
    WdlRuntime wdl;
    ASSERT_TRUE(wdl.Compile(kCounters));
    Script_CallEntityEvent(Func_FindByName("count_twos"), wdl.Entity(0), nullptr, 0);
    wdl.Call("lasting");
    // The task with an entity runs in mode 0 alone and adds 2 once. lasting, called without an
    // entity, also runs in mode 1 and stops in mode 2, so total.y is 2.
    for (int mode : {0, 1, 2}) {
        ev::freeze_mode = Var_FromInt(mode);
        wdl.Frames();
    }
    EXPECT_EQ(wdl["total.x"], 2);
    EXPECT_EQ(wdl["total.y"], 2);

    ev::freeze_mode = 0;
    // A starter stays global even when called with an entity. After the removal both tasks of
    // lasting run, taking total.y from 2 to 4, and total.z finds no me. The count task is gone, or
    // total.x would be 4.
    Script_CallEntityEvent(Func_FindByName("lasting"), wdl.Entity(0), nullptr, 0);
    Sched_KillMatching(wdl.Entity(0), nullptr);
    Sched_ForgetObject(wdl.Entity(0));
    wdl.Frames();
    EXPECT_EQ(wdl["total.x"], 2);
    EXPECT_EQ(wdl["total.y"], 4);
    EXPECT_EQ(wdl["total.z"], 0);
}

TEST(Scheduler, TimedWaitsCountTicksAndAreCapped) {
    // A frame here lasts one tick, a sixteenth of a second: wait(-1) is one second or 16 frames,
    // and sleep(0.5) is 8. A wait of 0 ticks still takes a frame, and long waits end at 1023.
    const std::pair<const char*, int> frames_until_due[] = {{"wait(-1)", 16},     {"sleep(0.5)", 8},
                                                            {"waitt(3)", 3},      {"waitt(0)", 1},
                                                            {"wait(5000)", 1023}, {"sleep(200000)", 1023}};
    for (const auto& [wait, expected] : frames_until_due) {
        WdlRuntime wdl;
        ASSERT_TRUE(wdl.Compile(std::string("var done; function main() {") + wait + "; done = 1; }"));
        wdl.Call("main");
        int frames = 0;
        // The limit ends the loop if a task never comes due; it lies above the cap of 1023, so a
        // missing cap would show as 2000.
        for (; !wdl["done"] && frames < 2000; ++frames) wdl.Frames();
        EXPECT_EQ(frames, expected) << wait;
        EXPECT_EQ(ev::total_secs, Var_FromInt(frames / 16));
    }
}

TEST(Scheduler, AFullBufferLosesOnlyTheTaskThatDoesNotFit) {
    WdlRuntime wdl(1);
    ASSERT_TRUE(wdl.Compile("var done; function sleeper() { wait(2); done += 1; }"));
    // One call more than the 2048 tasks that fit. The last one is reported and lost, and the
    // others still finish after their two frames.
    for (int i = 0; i < 2049; ++i) wdl.Call("sleeper");
    wdl.Frames(2);
    EXPECT_EQ(wdl.TakeBoxes(), Texts{"Too many functions - sleeper"});
    EXPECT_EQ(wdl["done"], 2048);
}

TEST(SavedTasks, ComeBackWithTheirLocalsArgumentsAndPointers) {
    WdlRuntime wdl;
    ASSERT_TRUE(wdl.Compile(kCounters));
    Script_CallEntityEvent(Func_FindByName("count_twos"), wdl.Entity(1), nullptr, 0);
    // Three passes leave own at 6 in the task that is about to be saved.
    wdl.Frames(3);
    engine.player = wdl.Entity(0);
    Save();  // A later save must not be left with this one's `player`.
    engine.player = wdl.Entity(1);
    wdl.Variable("chosen") = Script_Value(wdl.Entity(0));
    Events().on_load = Func_FindByName("lasting");
    Save();
    // From here on the state is spoiled on purpose: the local moves past its saved 6, the pointers
    // become null, and the two slots trade places. Loading has to fill on_load again and also
    // empty on_click.
    wdl.Frames(5);
    Syn_ClearRefs(wdl.Entity(0));
    EXPECT_EQ(wdl.Variable("chosen"), 0);
    engine.player = nullptr;
    std::swap(Events().on_load, Events().on_click);

    ASSERT_TRUE(Load());
    EXPECT_EQ(wdl.Variable("chosen"), Script_Value(wdl.Entity(0)));
    EXPECT_EQ(engine.player, wdl.Entity(1));
    EXPECT_EQ(Events().on_load, Func_FindByName("lasting"));
    EXPECT_EQ(Events().on_click, nullptr);
    Sched_ForEachTask([&](const TaskRecord& task) { EXPECT_EQ(task.me, wdl.Entity(1)); });
    // One more pass from the saved 6 gives 8; a task that had kept its later sum would give more.
    wdl.Frames();
    EXPECT_EQ(wdl["total"], 8);
}

// Both callbacks run inside count, while lasting is still to come in the same frame. The save
// therefore holds lasting alone, and the load ends the run before lasting gets its turn, which
// keeps total.y at 1 for that frame. count then waits again and joins the loaded task.
TEST(SavedTasks, ATaskThatSavesIsLeftOutAndOneThatLoadsEndsTheRun) {
    WdlRuntime wdl;
    ASSERT_TRUE(wdl.Compile(kCounters));
    wdl.Call("count_twos");
    wdl.Call("lasting");
    wdl.Variable("callback") = Script_Value(reinterpret_cast<void*>(Save));
    wdl.Frames();
    wdl.Variable("callback") = Script_Value(reinterpret_cast<void*>(Load));
    wdl.Frames();
    EXPECT_EQ(wdl["total.y"], 1);
    EXPECT_EQ(Sched_CountInstances(Func_FindByName("count")), 1) << "the one that loaded, and waited again";
    wdl.Frames();
    EXPECT_EQ(wdl["total.y"], 2);
}

TEST(SavedTasks, AWdlTaskMustFitItsFunction) {
    // Word positions in the section for its single task; native tasks have another layout, used
    // further below.
    enum Word { kByteCount = 1, kFunction, kFlags, kCounter, kPosition };
    WdlRuntime wdl;
    ASSERT_TRUE(wdl.Compile(kCounters));
    wdl.Call("count_twos");
    // A changed counter is allowed, which shows that the refusals below come from the word and not
    // from the patching. The program has three functions, so number 9 names none.
    EXPECT_TRUE(LoadsWithWord(kCounter, kVarOne));
    EXPECT_FALSE(LoadsWithWord(kByteCount, 40));
    EXPECT_FALSE(LoadsWithWord(kByteCount, -4));
    EXPECT_FALSE(LoadsWithWord(kFunction, 0x6000009));
    EXPECT_FALSE(LoadsWithWord(kFlags, kTaskNative));
    EXPECT_FALSE(LoadsWithWord(kPosition, 8));
}

/// Two functions of 16 bytes each behind a gap, with frames of 4 bytes. Resuming one notes its frame, or crashes.
class FakeProgram : public CompiledProgram {
public:
    // Registers itself for as long as it lives. A test declares it after its WdlRuntime, so it is
    // destroyed, and unregistered, first.
    FakeProgram() { Script_SetProgram(this); }
    ~FakeProgram() override { Script_SetProgram(nullptr); }

    // The task resumes 4 bytes into the function at 16, and its saved frame is the four bytes of
    // the number, the frame size that FunctionAt reports.
    void Wait(int32_t frame) {
        Sched_AddNativeTask(&code_[20], std::as_bytes(std::span(&frame, 1)), 20, 0, 0, &code_[16], "f");
    }

    // Rounds an address down to the start of its function: offset 28 gives 16 and offset 36 gives
    // 32. The first 16 bytes are the gap and belong to none.
    std::optional<CompiledFunction> FunctionAt(const void* address) const override {
        const ptrdiff_t offset = static_cast<const std::byte*>(address) - code_;
        if (offset < 16 || offset >= 48) return std::nullopt;
        return CompiledFunction{&code_[offset / 16 * 16], "f", 4};
    }
    // The low byte of the number tells the tasks apart. 0 raises a real fault; other values are
    // appended as a decimal digit, so trail shows the order of the runs.
    void ResumeFrame(void*, std::span<const std::byte> frame, int32_t) override {
        if (frame[0] == std::byte{0}) __builtin_trap();
        trail = trail * 10 + static_cast<int>(frame[0]);
    }
    void ReportCrash() override { ++crashes; }
    /// The function at 16 waits at two places.
    bool MaySuspendAt(const void* address) const override { return address == &code_[20] || address == &code_[28]; }
    std::span<std::byte> Code() const override { return code_; }
    std::byte* DataArea() const override { return code_; }
    void* FindFunction(const char*) const override { return nullptr; }
    std::optional<CompiledVariable> FindVariable(const char*) const override { return std::nullopt; }
    std::optional<CompiledVariable> VariableAt(const void*) const override { return std::nullopt; }
    void* CurrentFunction() const override { return nullptr; }
    void SetCurrentFunction(void*) override {}
    int32_t DebugStep(int32_t) override { return 0; }
    bool SetBreakpoint(const char*, int32_t, bool) override { return false; }

    int trail = 0;
    int crashes = 0;

private:
    // Mutable because the const methods above hand out writable pointers into it.
    mutable std::byte code_[48]{};
};

// The tasks are added out of order and run as 1, then 0, 2, then 3, by the proc_mode that was set
// when they were added. The crash of 0 adds no digit and does not keep 2 and 3 from running.
// Saving and loading first shows that the modes are stored too.
TEST(NativeTasks, RunEarlyThenNormalThenLateAndSurviveACrash) {
    WdlRuntime wdl;
    FakeProgram program;
    const std::pair<var, int> modes_and_frames[] = {{kTaskLate, 3}, {0, 0}, {0, 2}, {kTaskEarly, 1}};
    for (const auto& [mode, frame] : modes_and_frames) {
        ev::proc_mode = mode;
        program.Wait(frame);
    }
    Save();
    ASSERT_TRUE(Load());
    wdl.Frames();
    EXPECT_EQ(program.trail, 123);
    EXPECT_EQ(program.crashes, 1);
}

TEST(SavedTasks, ANativeTaskMustFitItsFunction) {
    // A native task has a size word between flags and counter, so the later positions are one
    // higher than for a WDL task.
    enum Word { kFunction = 2, kFlags, kSize, kCounter, kResume };
    WdlRuntime wdl;
    FakeProgram program;
    program.Wait(1);
    EXPECT_TRUE(LoadsWithWord(kResume, 28));
    EXPECT_FALSE(LoadsWithWord(kResume, 24));  // inside the function, but not where it can have stopped
    // Offset 17 is inside the function but not its start.
    EXPECT_FALSE(LoadsWithWord(kFunction, 17));
    EXPECT_FALSE(LoadsWithWord(kFlags, kTaskNative | kTaskFunctionPointer));
    EXPECT_FALSE(LoadsWithWord(kFlags, 0));
    EXPECT_FALSE(LoadsWithWord(kSize, 48));
    // Offset 36 belongs to the second function, while the task names the first; 4000 is past the
    // 48 bytes of code.
    EXPECT_FALSE(LoadsWithWord(kResume, 36));
    EXPECT_FALSE(LoadsWithWord(kResume, 4000));
}

}  // namespace
}  // namespace tesmar
