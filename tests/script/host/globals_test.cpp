// Which globals of a Quill program are saved, and which bytes of them a peer may write.
#include "script/host/globals.h"

#include "core/files/save_buffer.h"
#include "core/objects/engine_block.h"
#include "quill/load/running_program.h"
#include "script/host/loaded_program.h"

namespace tesmar {
namespace {

class QuillGlobals : public testing::Test {
protected:
    void SetUp() override {
        quill::RunningProgram source;
        ASSERT_TRUE(source.Load(R"(
            char flag = 1; long level_i = 2; long* pointer; long* pointers[2];
            long score_n = 3; long score_ni = 4; long imported(); short zone[3] = {5, 6, 7};
            void main() { static long hidden = 8; })"));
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

}  // namespace
}  // namespace tesmar
