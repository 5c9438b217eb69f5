// The generated table and the way into a script function.
#include "api/function_table.h"

#include <gtest/gtest.h>

#include "api/entry.h"
#include "base/text.h"
#include "core/hooks.h"

namespace tesmar {
namespace {

TEST(FunctionTable, EveryNameIsFoundInAnyCase) {
    ScriptApi_Install(api::kFunctionTable, api::kWdlEntries, api::kUnlistedFunctions);
    for (const ScriptApiRow& row : ScriptApi_Table()) {
        const ScriptApiRow* found = ScriptApi_Find(Str_Upper(row.name));
        // Comparing the functions also catches a name that leads to another row.
        EXPECT_TRUE(found && found->function == row.function) << row.name;
    }
    EXPECT_EQ(ScriptApi_Find("nonexistent"), nullptr);

    const ScriptApiRow& row = *ScriptApi_Find("dll_exec_vec");
    EXPECT_EQ(std::tuple(row.argument_count, row.KindOf(0), row.KindOf(1), row.VisibleToQuill()),
              std::tuple(2, ArgumentKind::kValue, ArgumentKind::kAddress, false));
}

int Exhausts(int) { throw std::bad_alloc(); }
int Echoes(int value) { return value; }

// The order matters: Echoes first returns its 5, then the exception in Exhausts gives 0 and a
// message, and from there on the same Echoes gives 0 without being run.
TEST(FunctionTable, AnExceptionBecomesAnErrorAndAnAbortSilencesEveryFunction) {
    static std::string box;
    Core_Reset();
    // The comma expression stores the text and returns 1 as the box's answer. The box is static
    // because a lambda without captures can reach it.
    core_hooks = {.message_box = [](const char* text, const char*, uint32_t) { return box = text, 1; }};
    EXPECT_EQ(api::Enter<Echoes>(5), 5);
    EXPECT_EQ(api::Enter<Exhausts>(5), 0);
    EXPECT_EQ(box, "Out of memory");
    EXPECT_EQ(api::Enter<Echoes>(5), 0);
    core_hooks = {};
}

double Scales(int factor, double value) { return factor * value; }

TEST(FunctionTable, WdlPassesAndGetsAVarForADouble) {
    // The int passes as it is, the double as a var in 1024ths: 1536 goes in and 4608 comes out.
    EXPECT_EQ(api::WdlAdapter<Scales>::Call(3, Var_FromFloat(1.5)), Var_FromFloat(4.5));
}

}  // namespace
}  // namespace tesmar
