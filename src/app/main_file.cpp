// One table of extensions, and the two kinds of name that stand for another file than themselves.
#include "app/main_file.h"

#include "base/path.h"
#include "base/text.h"
#include "core/state.h"

namespace tesmar {
namespace {

// Turns a file name into the file to open, an optional archive and the mode bits.
// MainFile_Classify tries a missing extension first, then WRS, the mode table and the image
// extensions, and the first match wins.
constexpr uint32_t kModelMode = MODE_LEVEL | MODE_VIEWER;
constexpr uint32_t kPrecompiledMode = MODE_QUILL | MODE_PRECOMPILED;

constexpr std::pair<std::string_view, uint32_t> kModeByExtension[] = {
    {"C", MODE_QUILL}, {"EXE", kPrecompiledMode}, {"WDL", MODE_WDL},   {"WMB", MODE_LEVEL}, {"HMP", kModelMode},
    {"X", kModelMode}, {"MDL", kModelMode},       {"AVI", MODE_MEDIA}, {"MPG", MODE_MEDIA}, {"WMV", MODE_MEDIA},
};
constexpr std::string_view kImageExtensions[] = {"TGA", "DDS", "BMP", "PCX"};

uint32_t ImageMode(std::string_view stem) {
    // The end of the stem decides: "SKY+6" gives MODE_LEVEL with MODE_SKYCUBE, "SKY+2" gives
    // MODE_TWOPART, and a plain "SKY" gives MODE_VIEWER.
    return MODE_LEVEL | (stem.ends_with("+6") ? MODE_SKYCUBE : stem.ends_with("+2") ? MODE_TWOPART : MODE_VIEWER);
}

}  // namespace

std::optional<MainFile> MainFile_Classify(std::string_view name) {
    const std::string file(name);
    const std::string stem(Path_CutExt(name));
    if (Path_Ext(name).empty()) return MainFile{file + ".C", file + ".WRS", MODE_QUILL};
    // "GAME.WRS" turns into the program "GAME.EXE" with "GAME.WRS" itself as its archive.
    if (Path_HasExt(name, "WRS")) return MainFile{stem + ".EXE", file, kPrecompiledMode};
    for (const auto& [extension, mode] : kModeByExtension) {
        if (Path_HasExt(name, extension)) return MainFile{file, "", mode};
    }
    for (std::string_view extension : kImageExtensions) {
        if (Path_HasExt(name, extension)) return MainFile{file, "", ImageMode(stem)};
    }
    return std::nullopt;
}

}  // namespace tesmar
