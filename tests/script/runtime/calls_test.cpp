// Calls with entities and events, and the instructions that call up into the engine.
#include "script/run/calls.h"

#include <gtest/gtest.h>

#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "script/function.h"
#include "script/hooks.h"
#include "script/run/requests.h"
#include "script/tasks/scheduler.h"
#include "support/windows/wdl_runtime.h"

namespace tesmar {
namespace {

using Texts = std::vector<std::string>;

// Gives the value that a function* variable of a script holds for native code. The parameter is
// deduced from a function pointer, which a lambda is not, so the callers put a + before theirs to
// convert it; the plain name of a function converts by itself.
template <class Function>
var ValueOf(Function* function) {
    return Script_Value(reinterpret_cast<void*>(function));
}

// The define makes health another name for skill3, so act leaves 5 in skill3 of the first entity
// and 1 in x of the second, where 1 means that its arguments equal me and you. The second call
// reads both back: 5 * 10 + 1 = 51.
TEST(Calls, AnActionSeesItsEntitiesAndTheCallerGetsItsOwnBack) {
    WdlRuntime wdl;
    ASSERT_TRUE(wdl.Compile(R"(
        define health, skill3;
        function act(a, b) { my.health = 5; you.x = (a == me && b == you); me = NULL; }
        function sum() { return (my.skill3 * 10 + you.x); })"));
    // A marker: act gets arguments of its own, yet the caller must find 77 here again afterwards.
    ev::_arg1 = 77;
    Script_CallEntityEvent(Func_FindByName("act"), wdl.Entity(0), wdl.Entity(1), 0);
    EXPECT_EQ(engine.you, nullptr);
    EXPECT_EQ(ev::_arg1, 77);
    EXPECT_EQ(Script_CallEntityEvent(Func_FindByName("sum"), wdl.Entity(0), wdl.Entity(1), 0), Var_FromInt(51));
}

// When inner returns, outer gets its me and you back. An entity removed in between has to leave
// those kept values too, or outer would go on with a pointer to it.
TEST(Calls, AnEntityThatTheCalleeRemovesIsNotRestored) {
    WdlRuntime wdl;
    ASSERT_TRUE(wdl.Compile("function* remove; function inner() { remove(); } function outer() { inner(); }"));
    wdl.Variable("remove") = ValueOf(+[] { Sched_ForgetObject(engine.me); });
    engine.me = wdl.Entity(0);
    engine.you = wdl.Entity(1);
    wdl.Call("outer");
    EXPECT_EQ(engine.me, nullptr);
    EXPECT_EQ(engine.you, wdl.Entity(1));

    // This drops the kept values themselves, so you ends as null as well, though its entity was
    // not removed.
    wdl.Variable("remove") = ValueOf(Sched_ForgetCallers);
    wdl.Call("outer");
    EXPECT_EQ(engine.you, nullptr);
}

// outer runs as event 3 and starts inner as event 7 through native code. When it then reads
// event_type it must see 3 again, and the value is 0 once both are over.
TEST(Calls, ANestedEventLeavesTheOuterOneAsItWas) {
    WdlRuntime wdl;
    ASSERT_TRUE(wdl.Compile(R"(
        var seen; function* nested;
        function inner() { seen.y = event_type; }
        function outer() { nested(); seen.x = event_type; })"));
    Script_Hooks().level_loaded = [] { return true; };
    ev::warn_level = Var_FromInt(2);
    wdl.Variable("nested") = ValueOf(+[] {
        Script_CallEvent(Func_FindByName("inner"), Var_FromInt(7), 0, 0);
        // Called after inner has ended, so the box must name outer.
        Api_CheckLevelCall();
    });
    Script_CallEvent(Func_FindByName("outer"), Var_FromInt(3), 0, 0);
    EXPECT_EQ(wdl["seen.x"], 3);
    EXPECT_EQ(wdl["seen.y"], 7);
    EXPECT_EQ(ev::event_type, 0);
    EXPECT_EQ(wdl.TakeBoxes(), Texts{"Dangerous instruction in event outer"});
}

TEST(Calls, NativeCodeGetsAllFourArgumentsAndSetsResult) {
    WdlRuntime wdl;
    ASSERT_TRUE(wdl.Compile(""));
    // Works on raw integers, where each argument gets its own decimal place: 1 + 20 + 300 + 4000 =
    // 4321. A swapped or lost argument would change a digit. Calling a null function afterwards
    // gives the result that this one left.
    auto* weigh = +[](var a, var b, var c, var d) { return a + 10 * b + 100 * c + 1000 * d; };
    EXPECT_EQ(Script_Call4(reinterpret_cast<void*>(weigh), 1, 2, 3, 4), 4321);
    EXPECT_EQ(Script_Call(nullptr), 4321);
}

TEST(Calls, AHandleMustNameAFunction) {
    WdlRuntime wdl;
    // on_a mentions first before either body appears, so first has number 1 and second number 2,
    // against the order of their definitions. The neighbouring numbers 0 and 3 name nothing.
    ASSERT_TRUE(wdl.Compile("on_a = first; function second() { return; } function first() { return; }"));
    EXPECT_EQ(Func_ToHandle(Func_FindByName("first")), 0x6000001);
    EXPECT_EQ(Func_FromHandle(0x6000002), Func_FindByName("second"));
    for (int32_t handle : {0, -1, 1, 0x6000000, 0x6000003}) EXPECT_EQ(Func_FromHandle(handle), nullptr) << handle;
    // An address 4 bytes into a function is not its start and has no handle.
    EXPECT_EQ(Func_ToHandle(static_cast<char*>(Func_FindByName("first")) + 4), 0);
}

TEST(Instructions, ReachTheEngineWithTheirOperands) {
    // Static, because the hooks below are lambdas without captures.
    static Texts calls;
    static ENTITY* moved;
    WdlRuntime wdl;
    ASSERT_TRUE(wdl.Compile(R"(
        var step[3] = 1, 2, 3; string slot = "game";
        function spark() { return; }
        function main() {
            move you, step, 4;
            move player, step, step;
            emit 2.5, you.x, spark;
            emit 1, player.x, spark;
            save slot, 3;
            load_level <next.wmb>;
        })"));
    // The sum for the first move is 3 from step.z, 4 from the single number and 0 from the
    // component behind it, hence "move 7". The entity to move arrives in me.
    Script_Hooks().move = [](const var* relative, const var* absolute) {
        moved = engine.me;
        calls.push_back("move " + std::to_string(Var_ToInt(relative[2] + absolute[0] + absolute[1])));
    };
    Script_Hooks().emit = [](void* function, int32_t count, const var*) {
        calls.push_back(Func_Name(function) + std::to_string(count));
    };
    Script_Hooks().process_request = [] {
        calls.push_back(Script_Requests().file_name + std::to_string(Var_ToInt(Script_Requests().number)));
    };
    engine.you = wdl.Entity(1);
    // The count 2.5 reaches the hook as 2. The two instructions that use the null player reach no
    // hook and leave one box between them. The save is processed while main runs, whereas the
    // level request is still pending afterwards.
    Script_Call(Func_FindByName("main"));
    EXPECT_EQ(calls, (Texts{"move 7", "spark2", "game3"}));
    EXPECT_EQ(moved, wdl.Entity(1));
    EXPECT_EQ(engine.me, nullptr);
    EXPECT_EQ(wdl.TakeBoxes(), Texts{"Empty pointer in main"});
    EXPECT_EQ(Script_Requests().pending, kRequestLevel);
    EXPECT_EQ(Script_Requests().file_name, "next.wmb");
}

}  // namespace
}  // namespace tesmar
