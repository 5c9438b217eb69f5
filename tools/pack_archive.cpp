// pack_archive ARCHIVE FILE...: packs files into a resource archive, each under its name without the folder.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "base/path.h"
#include "formats/archive/archive.h"

namespace {

// Reads every input whole and checks its name before the archive is opened for writing, so a bad
// argument leaves an existing archive untouched. Failures print one line and become the exit code
// 1.
int Fail(const char* path, const char* reason) {
    std::fprintf(stderr, "pack_archive: %s: %s\n", path, reason);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tesmar;
    if (argc < 2) return Fail("usage", "pack_archive ARCHIVE FILE...");

    std::vector<ArchiveFile> files;
    // Skips the program's name and the archive's; the check above guarantees that both are there.
    for (const char* path : std::span(argv, argc).subspan(2)) {
        const std::string name(Path_FileName(path));
        if (!Archive_IsValidName(name)) return Fail(path, "a name in an archive has 1 to 31 printable characters");
        std::ifstream in(path, std::ios::binary);
        if (!in) return Fail(path, "cannot be read");
        files.push_back({name, Bytes(std::istreambuf_iterator<char>(in), {})});
    }

    std::ofstream out(argv[1], std::ios::binary);
    out << AsText(Archive_Write(files).value());
    // Closing flushes the buffer, so the state tested next includes late write errors.
    out.close();
    return out ? 0 : Fail(argv[1], "cannot be written");
}
