// What file_load gives a script for the entries of an archive in the game's folder.
#include <gtest/gtest.h>

#include "formats/archive/archive.h"
#include "scripts/harness/script_test.h"

namespace tesmar {
namespace {

constexpr char kReader[] = R"(
#include "expect.h"

void main() {
    int size = -1;
    expect_str(file_load("whole.pak", NULL, &size), "abc");
    expect(size, 3);

    size = -1;
    expect_true(file_load("short.pak", NULL, &size) == NULL);
    expect(size, 0);

    // A buffer of no size asks for the size alone.
    char buffer[8];
    size = 0;
    expect_true(file_load("whole.pak", buffer, &size) == NULL);
    expect(size, 3);
    size = 8;
    expect_true(file_load("short.pak", buffer, &size) == NULL);
    expect(size, 0);
    diag("\ndone");
    sys_exit(NULL);
}
)";

TEST(PackedFiles, AnEntryThatDecodesShortHasNoSize) {
    const Bytes content{'a', 'b', 'c'};
    Bytes archive = Archive_Write(std::vector<ArchiveFile>{{"short.pak", content}, {"whole.pak", content}}).value();
    // The first entry claims one byte more than its stream holds: the low byte of its raw size, after the magic, the
    // name and the packed size.
    ++archive[4 + 32 + 4 + 3];
    ScriptTest test("main.c", kReader);
    test.folder.Write("data.wrs", archive);
    test.With("log done").Run();
}

}  // namespace
}  // namespace tesmar
