// Levels and saved games that are cut, forged or missing end in their numbered errors, and damaged tasks never run; and
// the frame that the sections of a good saved game share.
#include <gtest/gtest.h>

#include "base/lzss.h"
#include "base/text.h"
#include "generated/constants/save_sections.h"
#include "scripts/harness/script_test.h"
#include "support/level_builder.h"

namespace tesmar {
namespace {

constexpr char kLoadLevel[] = R"(function main() { level_load("bad.wmb"); diag("survived"); sys_exit(NULL); })";

void ExpectAbort(const Bytes& level, const std::string& message) {
    ScriptTest test("main.wdl", kLoadLevel);
    test.folder.Write("bad.wmb", level);
    test.With("box ok " + message).With("status 1").With("no-log survived").Run();
}

TEST(BadLevel, AbortsWithItsError) {
    Bytes level = LevelBuilder::TwoRooms().Build();
    ExpectAbort({level.begin(), level.begin() + level.size() / 2}, "E1101: BAD.WMB: Bad WMB format");
    level[3] = '8';
    ExpectAbort(level, "E1107: BAD.WMB: Unsupported WMB version");
    ScriptTest("main.wdl", kLoadLevel)
        .With("box ok W1301")
        .With("box ok E1100: bad.wmb: Can't open level")
        .With("status 1")
        .Run();
}

TEST(BadLevel, LoadsWithoutWhatItLacks) {
    LevelBuilder level;
    level.AddEntity({.name = "lost",
                     .file = "..\\elsewhere\\lost.mdl",
                     .action = "wander",
                     .path = 3,
                     .parent = 99,
                     .string1 = "ab\t\x02",
                     .string2 = "Ndef"});
    ScriptTest test("main.wdl", R"(
        //@ box ok W1301
        //@ box ok W1320: wander: Action not found
        include <expect.wdl>;
        function main() {
            expect(level_load("bad.wmb"), 1);
            you = ent_for_name("lost");
            expect_true(you.parent == NULL);
            expect(str_len(you.string1), 3);  // Not mistaken for a STRING.
            expect_true(you.string2 == NULL);  // A text that the level leaves unset.
            sys_exit(NULL);
        })");
    test.folder.Write("bad.wmb", level.Build());
    test.Run();
}

Bytes Unpack(const std::string& file) {
    ByteReader in(AsBytes(file));
    in.U32BigEndian();
    const uint32_t raw_size = in.U32BigEndian();
    return Lzss_DecodeExact(in.Rest(), raw_size).value();
}

Bytes Pack(const Bytes& raw) {
    const Bytes packed = Lzss_Encode(raw);
    ByteWriter out;
    out.U32BigEndian(packed.size());
    out.U32BigEndian(raw.size());
    out.Append(packed);
    return out.Release();
}

// The first run saves. The second tries the files bad0.SAV and onward, each of which must leave the game as it is.
constexpr char kSaveThenLoad[] = R"(
    //@ fixture yard.wmb
    //@ fixture door.wmb
    //@ fixture cube.mdl
    //@ again
    //@ log all refused
    var score;
    var slot;
    string greeting = "hello";
    action guard { wait(1); }
    function main() {
        level_load("yard.wmb");
        you = ent_for_name("guard");
        if (file_open_read("bad0.SAV") == 0) {
            str_cpy(greeting, "saved");
            game_save("good.SAV", -1, sv_level + sv_vars + sv_strings);
        } else {
            score = 1;
            you.skill1 = 99;
            while (slot < SLOTS && game_load("bad", slot) == 0 && score == 1 && you.skill1 == 99) { slot += 1; }
            if (slot == SLOTS) { diag("all refused"); }
        }
        sys_exit(NULL);
    })";

TEST(BadSavedGame, IsRefusedBeforeAnythingChanges) {
    constexpr size_t kLevelName = 12, kEntity = kLevelName + 32, kModelName = kEntity + 4 + 564,
                     kLinks = kModelName + 32;
    constexpr size_t kVariables = kLinks + 32 + 8;
    const struct {
        size_t offset;
        uint32_t value;
    } forgeries[] = {
        {0, 1},                     // Another script's.
        {kLevelName, 0x78787878},   // A level that is not there.
        {kEntity, 0x0400FFFF},      // A slot beyond the pool.
        {kEntity, 0x15000001},      // No entity's handle.
        {kLinks, 0x06007777},       // No function.
        {kLinks + 12, 0x7FFFFFF0},  // A text outside the level.
        {kLinks + 20, 2},           // No path.
        {kVariables - 4, 0},        // No marker.
        {kVariables, 0x7FFFFFFF},   // More variables than the file has.
        {kVariables + 4, 77},       // A variable of another size.
    };
    constexpr size_t kSlots = std::size(forgeries) + 3;
    std::string script = kSaveThenLoad;
    script.insert(script.find("var score"), Str_Format("define SLOTS, %zu; ", kSlots));

    ScriptTest test("main.wdl", script);
    test.Start();
    test.Finish();
    const std::string good = test.folder.Read("good.SAV").value();
    const Bytes raw = Unpack(good);

    std::vector<Bytes> files = {Bytes(good.begin(), good.end() - 20), Pack({raw.begin(), raw.end() - 8})};
    Bytes endless_name = raw;
    std::fill_n(endless_name.begin() + kModelName, 32, 'x');
    files.push_back(Pack(endless_name));
    for (const auto& forgery : forgeries) {
        Bytes forged = raw;
        std::memcpy(&forged.at(forgery.offset), &forgery.value, sizeof forgery.value);
        files.push_back(Pack(forged));
    }
    for (size_t slot = 0; slot < kSlots; ++slot) {
        test.folder.Write(Str_Format("bad%zu.SAV", slot), files[slot]);
        test.With(Str_Format("box ok bad%zu.SAV", slot));
    }
    test.Run();
}

// The first run saves the level alone and then the level with the tasks, in one frame, so that the two files differ by
// the task section and its marker. The second run loads every damaged file in turn, each over the tasks of the
// undamaged one, and lets its tasks run.
constexpr char kWaitingTasks[] = R"(
    //@ fixture room.wmb
    //@ fixture cube.mdl
    #include "expect.h"

    var score = 0;
    var steps = 0;
    var slot_n = 0;
    var refused_n = 0;

    void ticker() { var t = 0; while (1) { t += 1; score = t; wait(2); } }

    void walker() { while (1) { my.skill1 += 1; steps = my.skill1; wait(1); } }

    // Files 0.SAV and on, until one is missing.
    void main() {
        level_load("room.wmb");
        wait(1);
        if (file_load("first_run.txt", NULL, NULL) != NULL) {
            ent_create("cube.mdl", NULL, walker);
            ticker();
            wait(3);
            game_save("level", 1, SV_LEVEL);
            game_save("tasks", 1, SV_LEVEL + SV_FUNCTIONS);
            diag("\nsaved");
            sys_exit(NULL);
            return;
        }
        // One refusal is shown; the others are only logged.
        expect(game_load("broken", -1), 0);
        warn_level = 0;
        STRING* name = str_create("");
        while (1) {
            str_for_num(name, slot_n);
            str_cat(name, ".SAV");
            var file = file_open_read(name);
            if (!file) break;
            file_close(file);
            // Each damaged file meets the tasks of the undamaged one, running.
            expect(game_load("good.SAV", -1), 1);
            wait(2);
            var counted = score, stepped = steps;
            if (game_load(name, -1) == 0) {
                refused_n += 1;
                // A refused load leaves those tasks as they were, and they go on.
                expect(proc_status(ticker), 1);
                expect(proc_status(walker), 1);
                wait(3);
                expect_true(score > counted);
                expect_true(steps > stepped);
            }
            wait(3);
            slot_n += 1;
        }
        // The undamaged file is the last, and its tasks go on counting.
        expect_true(score > 0);
        var before = steps;
        wait(2);
        expect_true(steps > before);
        expect_true(refused_n > 0);
        diag("\nswept");
        diag_var("%.0f refused", refused_n);
        sys_exit(NULL);
    }
)";

// Saved tasks are input from a file: each damage to the task section is refused with nothing changed, or loads tasks
// that go on where their functions can have stopped, with the entities that the load restored.
TEST(BadSavedGame, TasksMovedByOneByteLoadSafelyOrNotAtAll) {
    constexpr size_t kMarker = 4;
    ScriptTest saving("main.c", kWaitingTasks);
    saving.With("write first_run.txt yes").With("log saved").PlaysOneRole().Run();
    const Bytes level = Unpack(saving.folder.Read("level1.SAV").value());
    const Bytes good = Unpack(saving.folder.Read("tasks1.SAV").value());
    ASSERT_GT(good.size(), level.size() + kMarker);
    // The mode word is the only difference before the task section.
    const size_t start = level.size(), end = good.size() - kMarker;

    std::vector<Bytes> files;
    for (size_t at = start; at < end; ++at) {
        for (int step : {-1, 1}) {
            Bytes damaged = good;
            damaged[at] = static_cast<uint8_t>(damaged[at] + step);
            files.push_back(Pack(damaged));
        }
    }
    files.push_back(Pack(good));
    ScriptTest loading("main.c", kWaitingTasks);
    loading.folder.Write("good.SAV", files.back());
    for (size_t slot = 0; slot < files.size(); ++slot) loading.folder.Write(Str_Format("%zu.SAV", slot), files[slot]);
    loading.folder.Write("broken", "not a saved game");
    loading.With("box ok W1508").With("log swept").PlaysOneRole().Run();
}

TEST(SavedGame, ClosesTheViewsAndTheirLayerEntitiesWithOneMarker) {
    ScriptTest test("main.wdl", R"(
        entity aside { type = "cube.mdl"; layer = 3; flags = visible; }
        function main() { game_save("views.SAV", -1, sv_views); sys_exit(NULL); })");
    test.With("fixture cube.mdl").Run();
    const Bytes raw = Unpack(test.folder.Read("views.SAV").value());
    ASSERT_GE(raw.size(), 16u);
    ByteReader words(raw);
    EXPECT_EQ(words.At(4).U32(), uint32_t{SV_VIEWS});
    size_t markers = 0;
    for (size_t offset = 12; offset + 4 <= raw.size(); offset += 4) markers += words.At(offset).U32() == 9765;
    EXPECT_EQ(markers, 1u);
    EXPECT_EQ(words.At(raw.size() - 4).U32(), 9765u);
}

}  // namespace
}  // namespace tesmar
