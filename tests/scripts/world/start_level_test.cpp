// A level, or a model, as the main file.
#include <gtest/gtest.h>

#include "scripts/harness/script_test.h"

namespace tesmar {
namespace {

TEST(MainFile, StartsAsALevelWithoutActionsOrComplaintsAboutMissingModels) {
    ScriptTest test("unused.wdl", "");
    test.With("fixture yard.wmb")
        .With("main yard.wmb")
        .With("at 3 close")
        .With("log 3 entities")
        .With("log LevelReady")
        .Run();
}

}  // namespace
}  // namespace tesmar
