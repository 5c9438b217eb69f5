// Names, object lists, strings and variables.
#include "core/objects/engine_block.h"
#include "core/objects/hit_info.h"
#include "core/objects/names.h"
#include "core/objects/strings.h"
#include "core/objects/variables.h"
#include "core_fixture.h"

namespace tesmar {
namespace {

class Objects : public CoreTest {
protected:
    // With `memory` the object is built in the caller's storage; without it the object comes from
    // the heap. A name already held by a heap object of this kind returns that object.
    ObjectHeader* Create(const char* name = nullptr, void* memory = nullptr) {
        return Obj_Create(name, ObjectKind::kBmap, list, memory);
    }

    // The digits are joined in list order without separators, so a result such as "31" is readable
    // only while the indices stay below 10.
    std::string Indices() const {
        std::string indices;
        for (ObjectHeader* object : list) indices += std::to_string(Obj_IndexOf(object));
        return indices;
    }

    ObjectList<ObjectHeader> list;
};

using Strings = CoreTest;
using Variables = CoreTest;

TEST_F(Objects, ANameStandsForOneObjectOfOneKind) {
    ObjectHeader* object = Create("Player");
    EXPECT_EQ(Create("PLAYER"), object);
    EXPECT_EQ(Obj_FindByName("player", ObjectKind::kBmap), object);
    // A name is unique across kinds, not within one. The message gives the kind asked for first,
    // then the kind that holds the name.
    EXPECT_FALSE(Obj_Create("player", ObjectKind::kFont, list));
    EXPECT_TRUE(Reported("Double definition player FONT BMAP"));
    EXPECT_FALSE(Obj_FindByName("player", ObjectKind::kPanel));
    EXPECT_TRUE(Reported("Wrong typ player PANEL BMAP"));

    // Removing the object frees its memory and its registry entry together, which is why the block
    // count returns to zero.
    list.Remove(object);
    EXPECT_FALSE(Obj_FindByName("player", ObjectKind::kBmap, true));
    EXPECT_TRUE(Reported("Bitmap unknown player"));
    EXPECT_EQ(Mem_BlockCount(), 0u);
}

TEST_F(Objects, NamesFollowTheRulesEvenWhileErrorsAreSilenced) {
    // Silencing the display must not switch off the checks: the names are still refused and the
    // reports still recorded.
    script_errors.display = false;
    EXPECT_FALSE(Create("a-b"));
    EXPECT_TRUE(Reported("WDL syntax error - a-b invalid character  -"));
    // 63 characters is the longest name accepted, and 64 is refused.
    EXPECT_TRUE(Create(std::string(63, 'x').c_str()));
    EXPECT_FALSE(Create(std::string(64, 'x').c_str()));
    EXPECT_TRUE(Reported("String length"));
    // "@1" is exempt from the rule that a repeated name returns the existing object: two calls
    // give two objects.
    EXPECT_NE(Create("@1"), Create("@1"));
}

// Thousands of names collide in the table: removing some, by name or by kind, must leave every other one reachable.
TEST_F(Objects, NamesStayFoundWhileOthersComeAndGo) {
    constexpr int kNames = 3000;
    const auto name = [](int i) { return "n" + std::to_string(i); };
    const auto kind = [](int i) { return i % 2 ? ObjectKind::kFont : ObjectKind::kPanel; };
    // The registry stores the object pointer without needing a real object here, so the fixture's
    // own address serves for all names.
    for (int i = 0; i < kNames; ++i) ASSERT_TRUE(ObjName_Add(name(i), kind(i), this).is_new);
    for (int i = 0; i < kNames; i += 3) ASSERT_TRUE(ObjName_Remove(name(i)));
    for (int i = 0; i < kNames; ++i) ASSERT_EQ(ObjName_Peek(name(i)) != nullptr, i % 3 != 0) << name(i);

    // This drops the fonts, which have the odd numbers, and keeps the panels. Of the 3000 names,
    // the 1000 that are even and not multiples of three remain.
    ObjName_Clear(kClearResourceNames);
    for (int i = 0; i < kNames; ++i) {
        const NameEntry* entry = ObjName_Peek(name(i));
        ASSERT_EQ(entry != nullptr, i % 3 != 0 && kind(i) == ObjectKind::kPanel) << name(i);
        if (entry) {
            // Comparing the text catches a lookup that ends at another name's entry, which a null
            // check alone would miss.
            EXPECT_EQ(entry->name, name(i));
        }
    }
}

TEST_F(Objects, StaticMemoryTakesANameOverAndIsNeverFreed) {
    ObjectHeader* first = Create("badge");
    ObjectHeader memory{};
    // The name moves to the new object although the first one is still in the list. The low digits
    // of the handle are index 2, because the first object holds index 1.
    EXPECT_EQ(Create("badge", &memory), &memory);
    EXPECT_EQ(memory.handle, 0x0C800002u);
    // The first object no longer owns the name, so removing it must not take the name away from
    // `memory`.
    list.Remove(first);
    EXPECT_EQ(Obj_FindByName("badge", ObjectKind::kBmap), &memory);
    // `memory` lives on the stack, so the list may only unlink it.
    list.FreeAll();
    EXPECT_EQ(Indices(), "");
}

TEST_F(Objects, AQuillGlobalComesBeforeTheRegistry) {
    // The variable holds its own address, which gives a distinct non-null value to compare with.
    // Being static, it can be used in the lambda without a capture.
    static void* global = &global;
    Create("sky");
    core_hooks.find_quill_pointer = [](std::string_view) { return &global; };
    EXPECT_EQ(Obj_FindByName("sky", ObjectKind::kBmap), global);
    // The hook answers to whatever name it is given, yet engine variables still come from their
    // own table.
    EXPECT_EQ(Obj_FindByName("fps_max", ObjectKind::kEngineVariable), &EngVar_Records()[ev_index::fps_max]);
}

TEST_F(Objects, IndicesStayUniqueHoweverTheListIsOrdered) {
    ObjectHeader *one = Create(), *two = Create(), *three = Create();
    list.Remove(three);
    three = Create();
    list.Remove(two);
    // New objects go to the front of the list. The replacement received index 3 again, since 2 was
    // the highest index left at that time.
    EXPECT_EQ(Indices(), "31");
    // With object 1 now at the front, counting on from the first entry would give 2. The new
    // object gets 4, one above the highest index in the list.
    list.MoveAfter(three, one);
    ObjectHeader* four = Create();
    EXPECT_EQ(Indices(), "413");
    list.Remove(one);
    EXPECT_EQ(Indices(), "43");
    EXPECT_EQ(Obj_ForHandle(three->handle), three);
    EXPECT_EQ(Obj_First(ObjectKind::kBmap), four);
    EXPECT_FALSE(Obj_ForHandle(Handle_Make(ObjectKind::kBmap, 2)));
    // Index 3 exists in this list, but the handle's kind must match as well.
    EXPECT_FALSE(list.FindHandle(Handle_Make(ObjectKind::kFont, 3)));
}

TEST_F(Objects, IndicesAreReusedOnceTheyRunOut) {
    ObjectHeader keeper{}, pair[2] = {};
    list.Add(&keeper, ObjectKind::kBmap);
    // Adding an object that is already in the list gives it a new index instead of a second entry,
    // so two objects can use up the whole index range. After the restart, the index still held by
    // `keeper` must be skipped.
    for (uint32_t i = 0; i < kHandleIndexMask + 10; ++i) list.Add(&pair[i % 2], ObjectKind::kBmap);
    for (ObjectHeader* object : {&keeper, &pair[0], &pair[1]}) EXPECT_EQ(list.FindHandle(object->handle), object);
    EXPECT_EQ(list.Size(), 3u);
}

TEST_F(Strings, TheTextAndSizeChooseTheBuffer) {
    // "#5" asks for five blanks, "##" stands for a plain "#", and "#x" has no number and stays as
    // it is. The capacity includes the terminator: "abc" needs 4, and a size of 32 gives 33.
    const struct {
        const char* text;
        uint32_t size;
        const char* expected;
        uint32_t capacity;
    } cases[] = {
        {"abc", 0, "abc", 4}, {"#5", 0, "     ", 6}, {"##5", 0, "#5", 3}, {"#x", 0, "#x", 3}, {nullptr, 32, "", 33}};
    for (const auto& row : cases) {
        const STRING* string = Str_New(row.text, nullptr, row.size);
        EXPECT_STREQ(string->text, row.expected);
        EXPECT_EQ(string->capacity, row.capacity);
    }
    EXPECT_FALSE(Str_New(nullptr, "nothing"));
    EXPECT_TRUE(Reported("WDL syntax error - nothing STRING"));
    Str_FreeAll();
    EXPECT_EQ(Mem_BlockCount(), 0u);
}

TEST_F(Strings, ABorrowedBufferIsWrittenInPlaceAndNeverFreed) {
    Str_InitPredefined();
    // The text goes straight into the engine's own buffer and is cut from 40 characters to the 32
    // that fit.
    String_SetText(engine.player_name, std::string(40, 'p'));
    EXPECT_EQ(engine_texts.player_name, std::string(32, 'p'));
    // Str_Set gives the string another text instead of writing into the borrowed buffer, so the
    // old characters stay there. Str_FreeAll then has to free the new text but not the buffer.
    Str_Set(engine.player_name, "one\ntwo");
    EXPECT_EQ(engine_texts.player_name, std::string(32, 'p'));
    EXPECT_EQ(engine.player_name->line_count, 2);
    Str_FreeAll();
    EXPECT_EQ(engine.player_name, nullptr);
    EXPECT_EQ(Mem_BlockCount(), 0u);
}

TEST_F(Strings, ALiteralLosesItsQuotesAndEscapes) {
    STRING memory{};
    EXPECT_FALSE(Str_CreateObject(&memory, "title"));
    // The raw literal passes the quotes and a backslash followed by "t" as separate characters;
    // the call turns the latter into a tab.
    Str_InitFromLiteral(R"("a\tb")", &memory);
    // Str_CreateObject returned a false value above, but the object is registered under its name
    // all the same.
    EXPECT_STREQ(Str_Arg(Obj_FindByName("title", ObjectKind::kString)), "a\tb");
    Str_FreeAll();
}

TEST_F(Variables, ARedefinitionMustKeepTheSize) {
    WdlVariable* local = Var_CreateLocals();
    EXPECT_STREQ(local->next->name, "_loc1");
    const var values[] = {1, 2, 3, 4};
    WdlVariable* score = Var_Define("score", 3, VarClass::kInfo, values).variable;
    // The low digits, 0x101, are the index 257 used in the next line. Index 0 belongs to no
    // variable.
    EXPECT_EQ(score->header, 0x03000101u);
    EXPECT_EQ(Var_ForIndex(257), score);
    EXPECT_FALSE(Var_ForIndex(0));

    // Only the values supplied are overwritten: {1, 2, 3} becomes {4, 2, 3}. The class may change,
    // the size may not.
    EXPECT_EQ(Var_Define("SCORE", 3, VarClass::kPlain, std::span(values).last(1)).variable, score);
    EXPECT_EQ(std::vector(score->Values().begin(), score->Values().end()), (std::vector{4, 2, 3}));
    EXPECT_FALSE(Var_Define("score", 4).ok);
    EXPECT_TRUE(Reported("Twice defined score"));
    // 2^30 values of four bytes are 2^32 bytes, which would be 0 in 32 bits.
    EXPECT_FALSE(Var_Define("huge", 1 << 30).ok);
}

TEST_F(Variables, DefiningAnEngineVariableAssignsToIt) {
    const var sixty[] = {Var_FromInt(60)};
    EXPECT_TRUE(Var_Define("FPS_MAX", 3, VarClass::kPlain, sixty).ok);
    EXPECT_EQ(*engine.variables[27], sixty[0]);
    // The definition went to the engine's variable and created no script variable beside it.
    EXPECT_FALSE(Var_First());
    EXPECT_FALSE(Var_Define("fps_max", 4).ok);
    Core_Reset();
    EXPECT_EQ(ev::fps_max, Var_FromInt(500));
}

TEST_F(Variables, QuillSharesThreeOfThemWithTheHitRecord) {
    EXPECT_EQ(engine.variables[261], EngVar_Records()[261].values);
    // The addresses are chosen during registration, so the old bindings must go and the mode must
    // be set before EngVar_RegisterAll runs. Otherwise the pointers would still lead to the
    // engine's own records.
    EngVar_FreeAll();
    engine_state.start_mode = MODE_QUILL;
    ASSERT_TRUE(EngVar_RegisterAll());
    var* hit = reinterpret_cast<var*>(engine.hit);
    EXPECT_EQ(engine.variables[261], hit + 4);
    EXPECT_EQ(engine.variables[263], hit + 1);
    EXPECT_EQ(engine.variables[269], hit + 17);
    EXPECT_EQ(ev::target, &engine.hit->position);
}

}  // namespace
}  // namespace tesmar
