// A host or plugin that finds and calls what a WDL script has defined.
#include <gtest/gtest.h>

#include "scripts/harness/hosted_engine.h"

namespace tesmar {
namespace {

TEST(WdlHostCalls, FindsVariablesFunctionsAndTasks) {
    HostedEngine engine;
    engine.folder.Write("main.wdl", R"(
        var score[3] = 1, 2, 3;
        string title = "t";
        string* current = title;
        function weigh(a, b, c, d) { return (a + 10 * b + 100 * c + 1000 * d); }
        function main() { wait(100); })");
    ASSERT_TRUE(engine.Open("main.wdl"));
    ASSERT_TRUE(engine.Frames());
    const auto find = EXPORTED(engine_getobj);

    // The weights make each argument a decimal digit: 1, 2, 3, 4 give 1 + 20 + 300 + 4000 = 4321,
    // so swapped arguments would show. The upper-case name must still find weigh.
    EXPECT_EQ(EXPORTED(engine_callname4)("WEIGH", VAR_FROM(1), VAR_FROM(2), VAR_FROM(3), VAR_FROM(4)), VAR_FROM(4321));
    EXPECT_EQ(EXPORTED(engine_callscript4)(EXPORTED(engine_getscript)("weigh"), VAR_FROM(4), VAR_FROM(3), VAR_FROM(2),
                                           VAR_FROM(1)),
              VAR_FROM(1234));
    // The z suffix picks the third element of the array.
    EXPECT_EQ(*static_cast<var*>(find("score.z")), VAR_FROM(3));
    EXPECT_EQ(find("fps_max"), engine.vars->fps_max);
    ASSERT_NE(find("title"), nullptr);
    // A string pointer resolves to the string it points to, not to the place of the pointer.
    EXPECT_EQ(find("current"), find("title"));
    EXPECT_EQ(EXPORTED(engine_getfunc)("DIAG"), HostedEngine::Export("diag"));
    // score exists, but as a variable, so a lookup of functions yields null.
    EXPECT_EQ(EXPORTED(engine_getscript)("score"), nullptr);

    char* name = nullptr;
    // main is still inside wait(100), so it holds index 0; index 1 lies past the last task and
    // yields null.
    EXPECT_EQ(EXPORTED(engine_gettaskinfo)(0, &name, nullptr), EXPORTED(engine_getscript)("main"));
    EXPECT_STREQ(name, "main");
    EXPECT_EQ(EXPORTED(engine_gettaskinfo)(1, &name, nullptr), nullptr);

    *engine.vars->warn_level = VAR_FROM(3);
    EXPECT_EQ(find("absent"), nullptr);
    // This second miss adds no box: the list below holds the message for the first name alone.
    EXPECT_EQ(find("absent_too"), nullptr);
    EXPECT_EQ(engine.TakeBoxes(), std::vector<std::string>{"Malfunction W1525: absent - object not available for DLL"});
}

TEST(WdlHostCalls, KeysAndEventsLieAtTheirWordsOfTheBlock) {
    HostedEngine engine;
    engine.folder.Write("main.wdl", "var unused;");
    ASSERT_TRUE(engine.Open("main.wdl"));
    // Views the block as an array of pointers, so an index counts pointers, not bytes.
    void* const* word = reinterpret_cast<void**>(engine.vars);
    const std::pair<int, const char*> places[] = {
        {309, "key_bksp"}, {396, "key_pause"}, {398, "mouse_right"}, {400, "joy_1"},     {423, "joy2_12"},
        {434, "on_bksp"},  {526, "on_joy2"},   {537, "on_joy2_1"},   {549, "on_anykey"}, {568, "on_resize"}};
    for (const auto& [index, name] : places) EXPECT_EQ(word[index], EXPORTED(engine_getobj)(name)) << name;

    *static_cast<var*>(word[398]) = VAR_FROM(1);
    // Key 281 reads the variable at word 398, mouse_right, which was just set to 1.
    EXPECT_EQ(EXPORTED(key_pressed)(VAR_FROM(281)), VAR_FROM(1));
    EXPECT_EQ(EXPORTED(key_pressed)(VAR_FROM(200)), 0);
    void* function = EXPORTED(engine_getscript)("_exit");
    EXPECT_NE(EXPORTED(key_set)(EXPORTED(key_for_str)("bksp"), function), 0);
    // key_set has put the function into on_bksp, the event at word 434.
    EXPECT_EQ(*static_cast<void**>(word[434]), function);
    EXPECT_EQ(EXPORTED(key_for_str)(EXPORTED(str_for_key)(nullptr, VAR_FROM(52))), VAR_FROM(52));
}

}  // namespace
}  // namespace tesmar
