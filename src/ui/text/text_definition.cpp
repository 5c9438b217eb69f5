// The block `TEXT name { ... }` and the fields that `text.field` reaches. A block is read into a scratch record, which
// is copied into the text at its end, errors or not.
#include "ui/text/text_definition.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/text.h"
#include "core/diag/script_errors.h"
#include "core/memory/heap.h"
#include "core/objects/strings.h"
#include "gfx/font/font.h"
#include "script/definitions/definition_loop.h"
#include "script/operands/field_table.h"
#include "script/text/params.h"

namespace tesmar {
namespace {

// Statements reach Wdl_TextParam one at a time, and it writes each value into the record that
// definition.target points at. For a TEXT block that is the scratch record: Wdl_TextStart prepares
// it and Wdl_TextEnd moves it into the text and sorts that in. Txt_DefineFromText aims target at
// the text itself and uses the same statement handler, so nothing is moved there. Both paths share
// the one global definition, so a body read inside another definition has to save and restore its
// state.
constexpr size_t kFlagsWord = offsetof(TEXT, head.flags);

// Statements use this table too: FindField supplies the offsets of number keywords and the masks
// of flag names. Two names may share a bit, as VISIBLE and SHOW do, and CENTER (0x300) sets
// CENTER_X and CENTER_Y together.
constexpr WdlFieldDesc kFields[] = {
    VarField("LAYER", offsetof(TEXT, head.layer)),
    VarField("POS_X", offsetof(TEXT, head.pos_x)),
    VarField("POS_Y", offsetof(TEXT, head.pos_y)),
    VarField("SCALE_X", offsetof(TEXT, scale_x)),
    VarField("SCALE_Y", offsetof(TEXT, scale_y)),
    VarField("SIZE_X", offsetof(TEXT, size_x)),
    VarField("SIZE_Y", offsetof(TEXT, size_y)),
    VarField("OFFSET_Y", offsetof(TEXT, offset_y)),
    ReadOnly(VarField("CHAR_X", offsetof(TEXT, char_x))),
    ReadOnly(VarField("CHAR_Y", offsetof(TEXT, char_y))),
    VarField("ALPHA", offsetof(TEXT, alpha)),
    VarField("RED", offsetof(TEXT, red)),
    VarField("GREEN", offsetof(TEXT, green)),
    VarField("BLUE", offsetof(TEXT, blue)),
    VarField("STRINGS", offsetof(TEXT, strings)),
    PointerField("STRING", offsetof(TEXT, string), WdlType::kString),
    PointerField("FONT", offsetof(TEXT, font), WdlType::kFont),
    FlagField("CENTER", kFlagsWord, TextFlag::CENTER),
    FlagField("CENTER_X", kFlagsWord, TextFlag::CENTER_X),
    FlagField("CENTER_Y", kFlagsWord, TextFlag::CENTER_Y),
    FlagField("NARROW", kFlagsWord, TextFlag::NARROW),
    FlagField("VISIBLE", kFlagsWord, TextFlag::SHOW),
    FlagField("SHOW", kFlagsWord, TextFlag::SHOW),
    FlagField("CONDENSED", kFlagsWord, TextFlag::CONDENSED),
    FlagField("SHADOW", kFlagsWord, TextFlag::SHADOW),
    FlagField("OUTLINE", kFlagsWord, TextFlag::OUTLINE),
    FlagField("TRANSPARENT", kFlagsWord, TextFlag::TRANSLUCENT),
    FlagField("TRANSLUCENT", kFlagsWord, TextFlag::TRANSLUCENT),
    FlagField("D3D", kFlagsWord, TextFlag::D3D),
    FlagField("FILTER", kFlagsWord, TextFlag::FILTER),
};

/// Flags that a FLAGS list knows and `text.field` does not.
constexpr std::pair<const char*, uint32_t> kListOnlyFlags[] = {{"ARIGHT", TextFlag::ARIGHT},
                                                               {"WWRAP", TextFlag::WWRAP}};

/// The statements that set a number of that name.
constexpr const char* kNumberKeywords[] = {"POS_X", "POS_Y",    "SCALE_X", "SCALE_Y", "LAYER", "SIZE_X", "SIZE_Y",
                                           "ALPHA", "OFFSET_Y", "CHAR_Y",  "RED",     "GREEN", "BLUE"};

// The state of the definition being read. A null target means that none is open, and statements
// are then ignored. Between Wdl_TextStart and MoveScratchInto the scratch record owns its slot
// array.
struct Definition {
    TEXT scratch;
    TEXT* target = nullptr;   ///< the record that statements fill
    TEXT* defined = nullptr;  ///< the text that the definition is for
    int next_slot = 0;
};
Definition definition;

const WdlFieldDesc* FindField(std::string_view name) { return Wdl_FindField(kFields, name); }

std::optional<uint32_t> FlagNamed(std::string_view name) {
    for (const auto& [flag_name, value] : kListOnlyFlags) {
        if (Str_EqualNoCase(flag_name, name)) return value;
    }
    const WdlFieldDesc* field = FindField(name);
    // Only entries of flag type count, so a number field such as ALPHA is refused in a FLAGS list
    // although the table knows it.
    if (field && field->type == WdlType::kFlag) return field->mask_or_count;
    return std::nullopt;
}

// FLAGS = name | name ...;
WdlResult ReadFlags() {
    while (Wdl_PeekParam()) {
        const auto name = Wdl_GetFlagParam();
        if (!name) return WdlResult::kFailed;
        const auto flag = FlagNamed(name->text);
        if (!flag) return Wdl_Refuse("Flag unknown", name->text);
        // Flags are only added here. A second FLAGS statement extends the first, and the names
        // read before an unknown one stay set.
        definition.target->head.flags |= *flag;
    }
    return WdlResult::kHandled;
}

// FONT = name or file;
WdlResult ReadFont() {
    const auto param = Wdl_GetParam();
    FONT* font = param ? Font_FindOrLoad(param->text) : nullptr;
    if (!font) return WdlResult::kFailed;
    TEXT& text = *definition.target;
    text.font = font;
    // The character size is copied from the font, so a CHAR_Y statement has an effect only after
    // FONT; before it, the value is overwritten here.
    text.char_x = Var_FromInt(font->char_width);
    text.char_y = Var_FromInt(font->char_height);
    return WdlResult::kHandled;
}

// STRINGS = count;
WdlResult ReadSlotCount() {
    const auto count = Wdl_GetParamNumber();
    if (!count) return WdlResult::kFailed;
    if (!Txt_Resize(*definition.target, Var_ToInt(*count))) return WdlResult::kFatal;
    // Filling starts again at the first slot, so STRING statements after this one replace what the
    // resized array kept.
    definition.next_slot = 0;
    return WdlResult::kHandled;
}

// STRING = "literal" or name, ...;   fills the slots from the current one on
WdlResult ReadStrings() {
    TEXT& text = *definition.target;
    if (!Wdl_PeekParam()) {
        // A STRING without a value skips a slot. The index may pass count this way, because the
        // array grows only when a string is stored: with one slot, a skip and then one string
        // resize it to two and fill the second.
        ++definition.next_slot;
        return WdlResult::kHandled;
    }
    while (const auto param = Wdl_NextParam()) {
        STRING* string = Str_FromToken(*param);
        if (!string) return WdlResult::kFailed;
        // Growth goes slot by slot, so three strings in a one-slot text resize it to 2 and then to
        // 3. The slot pointer is read again after this, since Txt_Resize gives the text a new
        // array.
        if (definition.next_slot >= text.count && !Txt_Resize(text, definition.next_slot + 1)) return WdlResult::kFatal;
        text.slots[definition.next_slot++] = string;
    }
    return WdlResult::kHandled;
}

WdlResult Wdl_TextParam() {
    if (!definition.target) return WdlResult::kIgnored;
    for (const char* keyword : kNumberKeywords) {
        const WdlFieldDesc* field = FindField(keyword);
        // The field is used without a null check, so every name in kNumberKeywords needs a number
        // entry in kFields. Writing through the offset also passes over the ReadOnly mark, which
        // is how CHAR_Y can be set here but not by a script's field access.
        auto* place = reinterpret_cast<var*>(reinterpret_cast<std::byte*>(definition.target) + field->place);
        if (Wdl_KeywordNumber(keyword, *place)) return WdlResult::kHandled;
    }
    if (Wdl_KeywordIs("FONT")) return ReadFont();
    if (Wdl_KeywordIs("FLAGS")) return ReadFlags();
    if (Wdl_KeywordIs("STRINGS")) return ReadSlotCount();
    if (Wdl_KeywordIs("STRING")) return ReadStrings();
    return Wdl_Refuse("Keyword unknown", Str_View(definition.defined ? definition.defined->head.name : ""),
                      Wdl_Keyword());
}

/// Moves what the block defined into the text, which keeps its place in the list until it is sorted again.
void MoveScratchInto(TEXT& text) {
    // The assignment below overwrites the whole record, so the head is saved first. Handle, next,
    // name and kind tie the text to the list and are put back; layer, position and flags come from
    // the block.
    const LayerHead head = text.head;
    if (text.slots != definition.scratch.slots) Mem_Free(text.slots);
    text = definition.scratch;
    text.head.handle = head.handle;
    text.head.next = head.next;
    text.head.name = head.name;
    text.head.kind = head.kind;
    // The array now belongs to the text. If scratch kept the pointer, the next Wdl_TextStart would
    // free it under the text.
    definition.scratch.slots = nullptr;
}

void Wdl_TextEnd() {
    TEXT* text = std::exchange(definition.defined, nullptr);
    definition.target = nullptr;
    if (!text) return;
    // Set before the move, so that the copy carries it into the text.
    definition.scratch.string = Txt_Slots(definition.scratch).empty() ? nullptr : definition.scratch.slots[0];
    MoveScratchInto(*text);
    Txt_Insert(*text);
    if (Wdl_BlockHadErrors()) Err_Script("WDL syntax error -", Str_View(text->head.name));
}

// TEXT name {
WdlResult Wdl_TextStart() {
    const auto name = Wdl_GetParam();
    if (!name) return WdlResult::kFailed;
    Wdl_BeginBlock(Wdl_TextParam, Wdl_TextEnd);
    // Frees the array of a block that never reached its end. This has to come before Txt_Init,
    // which clears the record and with it the pointer.
    Mem_Free(std::exchange(definition.scratch.slots, nullptr));
    Txt_Init(definition.scratch);
    definition.next_slot = 0;
    auto* slot = static_cast<STRING**>(Mem_TryAlloc(sizeof(STRING*), "TXD"));
    if (!slot) return WdlResult::kFatal;
    *slot = nullptr;
    definition.scratch.slots = slot;
    definition.defined = Txt_New(name->text);
    // Without a text to define, target stays null and the rest of the block is ignored.
    definition.target = definition.defined ? &definition.scratch : nullptr;
    return definition.defined ? WdlResult::kHandled : WdlResult::kFailed;
}

}  // namespace

void Wdl_AddTextKeywords() {
    Txt_ResetParser();
    Wdl_AddBlockKeyword("TEXT", Wdl_TextStart);
    Wdl_SetFieldTable(WdlType::kText, kFields);
}

TEXT* Txt_NewForScript(TEXT* storage, const char* name) {
    TEXT* text = Txt_NewBlank(name, storage);
    return text && Txt_Resize(*text, 1) ? text : nullptr;
}

const char* Txt_DefineFromText(const char* body, TEXT* text) {
    std::string_view source = Str_StripQuotes(Str_View(body));
    if (source.starts_with('{')) source.remove_prefix(1);
    if (!source.empty()) {
        // Only the pointers and the slot index are saved. The outer scratch record is not touched
        // by this path, so an open block goes on afterwards with what it had read.
        const Definition outer = {.scratch = {},
                                  .target = definition.target,
                                  .defined = definition.defined,
                                  .next_slot = definition.next_slot};
        definition.target = definition.defined = text;
        definition.next_slot = 0;
        Wdl_ParseBody(source, Wdl_TextParam);
        definition.target = outer.target;
        definition.defined = outer.defined;
        definition.next_slot = outer.next_slot;
    }
    text->string = Txt_Slots(*text).empty() ? nullptr : text->slots[0];
    Txt_Insert(*text);
    return Wdl_EscMessage();
}

void Txt_ResetParser() {
    definition.target = definition.defined = nullptr;
    definition.next_slot = 0;
    Txt_Init(definition.scratch);
}

}  // namespace tesmar
