// What only a host or a compiled script can ask of the library's functions, and archives as a game uses them.
#include <gtest/gtest.h>

#include "../harness/hosted_engine.h"
#include "../harness/script_test.h"
#include "formats/archive/archive.h"

namespace tesmar {
namespace {

// Builds an archive with a single entry in memory; value() throws if the writing fails.
std::string ArchiveOf(const char* name, std::string_view content) {
    return std::string(
        AsText(Archive_Write(std::vector<ArchiveFile>{{name, Bytes(content.begin(), content.end())}}).value()));
}

TEST(WholeFiles, ALoadStaysInsideTheCallersBuffer) {
    HostedEngine engine;
    engine.folder.Write("main.wdl", "var unused;");
    ASSERT_TRUE(engine.Open("main.wdl"));
    char name[] = "data.bin", data[] = "four";
    ASSERT_TRUE(EXPORTED(file_save)(name, data, 4));

    // The file holds 4 bytes and the buffer seven dots. Sizes 0 and 3 are too small, so the buffer
    // stays untouched. Size 5 leaves room for a zero behind the content, and with size 7 the byte
    // after that zero becomes 0xFF while the last dot survives. The explicit length 7 keeps the
    // text behind the embedded zero in the expected string.
    const std::pair<int, std::string> cases[] = {
        {0, "......."}, {3, "......."}, {4, "four..."}, {5, {"four\0..", 7}}, {7, {"four\0\xFF.", 7}}};
    for (auto [size, expected] : cases) {
        std::string buffer = ".......";
        const bool fits = size >= 4;
        EXPECT_EQ(EXPORTED(file_load)(name, buffer.data(), &size) != nullptr, fits);
        EXPECT_EQ(buffer, expected);
        // The size comes back as the file's length even when the load was refused, so a caller can
        // learn how much room it needs.
        EXPECT_EQ(size, 4);
    }

    void* loaded = EXPORTED(file_load)(name, nullptr, nullptr);
    EXPECT_STREQ(static_cast<char*>(loaded), "four");
    EXPORTED(file_load)(nullptr, loaded, nullptr);
}

TEST(OpenFiles, AreClosedAndCountedWithTheEngine) {
    HostedEngine engine;
    // The script never closes its handle, which leaves the file open for Close to count.
    engine.folder.Write("main.wdl", R"(function main() { file_str_write(file_open_write("open.txt"), "kept"); })");
    ASSERT_TRUE(engine.Open("main.wdl"));
    engine.Frames(2);
    EXPECT_EQ(engine.Close(), 2) << "the script's file and the log";
    EXPECT_EQ(engine.folder.Read("open.txt"), "kept");
}

TEST(Archives, ServeAnIncludeUnlessALooseFileDoes) {
    constexpr char kMain[] = R"(
        resource "game.wrs";
        include <part.wdl>;
        function main() { diag(origin); sys_exit(NULL); })";
    const std::string archive = ArchiveOf("part.wdl", R"(string origin = "from the archive";)");

    ScriptTest packed("packed.wdl", kMain), loose("loose.wdl", kMain), cut("cut.wdl", kMain);
    packed.folder.Write("game.wrs", archive);
    packed.With("log from the archive").Run();

    loose.folder.Write("game.wrs", archive);
    loose.folder.Write("part.wdl", R"(string origin = "from the folder";)");
    loose.With("log from the folder").Run();

    // Five bytes are missing from the end of the archive, so the include cannot be served and
    // startup must fail with an error that names part.wdl.
    cut.folder.Write("game.wrs", archive.substr(0, archive.size() - 5));
    cut.With("box ok Startup failure").With("status 1").With("file tsmerr.txt has part.wdl").Run();
}

}  // namespace
}  // namespace tesmar
