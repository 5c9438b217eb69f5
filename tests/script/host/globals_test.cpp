// Which globals of a Quill program are saved, and which bytes of them a peer may write.
#include "script/host/globals.h"

#include <algorithm>
#include <cstring>

#include "core/files/save_buffer.h"
#include "core/objects/engine_block.h"
#include "quill/back/module/image.h"
#include "quill/load/running_program.h"
#include "script/host/loaded_program.h"

namespace tesmar {
namespace {

class QuillGlobals : public testing::Test {
protected:
    void SetUp() override {
        Use(R"(
            char flag = 1; long level_i = 2; long* pointer; long* pointers[2];
            long score_n = 3; long score_ni = 4; long imported(); short zone[3] = {5, 6, 7};
            void main() { static long hidden = 8; })");
    }

    /// Runs this program in place of the last; its first global must be `flag`.
    void Use(const char* text) {
        quill::RunningProgram source;
        ASSERT_TRUE(source.Load(text));
        Run(source);
    }

    /// The same for a module that says what a compiler wrote before members that hold a function were marked.
    void UseWrittenBeforeMarks(const char* text) {
        quill::RunningProgram source;
        const std::optional<quill::Listing> listing = source.compiler.CompileSource(text);
        ASSERT_TRUE(listing);
        std::optional<Bytes> image = source.compiler.BuildModule(*listing, {});
        ASSERT_TRUE(image);
        const std::string_view xml = quill::ModuleImage::Open(*image)->Xml();
        const auto seal = static_cast<size_t>(xml.data() - reinterpret_cast<const char*>(image->data())) + xml.size() -
                          quill::kImageSealSize;
        // Numbers in the metadata have eight digits, so a mark can be cleared in place; then the image is sealed anew.
        for (std::string_view mark : {"<CallMarks>00000001<", "<Call>00000001<"}) {
            for (auto at = image->begin();
                 (at = std::search(at, image->end(), mark.begin(), mark.end())) != image->end();) {
                at[static_cast<ptrdiff_t>(mark.size()) - 2] = '0';
            }
        }
        const std::string sealed = quill::ImageSeal(ByteSpan(*image).first(seal));
        std::copy(sealed.begin(), sealed.end(), image->begin() + static_cast<ptrdiff_t>(seal));
        source.module = quill::Module::Load(*image);
        ASSERT_TRUE(source.module);
        source.compiler.Bind(*source.module);
        ASSERT_FALSE(source.module->MarksCalls());
        Run(source);
    }

    void Run(quill::RunningProgram& source) {
        program.reset();
        program.emplace(std::move(source.module), "", "");
        engine.pVars = Address("flag");
    }

    uint8_t* Address(const char* name) { return program->module().SymbolAddress(name)->address; }
    void* Shared(const char* name, int offset, uint32_t size) {
        return Quill_SharedRange(Address(name) + offset - Address("flag"), size);
    }

    static Bytes Saved(GlobalsSelection selection) {
        SaveBuf_Alloc();
        Quill_SaveGlobals(selection);
        EXPECT_EQ(Quill_GlobalsSize(selection), SaveBuf_Writer().Size());
        return SaveBuf_Writer().Data();
    }

    std::optional<LoadedProgram> program;
};

TEST_F(QuillGlobals, NamesSayWhereAGlobalIsSaved) {
    EXPECT_EQ(Saved(GlobalsSelection::kInfo), (Bytes{2, 0, 0, 0}));
    EXPECT_EQ(Saved(GlobalsSelection::kGameState), (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 6, 0, 7, 0}));

    Address("zone")[4] = 9;
    SaveBuf_Rewind();
    Quill_LoadGlobals(GlobalsSelection::kGameState);
    EXPECT_EQ(Address("zone")[4], 7);
}

TEST_F(QuillGlobals, APeerWritesOnlyInsideOnePlainVariable) {
    EXPECT_EQ(Quill_VarSize(Address("zone")), 6u);
    EXPECT_EQ(Shared("zone", 0, 6), Address("zone"));
    EXPECT_EQ(Shared("zone", 4, 2), Address("zone") + 4);

    EXPECT_FALSE(Shared("zone", 4, 3));
    EXPECT_FALSE(Shared("score_n", 0, 8));
    EXPECT_FALSE(Shared("flag", 0, 0xFFFFFFFF));
    EXPECT_FALSE(Shared("flag", 1 << 20, 1));
    for (const char* name : {"pointer", "pointers", "imported", "main"}) EXPECT_FALSE(Shared(name, 0, 4)) << name;
}

TEST_F(QuillGlobals, APeerLeavesThePointersOfAStructureAsTheyAre) {
    Use(R"(
        char flag; typedef struct { long count; char* name; } TAG; typedef struct { short mark; TAG tag; } LABEL;
        LABEL labels[2]; char tail;)");
    // Each LABEL is a short, a long and a pointer: ten bytes, the pointer in the last four.
    uint8_t* const labels = Address("labels");
    ASSERT_EQ(Quill_VarSize(labels), 20u);
    std::memset(labels, 0x11, 20);
    const Bytes ones(20, 0xFF);
    const auto offset = static_cast<uint32_t>(labels - Address("flag"));
    EXPECT_EQ(Quill_WriteShared(offset, ones), labels);
    const Bytes written(labels, labels + 20);
    Bytes expected(20, 0xFF);
    for (size_t pointer : {6, 16}) std::fill_n(expected.begin() + pointer, 4, 0x11);
    EXPECT_EQ(written, expected);

    // A write that begins inside a pointer keeps that pointer's remaining bytes; nothing goes past the variable.
    std::memset(labels, 0x11, 20);
    EXPECT_EQ(Quill_WriteShared(offset + 8, Bytes(4, 0xFF)), labels + 8);
    expected.assign(20, 0x11);
    expected[10] = expected[11] = 0xFF;
    EXPECT_EQ(Bytes(labels, labels + 20), expected);
    Address("tail")[0] = 3;
    EXPECT_FALSE(Quill_WriteShared(offset + 19, Bytes(2, 0xFF)));
    EXPECT_EQ(Address("tail")[0], 3);
    EXPECT_EQ(labels[19], 0x11);
}

TEST_F(QuillGlobals, APeerLeavesTheFunctionsOfAStructureAsTheyAre) {
    // A member that holds a function is a long to the program, yet a peer must not choose what it calls.
    Use(R"(char flag; typedef struct { long count; void act(long); } HOOK; HOOK hooks[2];)");
    uint8_t* const hooks = Address("hooks");
    ASSERT_EQ(Quill_VarSize(hooks), 16u);
    std::memset(hooks, 0x11, 16);
    EXPECT_EQ(Quill_WriteShared(static_cast<uint32_t>(hooks - Address("flag")), Bytes(16, 0xFF)), hooks);
    Bytes expected(16, 0xFF);
    for (size_t function : {4, 12}) std::fill_n(expected.begin() + function, 4, 0x11);
    EXPECT_EQ(Bytes(hooks, hooks + 16), expected);
}

TEST_F(QuillGlobals, AModuleFromBeforeTheMarksKeepsEveryLongOfItsStructures) {
    // Any long member of such a module may hold a function; the other members are a peer's to write.
    constexpr const char* kHooks =
        R"(char flag; typedef struct { fixed speed; long count; void act(long); } HOOK; HOOK hooks[2];)";
    for (bool marked : {true, false}) {
        marked ? Use(kHooks) : UseWrittenBeforeMarks(kHooks);
        uint8_t* const hooks = Address("hooks");
        ASSERT_EQ(Quill_VarSize(hooks), 24u);
        std::memset(hooks, 0x11, 24);
        EXPECT_EQ(Quill_WriteShared(static_cast<uint32_t>(hooks - Address("flag")), Bytes(24, 0xFF)), hooks);
        Bytes expected(24, 0xFF);
        for (size_t hook : {0, 12}) {
            if (!marked) std::fill_n(expected.begin() + hook + 4, 4, 0x11);
            std::fill_n(expected.begin() + hook + 8, 4, 0x11);
        }
        EXPECT_EQ(Bytes(hooks, hooks + 24), expected) << (marked ? "marked" : "written before the marks");
    }
}

}  // namespace
}  // namespace tesmar
