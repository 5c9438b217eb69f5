// Texts and file names.
#include "base/text.h"

#include <gtest/gtest.h>

#include "base/path.h"

namespace tesmar {
namespace {

TEST(Text, CopiesStayInsideTheirBuffer) {
    char text[6] = "?????";
    Str_Copy(text, "abcdef", 4);
    // The size 4 includes the terminator, so "abc" and its zero fill the first four bytes and the
    // fifth must still hold its question mark.
    EXPECT_EQ(std::string_view(text, 5), std::string_view("abc\0?", 5));
    Str_Append(text, "xyz", sizeof text);
    EXPECT_STREQ(text, "abcxy");
    // Only the a of "abcxy" stays, and 12345 loses its last two digits.
    Str_PutNumber(text, 12345, sizeof text);
    EXPECT_STREQ(text, "a123");
}

TEST(Text, FormatsAnyLength) {
    // The widths lie just below, at and far above 256, so a result cut at a fixed buffer of that
    // size would show.
    for (int width : {255, 256, 5000}) EXPECT_EQ(Str_Format("%*d", width, 7), std::string(width - 1, ' ') + "7");
}

TEST(Text, ComparesWithoutCase) {
    EXPECT_EQ(Str_FindNoCase("aaHello", "AHEL"), 1u);
    EXPECT_EQ(Str_FindNoCase("abc", "abcd"), std::string_view::npos);
    EXPECT_TRUE(Str_EndsWith("level.WMB", ".wmb"));
    EXPECT_FALSE(Str_EndsWith("b", ".wmb"));
    // These two characters differ only in bit 0x20, just as the two cases of a letter do, so
    // folding must be limited to letters.
    EXPECT_FALSE(Str_EqualNoCase("[", "{"));
    EXPECT_EQ((NoCaseMap<int>{{"Player", 3}}.find(std::string_view("PLAYER"))->second), 3);
}

TEST(Text, RecognisesNumbers) {
    EXPECT_TRUE(Str_IsNumber(" \t-.5"));
    EXPECT_FALSE(Str_IsNumber(" -.5", true));
    for (const char* text : {"x1", "--1", ".", " ", ""}) EXPECT_FALSE(Str_IsNumber(text)) << text;
    EXPECT_EQ(Str_SkipNumber("-12.5"), ".5");
}

TEST(Text, RewritesLiterals) {
    // An unknown escape such as \q and a lone backslash at the end are kept as they are.
    EXPECT_EQ(Str_Unescape(R"(a\n\\n\"\q\)"), "a\n\\n\"\\q\\");
    EXPECT_EQ(Str_Unescape("a\\\nb"), "a b");
    EXPECT_EQ(Str_StripQuotes("\"abc\""), "abc");
    EXPECT_EQ(Str_StripQuotes("abc\""), "abc\"");
    // A single quote must not be counted as both the opening and the closing one.
    EXPECT_EQ(Str_StripQuotes("\""), "");
    EXPECT_EQ(Str_ReplaceWithChar("a--b----", "--", '+'), "a+b++");
    // The question mark, 0x3F, becomes a blank while the @, 0x40, stays; a byte above 0x7F becomes
    // a blank too.
    EXPECT_EQ(Str_ControlToBlank("a1?@\xE4"), "a  @ ");
}

TEST(Path, SplitsNames) {
    const char* cases[][3] = {
        {"name.tga", "name", "tga"}, {"a.b.pcx", "a.b", "pcx"}, {"archive.data", "archive.data", ""},
        {"plain", "plain", ""},      {"v.1\\a", "v.1\\a", ""},  {"m.x", "m", "x"}};
    // An extension has at most three characters here, so "archive.data" has none, and a point in a
    // folder's name does not start one.
    for (const auto& row : cases) {
        EXPECT_EQ(Path_CutExt(row[0]), row[1]);
        EXPECT_EQ(Path_Ext(row[0]), row[2]);
    }
    EXPECT_EQ(Path_FileName("a\\b/c.d"), "c.d");
    EXPECT_EQ(Path_Dir("maps\\level.wmb"), "maps");
    EXPECT_FALSE(Path_Dir("level.wmb"));

    const char* base_folders[][2] = {{"C:\\game\\bin\\", "C:\\game\\"}, {"C:\\game\\BIN\\", "C:\\game\\"},
                                     {"C:\\cabin\\", "C:\\cabin\\"},    {"C:\\bin\\", "C:\\"},
                                     {"C:\\game\\", "C:\\game\\"},      {"bin\\", "bin\\"}};
    // A last folder "bin" is dropped in either case, but only as a whole name and only if
    // something stands before it: "cabin" and a bare "bin" stay.
    for (const auto& [folder, base] : base_folders) EXPECT_EQ(Path_BaseFolder(folder), base) << folder;
}

TEST(Path, GivesEveryNameOfAFileOneKey) {
    const char* names[][2] = {
        {"C:\\Game\\Include\\Runtime.H", "c:\\game\\include\\runtime.h"},
        {"c:/game//include/./runtime.h", "c:\\game\\include\\runtime.h"},
        {"c:\\game\\lib\\..\\include\\runtime.h", "c:\\game\\include\\runtime.h"},
        {"c:\\..\\game", "c:\\game"},
        {"\\\\server\\share\\..\\x", "\\\\server\\x"},
        {"\\..\\x", "\\x"},
        {"lib\\..\\..\\x.h", "..\\x.h"},
        {"..\\lib\\.\\X.h", "..\\lib\\x.h"},
        {"lib\\", "lib"},
        {".", ""},
    };
    // Below a root, ".." has nowhere to go and vanishes; a relative name keeps the ".." that it
    // cannot resolve, as "lib\..\..\x.h" shows.
    for (const auto& [name, key] : names) EXPECT_EQ(Path_Key(name), key) << name;
}

TEST(Path, DerivesNames) {
    EXPECT_EQ(Path_InsertSuffix("level.wmb", "_n"), "level_n.wmb");
    EXPECT_EQ(Path_InsertSuffix("level", "_n"), "level_n");
    EXPECT_EQ(File_SafeName("skin#2"), "skin_2");
    // One character is replaced: the point before c goes, while the # and the point of the
    // extension stay. A name with nothing to replace gives no result.
    EXPECT_EQ(File_SafeName("a#b.c.d"), "a#b_c.d");
    EXPECT_FALSE(File_SafeName("plain"));
}

}  // namespace
}  // namespace tesmar
