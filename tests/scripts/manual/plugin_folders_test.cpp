// Where the engine looks for plugins: the folder tesmar_plugins beside the engine, a Quill game's own folder but not a
// tesmar_plugins folder in it, and the folder that a WDL file's plugindir names, which for a Quill game replaces its
// own folder. Each game lies in a folder of its own below the engine's.
#include <gtest/gtest.h>

#include "scripts/harness/script_test.h"

namespace tesmar {
namespace {

constexpr char kQuillGame[] = R"(
var sum3(var* values);
var three[3] = {1, 2, 3};
void main() { diag_var("\nthe sum is %.0f", sum3(three)); sys_exit(NULL); })";

constexpr char kWdlGame[] = R"(
plugindir "extra";
dllfunction sum3(&values);
var three[3] = 1, 2, 3;
function main() { diag_var("\nthe sum is %.0f", sum3(three)); sys_exit(NULL); })";

struct Placement {
    const char* name;
    const char* main;      // the game's main file, below the engine's folder
    const char* plugin;    // where the plugin lies
    const char* settings;  // a WDL file beside a Quill game, or nothing
    bool found;
};

class PluginFolder : public testing::TestWithParam<Placement> {};

TEST_P(PluginFolder, IsSearchedOrNot) {
    const Placement& placement = GetParam();
    const bool quill = std::string_view(placement.main).ends_with(".c");
    ScriptTest test("main.c", "void main() {}");
    test.folder.Write(placement.main, quill ? kQuillGame : kWdlGame);
    if (*placement.settings) test.folder.Write("game/main.wdl", placement.settings);
    test.With(std::string("main ") + placement.main).With(std::string("plugin speed as ") + placement.plugin);
    if (placement.found) {
        test.With("log the sum is 6");
    } else {
        test.With("log sum3: function not found").With("box ok E1512: Empty prototype called in main");
    }
    test.Run();
}

INSTANTIATE_TEST_SUITE_P(
    Manual, PluginFolder,
    testing::Values(
        Placement{"BesideTheEngine", "game/main.c", "tesmar_plugins/speed.dll", "", true},
        Placement{"BesideAQuillGame", "game/main.c", "game/speed.dll", "", true},
        Placement{"InTheQuillGamesOwnPluginFolder", "game/main.c", "game/tesmar_plugins/speed.dll", "", false},
        Placement{"WhereWdlsPlugindirSays", "game/main.wdl", "game/extra/speed.dll", "", true},
        Placement{"WhereTheQuillGamesWdlFileSays", "game/main.c", "game/extra/speed.dll", "plugindir \"extra\";", true},
        Placement{"BesideAQuillGameWithAPlugindir", "game/main.c", "game/speed.dll", "plugindir \"extra\";", false}),
    [](const testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tesmar
