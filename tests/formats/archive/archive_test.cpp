// Reading and writing resource archives, whole and damaged.
#include "formats/archive/archive.h"

#include <gtest/gtest.h>

namespace tesmar {
namespace {

using namespace std::string_literals;

// The samples cover a long run, a file without data and a name of twelve characters.
const ArchiveFile kFiles[] = {{"a.txt", Bytes(300, 'a')}, {"empty", {}}, {"twelve_chars", {1, 2, 3}}};

/// "name=size" for each entry, with "!" for one that does not decode.
std::string Listing(ByteSpan image) {
    const ArchiveSource source = Archive_FromMemory(image);
    std::string listing;
    for (const ArchiveEntry& entry : Archive_ReadDirectory(source)) {
        // The buffer takes the size that the directory claims. For an entry without data the
        // pointer may be null, and Archive_Extract must still succeed.
        Bytes data(entry.raw_size);
        listing +=
            entry.name + "=" + (Archive_Extract(source, entry, data.data()) ? std::to_string(data.size()) : "!") + " ";
    }
    return listing;
}

TEST(Archive, ReadsAnImageMadeByHand) {
    // An entry is a 13-byte name field, the stored size and the raw size with their highest byte
    // first, then the packed data. The `s` suffix is needed because a plain literal would end at
    // its first zero byte.
    const std::string entry = "hi.txt\0junk!!"s + "\0\0\0\3"s + "\0\0\0\2"s + "\3hi";
    EXPECT_EQ(Listing(AsBytes(entry)), "hi.txt=2 ");
    // A head of 21 zero bytes ends the directory, so the entry behind it is not listed.
    EXPECT_EQ(Listing(AsBytes(entry + std::string(21, '\0') + entry)), "hi.txt=2 ");
    // Without a terminator in the 13 bytes, the name is cut to 12 characters.
    EXPECT_EQ(Listing(AsBytes("no_terminator" + entry.substr(13))), "no_terminato=2 ");
    // The raw size becomes 3 while the stream still yields 2 bytes.
    EXPECT_EQ(Listing(AsBytes(entry.substr(0, 20) + "\3\3hi")), "hi.txt=! ");
    // A raw size beyond what the stream can give: that entry does not decode, and the next is still found.
    EXPECT_EQ(Listing(AsBytes(entry.substr(0, 17) + "\x7F\0\0\0\3hi"s + entry)), "hi.txt=! hi.txt=2 ");
}

TEST(Archive, EveryVersionRoundTripsAndOnlyTheOldestShowsItsNames) {
    for (ArchiveVersion version : {ArchiveVersion::kPlain, ArchiveVersion::kWrs2, ArchiveVersion::kWrs3}) {
        const Bytes image = Archive_Write(kFiles, version).value();
        EXPECT_EQ(Listing(image), "a.txt=300 empty=0 twelve_chars=3 ");
        EXPECT_EQ(AsText(image).find("a.txt") != std::string_view::npos, version == ArchiveVersion::kPlain);
    }
}

TEST(Archive, ATruncatedArchiveKeepsItsWholeEntries) {
    const Bytes image = Archive_Write(kFiles).value();
    const std::string whole = Listing(image);
    for (size_t size = 0; size < image.size(); ++size) {
        const std::string part = Listing(Bytes(image.begin(), image.begin() + size));
        // Losing even the last byte must drop the last entry. A half-present entry may not show up
        // as "!" either, since the full listing contains none.
        EXPECT_TRUE(whole.starts_with(part) && part != whole) << size << ": " << part;
    }
}

TEST(Archive, RefusesNamesThatWouldNotComeBack) {
    for (const std::string& name : {""s, std::string(32, 'x'), "a\x1B"s}) {
        EXPECT_FALSE(Archive_Write(std::vector<ArchiveFile>{{name, {}}})) << name;
    }
}

}  // namespace
}  // namespace tesmar
