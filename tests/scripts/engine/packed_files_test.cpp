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

    // An entry that claims more than its stream could ever give has nothing to load; the entries behind it do.
    size = -1;
    expect_true(file_load("claims.pak", NULL, &size) == NULL);
    expect(size, 0);
    size = -1;
    expect_str(file_load("behind.pak", NULL, &size), "abc");
    expect(size, 3);
    diag("\ndone");
    sys_exit(NULL);
}
)";

TEST(PackedFiles, AnEntryThatDecodesShortHasNoSize) {
    const Bytes content{'a', 'b', 'c'};
    Bytes archive = Archive_Write(std::vector<ArchiveFile>{
                                      {"short.pak", content},
                                      {"whole.pak", content},
                                      {"claims.pak", content},
                                      {"behind.pak", content},
                                  })
                        .value();
    // The raw size of an entry: after the magic, and after each entry before it, its name and its packed size.
    const size_t entry_size = 32 + 4 + 4 + Archive_ReadDirectory(Archive_FromMemory(archive))[0].packed_size;
    const auto raw_size_at = [&](int index) { return 4 + index * entry_size + 32 + 4; };
    // The first claims one byte more than its stream holds, the third far more than any stream of its size gives.
    ++archive[raw_size_at(0) + 3];
    archive[raw_size_at(2)] = 0x7F;
    ScriptTest test("main.c", kReader);
    test.folder.Write("data.wrs", archive);
    test.With("log done").Run();
}

}  // namespace
}  // namespace tesmar
