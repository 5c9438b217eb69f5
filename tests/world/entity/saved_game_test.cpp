// The readers of a saved game work on the running engine, so they are fuzzed here and not among the portable fuzzers:
// a good game is damaged at random, loaded, and run for a frame. A crash or a hang is the finding.
#include <random>

#include "core/files/save_buffer.h"
#include "core/objects/strings.h"
#include "core/objects/variables.h"
#include "support/level_builder.h"
#include "world/entity/appearance.h"
#include "world/entity/entity_pool.h"
#include "world/model/model_test.h"
#include "world/path/path.h"
#include "world/save/level_sections.h"
#include "world/save/variable_sections.h"

namespace tesmar {
namespace {

class SavedGameTest : public ModelTest {
protected:
    Bytes Save() const {
        SaveBuf_Alloc();
        for (const SaveSection& section : sections_) section.save();
        return SaveBuf_Writer().Release();
    }

    bool Load(const Bytes& game) const {
        SaveBuf_Alloc();
        SaveBuf_Writer().Append(game);
        SaveBuf_Rewind();
        return std::ranges::all_of(sections_,
                                   [](const SaveSection& section) { return section.load() && SaveBuf_Ok(); });
    }

    const std::vector<SaveSection> sections_ = {Save_LevelSection(),  Save_VariableSection(), Save_InfoSection(),
                                                Save_StringSection(), Save_BitmapSection(),   Save_PathSection()};
};

TEST_F(SavedGameTest, SurvivesRandomDamage) {
    LevelBuilder level = LevelBuilder::TwoRooms();
    level.AddEntity({.name = "crate", .file = "cube.mdl", .path = 1, .string1 = "text"});
    AddFile("cube.mdl", ModelBuilder::Cube().Build());
    AddFile("rooms.wmb", level.Build());
    ev::max_entities = Var_FromInt(20);
    ASSERT_TRUE(Level_Load("rooms.wmb"));
    ENTITY* crate = Ent_ForName("crate");
    crate->emask = EntEvent::DYNAMIC;
    ENTITY& follower = Create("cube.mdl");
    follower.parent = crate;
    Ent_Morph(follower, "cube.mdl", MorphMode::kSkin);
    Path_MarkChanged();
    Var_Define("level", 3, VarClass::kInfo);
    Str_MarkChanged(Str_New("saved", "greeting"));
    BMAP* picture = Bmap_CreateBlank(4, 4, 2);
    picture->pixels = static_cast<uint8_t*>(Mem_AllocZero(32, "FMP"));
    picture->pixels[31] = 7;
    picture->flags |= kBmapCaptured;
    const Bytes good = Save();

    std::mt19937 random(1);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes game = good;
        for (int i = 0; i <= round % 4; ++i) game[random() % game.size()] = round % 2 ? random() : 0xFF;
        refused += !Load(game);
        World_UpdateEntities();
        TakeErrors();
    }
    EXPECT_GT(refused, 100);

    ASSERT_TRUE(Level_Load(""));
    picture->pixels[31] = 0;
    ASSERT_TRUE(Load(good));
    EXPECT_EQ(Ent_Next(nullptr)->parent, Ent_ForName("crate"));
    EXPECT_STREQ(Ent_Next(nullptr)->attached_file, "CUBE.MDL");
    EXPECT_EQ(picture->pixels[31], 7);
}

}  // namespace
}  // namespace tesmar
