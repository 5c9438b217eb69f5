// What the back end makes of a listing: the layout, the initial data, the tables, and its refusals.
#include <bit>

#include "build.h"
#include "quill/back/module/metadata.h"
#include "quill/listing/listing_text.h"

namespace tesmar::quill {
namespace {

TEST(Linker, DataLiesInNameOrderBehindTheFunctionSlots) {
    Bytes bytes = ImageOf(ListingOf(R"(
        typedef struct { char c; long l; short s; } PACKED;
        double c; void zed() {} char b; PACKED d; long a; void bb(); void alpha() {} long e;)"));
    const ModuleImage image = ModuleImage::Open(bytes).value();

    EXPECT_EQ(OffsetOf(image.functions(), "alpha"), 0u);
    EXPECT_EQ(OffsetOf(image.functions(), "zed"), 4u);
    EXPECT_EQ(OffsetOf(image.variables(), "a"), 8u);
    EXPECT_EQ(OffsetOf(image.variables(), "b"), 12u);
    EXPECT_EQ(OffsetOf(image.imports(), "bb;"), 16u);
    EXPECT_EQ(OffsetOf(image.variables(), "c"), 20u);
    EXPECT_EQ(OffsetOf(image.variables(), "d"), 28u);
    EXPECT_EQ(OffsetOf(image.variables(), "e"), 36u);
}

TEST(Linker, CodeHasPagesOfItsOwnAndTheJumpPrefersWinMain) {
    Bytes bytes = ImageOf(ListingOf("char big[5000]; void WinMain() {} void main() {}"));
    const ModuleImage image = ModuleImage::Open(bytes).value();
    const SectionTable& sections = image.sections();

    EXPECT_EQ(sections.data.offset, 69u);
    EXPECT_EQ(sections.code.offset, 8192u);
    EXPECT_EQ(sections.code.size, 4096u);
    EXPECT_EQ(bytes.size() % 1024, 0u);
    EXPECT_EQ(bytes[0], 0xE9);
    EXPECT_EQ(5 + ByteReader(bytes).At(1).U32(), 8192 + image.Word(OffsetOf(image.functions(), "WinMain")));
}

TEST(Linker, FramesMayBeLargerThan64K) {
    Bytes bytes = ImageOf(ListingOf("void f(char x, double y) { char big[70000]; big[0] = x; }"));
    const FunctionInfo info = ModuleImage::Open(bytes).value().function_info().at(0);
    EXPECT_EQ(info.argument_bytes, 12u);
    EXPECT_GE(info.frame_bytes, 70012u);
    EXPECT_LT(info.frame_bytes, 70100u);
}

TEST(Linker, InitialValuesTakeTheTypeOfTheirPlace) {
    const struct {
        const char* record;
        uint32_t first_word;
    } cases[] = {
        {"FIXED;2.5", 2560},
        {"FIXED;-0.0009", 0},
        {"FIXED;SIZEOF:DOUBLE", 8192},
        {"SHORT;70000", 4464},
        {"LONG;0X10", 16},
        {"LONG;1e3", 1000},
        {"FLOAT;0xfffffffb", std::bit_cast<uint32_t>(-5.0f)},
        {"DOUBLE;0.1", static_cast<uint32_t>(std::bit_cast<uint64_t>(0.1))},
        {"FLOAT;0.1", std::bit_cast<uint32_t>(0.1f)},
        {"FIXED;0.1", 102},
        {"LONG;OFFSET:STRUCT@0:l", 1},
        {"STRUCT@0;l:0x030201|c:9", 0x03020109},
        {"ARRAY(CHAR);\"a\\sb\\n\";4", 0x0A623B61},
        {"ARRAY(CHAR);\"abcd\";2", 0x6261},
        {"ARRAY(SHORT);1,2;1", 1},
    };
    for (const auto& test : cases) {
        const std::string text =
            std::string("#SYMBOLTABLE_BEGIN#\n##Structures\nSTRUCT@0:c;CHAR|l;LONG\n##Global\nx;") + test.record +
            "\n#SYMBOLTABLE_END#\n#CODE_BEGIN#\n#CODE_END#\n";
        Bytes bytes = ImageOf(ParseListing(text).value());
        EXPECT_EQ(ModuleImage::Open(bytes).value().Word(0), test.first_word) << test.record;
    }
}

TEST(Linker, BindingFillsImportsAndAddresses) {
    ApiDef api_def;
    api_def.AddLine("Tick;old");
    api_def.AddLine("no separator");
    api_def.AddLine("Tick;k.dll!Get;Tick\n");
    Bytes bytes = ImageOf(ListingOf(R"(
        typedef struct { void* own; void* imported; } PAIR;
        long Tick(); void f() {} long x; long* p = &x;
        PAIR* pair = { imported = Tick; own = f; })"),
                          {}, api_def);
    const ModuleImage image = ModuleImage::Open(bytes).value();
    const uint32_t f_offset = image.Word(OffsetOf(image.functions(), "f"));

    constexpr uint32_t kBase = 0x10000, kData = kBase + 69;
    Linker_BindModule(image, kBase, [](const std::string& name, const std::string& library_export) {
        return name == "Tick" && library_export == "k.dll!Get;Tick" ? 77 : 0;
    });
    const uint32_t f = image.Word(OffsetOf(image.functions(), "f"));
    const uint32_t pair = image.Word(OffsetOf(image.variables(), "pair")) - kData;
    EXPECT_EQ(f, kBase + image.sections().code.offset + f_offset);
    EXPECT_EQ(image.Word(OffsetOf(image.variables(), "p")), kData + OffsetOf(image.variables(), "x"));
    EXPECT_EQ(image.Word(pair), f);
    EXPECT_EQ(image.Word(pair + 4), 77u);
}

TEST(Linker, FormsWithoutMachineCodeFailTheBuild) {
    const struct {
        const char* statement;
        const char* message;
    } cases[] = {
        {"if (s) i = 1;", "Syntax error:Can't go to FALSEGOTO:STRUCT@0::."},
        {"f = f % f;", "Syntax error:Can't convert MOD:FLOAT:FLOAT:FLOAT."},
        {"i = p > 0;", "Syntax error:Can't convert P_GT:POINTER:LONG:LONG."},
        {"any(1, s);", "Syntax error:can not push STRUCT@0"},
    };
    for (const auto& test : cases) {
        const std::string source =
            "typedef struct { long m; } S; S s; float f; long i; long* p; void any(long a, ...);\n"
            "void main() {\n" +
            std::string(test.statement) + "\n}";
        const std::variant<Bytes, BuildError> built = Linker_BuildImage(ListingOf(source), {}, {});
        ASSERT_TRUE(std::holds_alternative<BuildError>(built)) << test.statement;
        EXPECT_EQ(std::get<BuildError>(built).message, test.message);
        EXPECT_EQ(std::get<BuildError>(built).position.line, 3);
    }
}

TEST(Linker, AnyDamageIsNoticed) {
    const Bytes sound = ImageOf(ListingOf("long x = 5; void main() { x++; }"));
    const Section xml = ByteReader(sound).At(kEntryJumpSize).Read<SectionTable>().xml;
    const uint32_t end = xml.offset + xml.size - 1;
    for (uint32_t at = 0; at < end; at += at < kImageHeaderSize ? 1 : 61) {
        Bytes damaged = sound;
        damaged[at] ^= 0x10;
        EXPECT_FALSE(ModuleImage::Open(damaged)) << at;
    }
    Bytes cut(sound.begin(), sound.begin() + end);
    EXPECT_FALSE(ModuleImage::Open(cut));
}

TEST(Linker, MetadataComesBackFromTheXml) {
    Bytes bytes = ImageOf(ListingOf(R"(
        typedef struct ENTITY { char tag; short id; long hp; } ENTITY;
        typedef struct PANEL { long x; } PANEL;
        ENTITY* hero = { id = 3; }
        PANEL* a_panel = { text = "<&>"; }
        short last[3];)"));
    XmlDoc xml;
    ASSERT_TRUE(xml.Load(ModuleImage::Open(bytes).value().Xml())) << xml.error();
    const ModuleMetadata metadata = ModuleMetadata::ReadXml(xml.Root());

    ASSERT_EQ(metadata.objects.size(), 2u);
    EXPECT_EQ(metadata.objects[0].source, "{ text = \"<&>\"; }");
    EXPECT_EQ(metadata.objects[0].location.place, " 'MAIN' line 5: ");
    EXPECT_EQ(metadata.objects[1].mask, "0110000");
    EXPECT_EQ(metadata.objects[1].slot, metadata.variables.at("hero").offset);
    EXPECT_EQ(metadata.variables.at("last").size, 6u);

    const StructInfo& entity = metadata.structures.at(metadata.variables.at("hero").type.structure());
    EXPECT_EQ(entity.name, "ENTITY");
    EXPECT_EQ(entity.members.at("hp").offset, 3u);
    // Without code there is nowhere to resume, which is not the same as a module that does not say.
    EXPECT_EQ(metadata.resume_points, std::vector<uint32_t>());
    XmlDoc older;
    ASSERT_TRUE(older.Load("<Root><VarInfo_Map></VarInfo_Map></Root>"));
    EXPECT_FALSE(ModuleMetadata::ReadXml(older.Root()).resume_points);
}

TEST(ListingText, ReadsBackAsTheSameProgram) {
    const Listing listing = ListingOf(R"(
        typedef struct { char name[4]; long* p; long __stdcall method(long a); } S;
        long table[3] = {1, -2, 3}; float half = 0.5; char* text = "a;b,c|\"d\"\n";
        long print(char* format, ...);
        long twice(long x) { static long calls; calls++; return 2 * x; }
        void main() { S* s; long i; for (i = 0; i < 3; i++) print("%d", twice(table[i]) + s->method(i)); })");
    const std::string text = PrintListing(listing);
    EXPECT_NE(text.find("\r\ntable;ARRAY(LONG);1,-2,3;3\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nprint;LONG;;Function,cdecl,LONG,POINTER(CHAR),...\r\n"), std::string::npos);

    Bytes direct = ImageOf(listing), through_text = ImageOf(ParseListing(text).value());
    const ModuleImage a = ModuleImage::Open(direct).value(), b = ModuleImage::Open(through_text).value();
    EXPECT_EQ(AsText(a.Data()), AsText(b.Data()));
    ASSERT_EQ(b.function_info().size(), 2u);
    EXPECT_EQ(a.function_info()[0].code_length, b.function_info()[0].code_length);
    EXPECT_EQ(a.function_info()[0].frame_bytes, b.function_info()[0].frame_bytes);
}

}  // namespace
}  // namespace tesmar::quill
