// make_sample_assets SAMPLE FOLDER: writes the levels, models, pictures and sounds of a sample game into the folder.
// The build runs it, so that no asset is kept as a binary file.
#include <cstdio>
#include <string_view>

#include "sample_assets.h"

int main(int argc, char** argv) {
    const std::string_view sample = argc == 3 ? argv[1] : "";
    if (sample == "yard") return tesmar::samples::WriteYard(argv[2]) ? 0 : 1;
    if (sample == "marble") return tesmar::samples::WriteMarble(argv[2]) ? 0 : 1;
    std::fprintf(stderr, "usage: make_sample_assets yard|marble FOLDER\n");
    return 2;
}
