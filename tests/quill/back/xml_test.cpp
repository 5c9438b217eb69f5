// The XML writer and reader, and the file class.
#include "quill/back/module/xml.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "quill/back/module/text_file.h"

namespace tesmar::quill {
namespace {

TEST(Xml, WritesOneElementALine) {
    XmlWriter xml;
    xml.AddParent("Root", [&] {
        xml.AddElement("Item", "1<2");
        xml.AddElement("None", "");
        xml.AddParent("Childless", [] {});
        xml.AddElement("N", 26u);
    });
    EXPECT_EQ(xml.text(), "<Root>\r\n<Item>1&lt;2</Item>\r\n<None/>\r\n<Childless/>\r\n<N>0000001A</N>\r\n</Root>\r\n");
}

TEST(Xml, FindsAndDecodes) {
    XmlDoc doc;
    ASSERT_TRUE(
        doc.Load("<?xml?><!DOCTYPE r [<!x>]><r a='>'><Items>no</Items><Item>&#65;&#x42;&amp;&unknown;&#0;&#228;</Item>"
                 "<Item/><c>a<!-- <b> -->b<![CDATA[<&lt;]]></c><n>1A</n><p><q>x</q></p></r>"))
        << doc.error();
    const XmlElement root = doc.Root();
    EXPECT_EQ(root.Children("Item").size(), 2u);
    EXPECT_EQ(root.ChildText("Item"), "AB&&unknown;&#0;\xC3\xA4");
    EXPECT_EQ(root.ChildText("c"), "ab<&lt;");
    EXPECT_EQ(root.ChildText("p"), "");
    EXPECT_EQ(root.ChildNumber("n"), 26u);
    EXPECT_EQ(root.FindChild("missing").ChildNumber("n", 7), 7u);
}

TEST(Xml, NamesTheFirstProblem) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "Empty document"},
        {"text", "No root element"},
        {"<a/><b/>", "Root element has sibling"},
        {"<a><b></a>", "End tag 'a' at offset 6 does not match start tag 'b' at offset 3"},
        {"<a></b></a>", "No start tag for end tag 'b' at offset 3"},
        {"<a>", "Element 'a' at offset 0 not ended"},
        {"<a><!-- </a>", "Comment at offset 3 unterminated"},
        {"<a>< </a>", "Incorrect tag name character at offset 3"},
    };
    for (const auto& [text, error] : cases) {
        XmlDoc doc;
        EXPECT_FALSE(doc.Load(text));
        EXPECT_EQ(doc.error(), error);
    }
}

TEST(TextFile, FlagsBecomeModes) {
    const std::pair<uint32_t, const char*> cases[] = {{0, "rt"},       {2, "r+t"},     {1, "at"},       {0x1001, "wt"},
                                                      {0x1000, "w+t"}, {0x3001, "at"}, {0x3000, "a+t"}, {0x8000, "rb"}};
    for (const auto& [flags, mode] : cases) EXPECT_EQ(TextFile::Mode(flags), mode);
}

TEST(TextFile, ReadsWhatWasWrittenLineByLine) {
    const std::string path = testing::TempDir() + "text_file_test" + std::to_string(getpid());
    TextFile file;
    ASSERT_TRUE(file.Open(path, TextFile::kCreate));
    EXPECT_TRUE(file.Write("long line\nend") && file.Flush());
    EXPECT_EQ(file.Seek(0, SEEK_SET), 0);
    EXPECT_EQ(file.GetLength(), 13);
    EXPECT_EQ(file.ReadString(4), "long");
    EXPECT_EQ(file.ReadString(99), " line\n");
    EXPECT_EQ(file.ReadString(99), "end");
    EXPECT_EQ(file.ReadString(99), std::nullopt);
    file.Close();
    EXPECT_EQ(file.GetLength(), -1);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace tesmar::quill
