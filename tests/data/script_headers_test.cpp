// Holds the script headers against the engine: every structure has the size and the offsets of its C++ record, and the
// variables that the headers declare are those that the engine binds.
#include <gtest/gtest.h>

#include <set>

#include "base/path.h"
#include "base/text.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/hit_info.h"
#include "core/objects/strings.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/font/font.h"
#include "gfx/material/material.h"
#include "media/sound/sound.h"
#include "quill/back/load/compiler.h"
#include "quill/front/front_end.h"
#include "script/events/event_slots.h"
#include "support/quill_memory_host.h"
#include "world/entity/entity.h"
#include "world/model/vertex_access.h"

namespace tesmar {
namespace {

/// Finds includes as a host program in the shipped folder would.
struct ShippedHost : quill::MemoryHost {
    // Sources come from disk, because the shipped headers themselves are under test and not copies
    // held in memory.
    std::optional<std::string> LoadSourceFile(const std::string& path) override { return quill::ReadWholeFile(path); }
    // The include folder is derived from the place of the test program, so the tests do not depend
    // on the current directory. TESMAR_TEST_TO_SHIP must expand to a string literal, since it is
    // joined to its neighbours at compile time.
    std::string GetExeDirectory() override {
        return std::string(*Path_Dir(quill::HostExecutablePath())) + "\\" TESMAR_TEST_TO_SHIP "\\";
    }
};

// The headers are compiled on the first call, and the listing is then shared by the tests in this
// process.
const quill::Listing& Headers() {
    static const quill::Listing listing = [] {
        ShippedHost host;
        const std::optional<quill::Listing> compiled = quill::CompileToListing("#include <default.c>", "", host);
        // ASSERT_TRUE would not compile in a function that returns a value. If the compilation
        // fails, the compiler's output is reported once and an empty listing is returned, so the
        // layout tests then fail at their missing structure.
        EXPECT_TRUE(compiled) << host.output;
        return compiled.value_or(quill::Listing());
    }();
    return listing;
}

using Offsets = std::initializer_list<std::pair<const char*, size_t>>;

/// Members that follow a listed one in the same declaration need no row of their own.
void ExpectLayout(std::string_view name, size_t size, Offsets offsets) {
    SCOPED_TRACE(name);
    const auto structure = std::ranges::find(Headers().structures, name, &quill::Structure::name);
    // The assertion leaves this function before the end iterator could be dereferenced. The
    // calling test goes on, so Vectors still checks its other structures when one is missing.
    ASSERT_TRUE(structure != Headers().structures.end());
    // The size catches members added or dropped behind the last one listed, which no offset would
    // show.
    EXPECT_EQ(structure->size, size);
    for (const auto& [member, offset] : offsets) {
        // A missing member ends the check of this structure, because the next line dereferences
        // the result.
        ASSERT_TRUE(structure->Find(member)) << member;
        EXPECT_EQ(structure->Find(member)->offset, offset) << member;
    }
}

// A member of the same name in both, and one that the script calls otherwise. `Record` is the C++ type.
#define SAME(member) \
    { #member, offsetof(Record, member) }
// `member` may be a path or an array element, as in `ambient.blue` or `skill[19]`, since offsetof
// takes both. Each test must declare the alias `Record` before it uses either macro.
#define AS(script_name, member) \
    { #script_name, offsetof(Record, member) }

// Listing the first and the last component, together with the size, also fixes the one in between.
TEST(ScriptRecords, Vectors) {
    ExpectLayout("VECTOR", sizeof(VECTOR), {{"x", offsetof(VECTOR, x)}, {"z", offsetof(VECTOR, z)}});
    ExpectLayout("ANGLE", sizeof(ANGLE), {{"pan", offsetof(ANGLE, pan)}, {"roll", offsetof(ANGLE, roll)}});
    ExpectLayout("COLOR", sizeof(COLOR), {{"blue", offsetof(COLOR, blue)}, {"red", offsetof(COLOR, red)}});
}

TEST(ScriptRecords, String) {
    using Record = STRING;
    ExpectLayout("STRING", sizeof(Record),
                 {SAME(name), SAME(text), SAME(capacity), SAME(flags), SAME(line_count), SAME(cursor)});
}

TEST(ScriptRecords, Bitmap) {
    using Record = BMAP;
    ExpectLayout("BMAP", sizeof(Record),
                 {SAME(name), SAME(width), SAME(format), SAME(pixels), SAME(flags), SAME(texture), SAME(u1),
                  SAME(texture_width), SAME(texture_bytes_per_pixel), SAME(row_length), SAME(pitch), SAME(mip_levels),
                  SAME(texture_format), SAME(locked_bits)});
}

TEST(ScriptRecords, Font) {
    using Record = FONT;
    ExpectLayout("FONT", sizeof(Record), {SAME(name), SAME(char_width), SAME(char_count), SAME(glyphs), SAME(face)});
}

// Scripts count array elements from 1 and C++ from 0, so `skill20` is compared with skill[19].
// `skill` and `skill1` must share one offset, as the script can reach the same storage under both
// names.
TEST(ScriptRecords, Material) {
    using Record = MATERIAL;
    ExpectLayout("MATERIAL", sizeof(Record),
                 {AS(ambient_blue, ambient.blue), AS(diffuse_green, diffuse.green), AS(specular_red, specular.red),
                  AS(emissive_blue, emissive), AS(map_blue, map), SAME(alpha), SAME(power), SAME(albedo), SAME(scale1),
                  SAME(cycle), SAME(skill), AS(skill1, skill[0]), AS(skill20, skill[19]), SAME(matrix), SAME(flags),
                  AS(effect, effect_source), AS(skin1, skin[0]), AS(skin4, skin[3]), SAME(event)});
}

TEST(ScriptRecords, Sound) {
    using Record = SOUND;
    ExpectLayout("SOUND", sizeof(Record), {SAME(name), SAME(size), AS(engine_state, record)});
}

// Where the script has separate components and C++ has a nested structure, the first component is
// compared with the start of the structure: `x` with `pos`, `min_x` with `hull_min`. The pair
// `skill1` and `skill100` pins down both ends of the array.
TEST(ScriptRecords, Entity) {
    using Record = ENTITY;
    ExpectLayout("ENTITY", sizeof(Record),
                 {SAME(name),
                  AS(type, model_file),
                  AS(x, pos),
                  AS(pan, angle),
                  AS(scale_x, scale),
                  SAME(flags),
                  SAME(frame),
                  SAME(next_frame),
                  SAME(skin),
                  SAME(ambient),
                  SAME(albedo),
                  SAME(alpha),
                  SAME(lightrange),
                  AS(red, color.red),
                  SAME(emask),
                  SAME(eflags),
                  AS(min_x, hull_min),
                  AS(max_x, hull_max),
                  SAME(trigger_range),
                  SAME(push),
                  SAME(floor_dist),
                  SAME(smask),
                  SAME(owner),
                  SAME(skill),
                  AS(skill1, skill[0]),
                  AS(skill100, skill[99]),
                  SAME(pose),
                  SAME(material),
                  SAME(u),
                  SAME(group),
                  SAME(flags2),
                  SAME(attached_file),
                  SAME(event),
                  SAME(sound_handle),
                  SAME(layer),
                  SAME(string1),
                  SAME(string2),
                  SAME(radius),
                  SAME(path),
                  SAME(model),
                  AS(shadow, shadow_entity),
                  SAME(parent)});
}

// The two sides use `vertex` for different members: the script's `vertex` is the vertex number,
// and the C++ `vertex` is the script's `mesh_vertex`. SAME(vertex) would compile and compare the
// wrong pair.
TEST(ScriptRecords, VertexInfo) {
    using Record = VertexInfo;
    ExpectLayout("VertexInfo", sizeof(Record),
                 {AS(mesh_vertex, vertex), AS(x, position), AS(nx, normal), AS(vertex, vertex_number),
                  AS(part, chunk_number), AS(model, chunk)});
}

TEST(ScriptRecords, Hit) {
    using Record = HitInfo;
    ExpectLayout("HIT", sizeof(Record),
                 {AS(x, position), AS(nx, normal), SAME(u1), SAME(vertex), SAME(triangle), SAME(part), SAME(model),
                  AS(blue, color), SAME(flags), SAME(entity), SAME(material), SAME(skin), SAME(texture_name),
                  SAME(skin_number)});
}

// Names are matched in both directions with one set. It first collects what the engine binds, then
// loses each name that the headers declare; a failed erase is a declaration without a binding, and
// what remains is a binding without a declaration.
TEST(ScriptVariables, AreThoseThatTheEngineBinds) {
    std::set<std::string> bound;
    // The span stops after as many records as engine.variables has entries; records beyond that
    // are not expected in the headers.
    for (const EngVar& variable : EngVar_Records().first(std::size(engine.variables))) {
        // Names that start with '+' are left out. The others are put in lower case, because the
        // set compares exact text and the declared names are looked up unchanged.
        if (variable.name[0] != '+') bound.insert(Str_Lower(variable.name));
    }
    // The callback receives an address as well, but only the name matters here.
    Quill_RegisterInputVariables([&](const char* name, void*) { bound.insert(name); });
    for (const NamedPointer& pointer : EngineBlock_Pointers()) bound.insert(pointer.name);

    for (const quill::Symbol& symbol : Headers().symbols) {
        // Functions and symbols without global storage need no binding by the engine.
        if (symbol.storage != quill::Storage::Global || symbol.IsFunction()) continue;
        // erase returns the number of names removed, so a name declared twice would fail at its
        // second appearance too.
        EXPECT_TRUE(bound.erase(symbol.name)) << symbol.name << " is declared, but never bound";
    }
    // Comparing with an empty set, instead of calling empty(), makes a failure print the names
    // left over.
    EXPECT_EQ(bound, std::set<std::string>()) << "these are not declared";
}

}  // namespace
}  // namespace tesmar
