// The loader's search order, paths, and the save buffer's file.
#include "core/files/files.h"

#include "base/text.h"
#include "core/files/publish.h"
#include "core/files/save_buffer.h"
#include "core/objects/engine_block.h"
#include "core_fixture.h"
#include "formats/archive/archive.h"

namespace tesmar {
namespace {

using Files = CoreTest;

/// An archive in which every named file has the same content.
std::string Archive(std::initializer_list<const char*> names, std::string_view content) {
    // The archive is returned as a string so that it can be written to disk or passed on as an
    // image in memory.
    std::vector<ArchiveFile> files;
    for (const char* name : names) files.push_back({name, Bytes(content.begin(), content.end())});
    return std::string(AsText(Archive_Write(files).value()));
}

std::string Loaded(std::string_view name, uint32_t flags = 0) {
    const FileData file = File_Load(name, flags);
    // The word tells a failed load from a file that is empty.
    return file ? std::string(file.Text()) : "nothing";
}

// The sources are added from the last one searched to the first, so each new one must hide the
// result before it.
TEST_F(Files, EachSourceHidesThoseAfterIt) {
    const char* name = "art\\Hero.txt";
    EXPECT_EQ(Loaded(name, kLoadReport), "nothing");
    EXPECT_EQ(script_errors.count, 0);

    Write("wrsdata.wrs", Archive({"hero.txt", "other"}, "first archive"));
    const std::string image = Archive({"HERO.TXT"}, "second archive");
    EXPECT_EQ(Res_AddResource("wrsdata.wrs"), 2);
    EXPECT_EQ(Res_AddImage(AsBytes(image)), 3);
    // Archives are searched by the bare file name, without the folder and without regard to case,
    // and the one added first wins.
    EXPECT_EQ(Loaded(name), "first archive");

    Write("more/hero.txt", "search folder");
    Res_AddPath("more");
    EXPECT_EQ(Loaded(name), "search folder");
    EXPECT_STREQ(engine_texts.path_name, "more\\Hero.txt");
    Write("hero.txt", "current folder");
    EXPECT_EQ(Loaded(name), "current folder");
    Write("art/hero.txt", "as given");
    EXPECT_EQ(Loaded(name), "as given");

    char buffer[] = "buffer";
    EXPECT_EQ(Res_AddBuffer("hero.txt", buffer, 3), 1);
    // The same name in another case replaces the buffer: three bytes would give "buf", and the
    // load below finds all six.
    EXPECT_EQ(Res_AddBuffer("HERO.txt", buffer, 6), 0);
    EXPECT_EQ(Loaded(name), "buffer");
    // A buffer has no path, so the one from the load before must be gone.
    EXPECT_STREQ(engine_texts.path_name, "");
    EXPECT_EQ(Loaded(name, kLoadArchivesOnly), "first archive");
}

TEST_F(Files, FlagsAndUnderscoresNarrowAndWidenTheSearch) {
    Write("a.wrs", Archive({"shadow.dds", "data.pak"}, "x"));
    EXPECT_EQ(Res_AddResource("a.wrs"), 2);
    // An archive that is already added gives 0, whatever the case of its name, and a missing one
    // -1.
    EXPECT_EQ(Res_AddResource("A.WRS"), 0);
    EXPECT_EQ(Res_AddResource("missing.wrs"), -1);
    // The name is also tried without its leading underscore.
    EXPECT_EQ(Loaded("_shadow.dds"), "x");
    EXPECT_EQ(Loaded("shadow.dds", kLoadPakOnly), "nothing");
    // The content is the single byte x; a 0 and a 0xFF follow it in memory. Release gives the bare
    // pointer, through which these two can be read.
    EXPECT_EQ(AsText({File_Load("data.pak", kLoadPakOnly).Release(), 3}), std::string_view("x\0\xFF", 3));
    Res_Init();
    EXPECT_EQ(Loaded("data.pak"), "nothing");
}

TEST_F(Files, AnEntryThatDecodesShortIsAFailure) {
    std::string image = Archive({"short"}, "abc");
    ++image[4 + 32 + 7];  // The low byte of the raw size.
    Res_AddImage(AsBytes(image));
    // The entry now claims four bytes while its data still decodes to three.
    EXPECT_EQ(Loaded("short", kLoadReport), "nothing");
    EXPECT_TRUE(Reported("Can't open short"));
    // The memory taken for the failed load must have been given back.
    EXPECT_EQ(Mem_BlockCount(), 0u);
}

TEST_F(Files, ThirtyDifferentFoldersAreSearched) {
    Res_Init();
    for (int i = 0; i < 30; ++i) EXPECT_TRUE(Res_AddPath("folder" + std::to_string(i)));
    // Differs from a known folder only in case and the final backslash, so it succeeds although
    // the list is full.
    EXPECT_TRUE(Res_AddPath("FOLDER29\\"));
    EXPECT_FALSE(Res_AddPath("another"));
    EXPECT_TRUE(Reported("too many PATHs!"));
    EXPECT_STREQ(engine.pPaths[29], "folder29\\");
    // The entry after the last folder stays null.
    EXPECT_EQ(engine.pPaths[30], nullptr);
}

TEST_F(Files, FolderVariablesAreReplaced) {
    for (const char* folder : {"C:\\save", "C:\\save\\"}) {
        // With or without its own final backslash, the folder is joined to the rest by exactly
        // one.
        Str_Copy(engine_texts.save_dir, folder);
        EXPECT_EQ(Res_ExpandPath("%save_dir%\\x.txt"), "C:\\save\\x.txt");
    }
    Str_Copy(engine_texts.exe_dir, "D:\\game\\");
    EXPECT_EQ(Res_ExpandPath("%EXE_DIR%"), "D:\\game\\");
    EXPECT_EQ(Res_ExpandPath("%PROG_DIR%\\x"), std::string(std::getenv("ProgramFiles")) + "\\x");
    // The full text would have 308 characters; the result is cut to 255.
    EXPECT_EQ(Res_ExpandPath("%EXE_DIR%\\" + std::string(300, 'x')).size(), 255u);
}

TEST_F(Files, SavePathsAreNumberedAndLieInTheSaveFolder) {
    using enum SavePathMode;
    // The number goes before the extension, and the name's own extension wins over the one
    // offered. Without a save folder the path stays relative.
    EXPECT_EQ(File_SavePath("shot.png", 0, kCreateFolder, "BMP"), "shot0.png");
    Str_Copy(engine_texts.save_dir, "saves");
    EXPECT_EQ(File_SavePath("game", 3, kCreateFolder, "SAV"), std::filesystem::absolute("saves\\game3.SAV").string());
    EXPECT_TRUE(std::filesystem::is_directory("saves"));
    EXPECT_EQ(File_SavePath("own\\game", kNoFileNumber, kSaveFolder), "own\\game");
    Write("empty", "");
    // An empty file does not count as an existing one.
    EXPECT_FALSE(File_SavePath("empty", kNoFileNumber, kExisting));
    Str_Copy(engine_texts.save_dir, "no\\such\\parent");
    // Only the last folder of the path is created, not its parents.
    EXPECT_FALSE(File_SavePath("game", 3, kCreateFolder, "SAV"));
}

TEST_F(Files, TheSaveBufferComesBackFromItsFileAndGuardsItsEnd) {
    SaveBuf_Alloc();
    SaveBuf_PutInt(-7);
    SaveBuf_PutBlock("abc", 3);
    ASSERT_TRUE(SaveBuf_WriteFile("game.sav"));
    const std::string file = Read("game.sav");
    // Two big-endian numbers open the file. The second, 7, is the size of the content: four bytes
    // for the integer and three for the block.
    EXPECT_EQ(file.substr(0, 8), std::string("\0\0\0\10\0\0\0\7", 8));

    ASSERT_EQ(SaveBuf_ReadFile("game.sav"), SaveFileStatus::kOk);
    EXPECT_EQ(SaveBuf_GetInt(), -7);
    char block[] = "kept";
    // Only three bytes are left, so nothing is copied, and the buffer stays marked as failed.
    EXPECT_FALSE(SaveBuf_GetBlock(block, 4));
    EXPECT_STREQ(block, "kept");
    EXPECT_FALSE(SaveBuf_Ok());

    EXPECT_EQ(SaveBuf_ReadFile("none.sav"), SaveFileStatus::kNotFound);

    // A save that cannot be written leaves the one before it whole.
    std::filesystem::create_directory("game.sav.new");
    // The folder made above occupies the name of the temporary file, so writing fails before the
    // old save is touched.
    SaveBuf_Alloc();
    SaveBuf_PutInt(5);
    EXPECT_FALSE(SaveBuf_WriteFile("game.sav"));
    EXPECT_EQ(Read("game.sav"), file);
    std::filesystem::remove("game.sav.new");

    // A file that is cut off, one whose content size has become 0x7F000007, and an empty one. All
    // must be refused, not taken as missing.
    for (const std::string& damaged :
         {file.substr(0, 12), file.substr(0, 4) + "\x7F" + file.substr(5), std::string()}) {
        Write("game.sav", damaged);
        EXPECT_EQ(SaveBuf_ReadFile("game.sav"), SaveFileStatus::kDamaged);
    }
    EXPECT_FALSE(SaveBuf_WriteFile("no\\folder.sav"));
}

TEST(CodeBlock, NeedsAKnownVersionAndRoomForItsHeader) {
    const std::string marker("\xAA\x55\x01\x4A\x43\x02\x00", 7);
    const std::string file = marker + "\1" + marker + "\7" + std::string(169, 'x');
    // The first marker is followed by the version 1, which is not known, so the search goes on to
    // the second at 7 + 1 = 8. From there 7 + 1 + 169 = 177 bytes are just enough; with one less
    // nothing is found.
    EXPECT_EQ(Code_FindBlock(AsBytes(file)), 8u);
    EXPECT_FALSE(Code_FindBlock(AsBytes(file).first(file.size() - 1)));
}

}  // namespace
}  // namespace tesmar
