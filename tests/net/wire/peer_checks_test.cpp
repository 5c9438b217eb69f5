/*
 * Checks what a peer may name: fields to write, given by byte offset and size, and model files,
 * given by name.
 */
#include "net/wire/peer_checks.h"

#include <gtest/gtest.h>

namespace tesmar::net {
namespace {

TEST(PeerChecks, OnlyPlainFieldsAreWritable) {
    struct Case {
        int offset, size;
        bool writable;
    };
    // The whole span counts, not just its start: 4 bytes at 544 pass, but 12 would run to 555 and
    // cover the refused field at 552. Offset 150 is refused although it lies within the writable
    // 148 to 159.
    const Case cases[] = {
        {16, 4, true},   {96, 4, true},   {100, 4, false},                    // the engine's own state flags
        {140, 4, true},  {144, 4, false},                                     // the owner
        {148, 12, true}, {544, 4, true},  {544, 12, false}, {552, 4, false},  // the material
        {556, 12, true}, {572, 4, false},                                     // the attached model
        {576, 4, false}, {592, 4, false}, {608, 4, false},                    // the event, a string, the model
        {150, 4, false}, {-4, 4, false},  {0, 4, false},    {32764, 4, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Wire_WritableField(c.offset, c.size), c.writable) << c.offset;
    EXPECT_TRUE(Wire_StringField(592));
    EXPECT_TRUE(Wire_StringField(596));
    EXPECT_FALSE(Wire_StringField(600));
}

TEST(PeerChecks, ModelNamesStayAmongTheGamesFiles) {
    struct Case {
        const char* name;
        const char* safe;
    };
    // Folders are stripped and the bare name is judged, so a path out of the game's folder still
    // yields a plain file name. A drive colon, a refused extension or too long a name gives an
    // empty text, not a shortened name.
    const Case cases[] = {
        {"guard.mdl", "guard.mdl"},
        {"models\\guard.mdl", "guard.mdl"},
        {"../../windows/system.mdl", "system.mdl"},
        {"flame.PCX", "flame.PCX"},
        {"yard.wmb", "yard.wmb"},
        {"system.ini", ""},
        {"main.wdl", ""},
        {"guard.x.wdl", ""},
        {"guard", ""},
        {"\\\\server\\share\\x.mdl", "x.mdl"},
        {"c:guard.mdl", ""},
        {"*32x32", ""},
        {"^old", ""},
        {"", ""},
        {"a_name_that_is_longer_than_31_chars.mdl", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Wire_SafeModelName(c.name), c.safe) << c.name;
}

}  // namespace
}  // namespace tesmar::net
