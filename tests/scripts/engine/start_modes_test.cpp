// What tesmar.exe does with a main file that is no script: it shows a level, a model, an image or a sky through the
// viewer program, and runs a game packed into an archive.
#include <gtest/gtest.h>

#include "formats/archive/archive.h"
#include "scripts/harness/script_test.h"

namespace tesmar {
namespace {

// The viewer that ships, with a look at what it shows: a game folder may bring a viewer of its own.
constexpr char kLookingViewer[] = R"(
#include "include\\viewer.c"

void look_startup() {
    wait(4);
    diag_var("\nrun_mode %.0f", run_mode);
    file_for_screen("shot.png", -1);
    wait(2);
    sys_exit(NULL);
}
)";

struct StartCase {
    const char* main;
    int run_mode;
    const char* look;  ///< A directive about shot.png: 800 x 600, under a blue sky (0, 0, 128) where nothing is.
};

TEST(StartModes, TheViewerShowsWhatTheMainFileIs) {
    const StartCase cases[] = {
        {"yard.wmb", 2, "area shot.png 0 0 800 600 none 0 0 128 4"},       // walls all round
        {"cube.mdl", 3, "area shot.png 380 310 40 30 all 100 0 0 16"},     // its red face ahead
        {"cube.x", 3, "area shot.png 380 310 40 30 all 128 128 128 16"},   // grey: no skin, lit by its white material
        {"pond.hmp", 3, "area shot.png 300 300 200 60 all 25 50 151 16"},  // seen from above
        {"picture.pcx", 3, "pixel shot.png 390 300 100 0 0 16"},           // a sprite with its red half on the left
        {"faces+6.pcx", 4, "area shot.png 0 0 800 600 all 0 255 0"},       // the green face of the cube ahead
        {"dusk+2.pcx", 4, "pixel shot.png 400 20 146 118 94 16"},          // the orange part above
    };
    for (const StartCase& start : cases) {
        SCOPED_TRACE(start.main);
        ScriptTest test(std::string("look_") + start.main + ".c", "");
        test.folder.Write("viewer.c", kLookingViewer);
        test.With("program tesmar.exe").With("video").With(std::string("fixture ") + start.main);
        test.With(std::string("main ") + start.main).With("log LevelReady");
        test.With("log run_mode " + std::to_string(start.run_mode)).With(start.look).Run();
    }
}

// The game reads a note from its folder or, for file_load takes archives into account only for the extension PAK,
// from an open archive.
constexpr char kGame[] = R"(
    void main() {
        wait(1);
        diag("\ngame ran with ");
        diag(file_load("note.pak", NULL, NULL));
        sys_exit(NULL);
    })";

Bytes ArchiveOf(std::vector<ArchiveFile> files) { return Archive_Write(files).value(); }

ArchiveFile FileOf(std::string name, std::string_view content) {
    return {std::move(name), Bytes(content.begin(), content.end())};
}

TEST(StartModes, AnArchiveCarriesTheGame) {
    ScriptTest test("game.c", kGame);
    test.folder.Write("note.pak", "a loose note");
    test.With("options -EXE").With("log game ran with a loose note").Run();
    const std::string compiled = test.folder.Read("game.exe").value();

    // An archive as the main file runs the compiled game of its name from inside it, without the source.
    test.folder.Write("game.wrs", ArchiveOf({FileOf("game.exe", compiled), FileOf("note.pak", "a packed note")}));
    test.With("delete game.c").With("delete game.exe").With("delete note.pak").With("program tesmar.exe");
    test.With("main game.wrs").With("log Running GAME.EXE").With("log game ran with a packed note").Run();

    // A main file without an extension is the source of that name, with the archive of that name open.
    test.folder.Write("game.c", kGame);
    test.folder.Write("game.wrs", ArchiveOf({FileOf("note.pak", "a note beside the source")}));
    test.With("program tesmar.exe").With("main game").With("log game ran with a note beside the source").Run();
}

}  // namespace
}  // namespace tesmar
