// Every call that writes a picture, into a file that cannot be written: a screenshot (file_for_screen, the instruction
// SCREENSHOT, the F6 key) raises "Failed" with the path and the game goes on; bmap_save gives NULL. Neither leaves a
// file or a draft behind, nor touches one that is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "scripts/harness/script_test.h"

namespace tesmar {
namespace {

namespace fs = std::filesystem;

struct Screenshot {
    std::string_view statement;
    std::string_view box;    // what the "Failed" box it raises says, or empty for none
    std::string_view check;  // a directive on what it leaves
};

// Asked for in one frame, in the game's folder, and written when the frame is complete.
constexpr Screenshot kInTheFrame[] = {
    {R"(screenshot "plain", -1;)", "", "size plain.jpg 800 600"},
    {R"(screenshot "nofolder/shot", -1;)", "Failed: nofolder/shot.jpg", "file nofolder absent"},
    {R"(file_for_screen("taken", -1);)", "Failed: taken.jpg", "file taken.jpg/inner is x"},
    {R"(file_for_screen("locked", 2);)", "Failed: locked2.jpg", "file locked2.jpg is old"},
};

// Into a save folder that cannot be made, because a file has its name: refused at once, with the full path.
constexpr Screenshot kNoSaveFolder[] = {
    {R"(if (file_for_screen("shot", -1) == NULL) { diag("\nno path"); })", "\\blocker\\shot.jpg", "log no path"},
    {R"(screenshot "shot", 2;)", "\\blocker\\shot2.jpg", "file blocker is x"},
    {"on_f6();", "\\blocker\\shot_0.jpg", ""},
};

struct BitmapSave {
    std::string_view name;
    std::string_view check;
};

// bmap_save writes at once, and gives NULL when it cannot.
constexpr BitmapSave kBitmapSaves[] = {
    {"bare", "file bare absent"},
    {"shot.gif", "file shot.gif absent"},
    {"shot.jpeg", "file shot.jpeg absent"},
    {"nofolder/saved.png", "file nofolder absent"},
    {"taken.png", "file taken.png/inner is x"},
    {"locked.png", "file locked.png is old"},
};

/// Files made read-only for the run, and writable again after it, so that the run's folder can go.
class ReadOnlyFiles {
public:
    void Add(const fs::path& file) {
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
        files_.push_back(file);
    }
    ~ReadOnlyFiles() {
        for (const fs::path& file : files_) fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    }

private:
    std::vector<fs::path> files_;
};

TEST(PictureFiles, ThatCannotBeWrittenAreRefusedAndTheGameGoesOn) {
    std::string script = "bmap* painted;\nfunction main() {\n    wait(1);\n";
    for (const Screenshot& row : kInTheFrame) script += "    " + std::string(row.statement) + "\n";
    script += "    painted = bmap_createblack(16, 8, 24);\n";
    for (const BitmapSave& row : kBitmapSaves) {
        const std::string name(row.name);
        script += "    if (bmap_save(painted, \"" + name + "\") == NULL) { diag(\"\\nNULL " + name + "\"); }\n";
    }
    script += "    wait(2);\n    str_cpy(save_dir, \"blocker\");\n";
    for (const Screenshot& row : kNoSaveFolder) script += "    " + std::string(row.statement) + "\n";
    script += "    wait(2);\n    diag(\"\\ndone\");\n    sys_exit(NULL);\n}\n";

    ScriptTest test("main.wdl", script);
    for (const char* taken : {"taken.jpg/inner", "taken.png/inner", "blocker"}) test.folder.Write(taken, "x");
    ReadOnlyFiles read_only;
    for (const char* locked : {"locked2.jpg", "locked.png"}) {
        test.folder.Write(locked, "old");
        read_only.Add(test.folder.Path(locked));
    }
    // Directives in the order of the log, where the saves come before the save folder is blocked.
    auto expect = [&test](std::span<const Screenshot> rows) {
        for (const Screenshot& row : rows) {
            if (!row.box.empty()) test.With("box ok " + std::string(row.box));
            if (!row.check.empty()) test.With(row.check);
        }
    };
    test.With("video");
    expect(kInTheFrame);
    for (const BitmapSave& row : kBitmapSaves) test.With("log NULL " + std::string(row.name)).With(row.check);
    expect(kNoSaveFolder);
    test.With("log done");
    test.Run();

    for (const std::string& box : test.Boxes()) EXPECT_TRUE(box.starts_with("Malfunction W1500: Failed: ")) << box;
    for (const auto& entry : fs::directory_iterator(test.folder.Path())) {
        EXPECT_NE(entry.path().extension(), ".new") << entry.path() << " is a draft left behind";
    }
}

}  // namespace
}  // namespace tesmar
