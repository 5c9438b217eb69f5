// The block `PANEL name { ... }`, the body text of `pan_create` and of a Quill declaration, and the fields that
// `panel.field` reaches. A WDL block is read into a scratch record, so that a block with errors leaves the panel as it
// was; a body text goes straight into its panel.
#include "ui/panel/panel_definition.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/text.h"
#include "core/diag/script_errors.h"
#include "core/objects/strings.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/font/font.h"
#include "script/definitions/definition_loop.h"
#include "script/function.h"
#include "script/operands/field_table.h"
#include "script/text/params.h"
#include "ui/panel/var_ref_parse.h"

namespace tesmar {
namespace {

// Turns panel statements into elements and field values of a PANEL. Both ways in share the global
// `definition`: its target receives the values, and its defined panel is handed the bitmaps loaded
// from files. Wdl_PanelStart opens a block with the scratch as target, Wdl_PanelParam picks a
// reader for each statement by its keyword, and Wdl_PanelEnd moves the scratch into the panel or
// drops it. ParseBodyInto runs the same readers with the panel itself as target.
// Wdl_AddPanelKeywords registers the block keyword and the field table.
constexpr size_t kFlagsWord = offsetof(PANEL, head.flags);
constexpr var kLongestDigits = 32 * kVarOne;

// The number fields come first: CENTER_X names a number as a field and a flag in a list.
constexpr WdlFieldDesc kFields[] = {
    PointerField("BMAP", offsetof(PANEL, bmap), WdlType::kBmap),
    PointerField("MOUSE_MAP", offsetof(PANEL, mouse_map), WdlType::kBmap),
    PointerField("TARGET_MAP", offsetof(PANEL, target_map), WdlType::kBmap),
    VarField("LAYER", offsetof(PANEL, head.layer)),
    VarField("POS_X", offsetof(PANEL, head.pos_x)),
    VarField("POS_Y", offsetof(PANEL, head.pos_y)),
    VarField("SIZE_X", offsetof(PANEL, size_x)),
    VarField("SIZE_Y", offsetof(PANEL, size_y)),
    VarField("SCALE_X", offsetof(PANEL, scale_x)),
    VarField("SCALE_Y", offsetof(PANEL, scale_y)),
    VarField("CENTER_X", offsetof(PANEL, center_x)),
    VarField("CENTER_Y", offsetof(PANEL, center_y)),
    VarField("RED", offsetof(PANEL, red)),
    VarField("GREEN", offsetof(PANEL, green)),
    VarField("BLUE", offsetof(PANEL, blue)),
    VarField("ALPHA", offsetof(PANEL, alpha)),
    VarField("ANGLE", offsetof(PANEL, angle)),
    PointerField("ON_CLICK", offsetof(PANEL, event), WdlType::kFunction),
    PointerField("EVENT", offsetof(PANEL, event), WdlType::kFunction),
    FlagField("VISIBLE", kFlagsWord, PanelFlag::SHOW),
    FlagField("SHOW", kFlagsWord, PanelFlag::SHOW),
    FlagField("TRANSPARENT", kFlagsWord, PanelFlag::TRANSLUCENT),
    FlagField("TRANSLUCENT", kFlagsWord, PanelFlag::TRANSLUCENT),
    FlagField("OVERLAY", kFlagsWord, PanelFlag::OVERLAY),
    FlagField("LIGHT", kFlagsWord, PanelFlag::LIGHT),
    FlagField("FILTER", kFlagsWord, PanelFlag::FILTER),
    FlagField("D3D", kFlagsWord, PanelFlag::D3D),
    FlagField("CENTER_X", kFlagsWord, PanelFlag::CENTER_X),
    FlagField("CENTER_Y", kFlagsWord, PanelFlag::CENTER_Y),
    FlagField("SHADOW", kFlagsWord, PanelFlag::SHADOW),
    FlagField("OUTLINE", kFlagsWord, PanelFlag::OUTLINE),
};

// Three states occur. Inside a block, target is the scratch and defined the named panel; inside a
// body text both are the same panel; otherwise both are null and statements are ignored.
struct Definition {
    PANEL scratch;             ///< what a WDL block is read into
    PANEL* target = nullptr;   ///< the record that statements fill: the scratch or, for a body text, the panel
    PANEL* defined = nullptr;  ///< the panel that the definition is for
};
Definition definition;

// A quoted "NULL" is ordinary text; only the bare word, in any case, stands for null.
bool IsNull(const WdlParam& param) { return param.kind != TokenKind::kString && Str_EqualNoCase(param.text, "NULL"); }

// A quoted string does not count as a number, so for DIGITS the word 8 is a length and "8" in
// quotes is a format.
bool StartsAsNumber(const WdlParam& param) {
    return param.kind == TokenKind::kWord &&
           (param.text[0] == '-' || std::isdigit(static_cast<unsigned char>(param.text[0])));
}

std::optional<int> ReadInt() {
    const auto number = Wdl_GetParamNumber();
    return number ? std::optional(Var_ToInt(*number)) : std::nullopt;
}

/// Reads whole numbers into each destination.
bool ReadInts(std::initializer_list<int*> destinations) {
    for (int* destination : destinations) {
        const auto number = ReadInt();
        if (!number) return false;
        *destination = *number;
    }
    return true;
}

bool ReadVars(std::initializer_list<var*> destinations) {
    for (var* destination : destinations) {
        const auto number = Wdl_GetParamNumber();
        if (!number) return false;
        *destination = *number;
    }
    return true;
}

/// A bitmap by name or file; `NULL` gives null where `optional`. A bitmap loaded from a file is the panel's to give
/// back.
std::optional<BMAP*> ReadBitmap(bool optional) {
    const auto param = Wdl_GetParam();
    if (!param) return std::nullopt;
    if (IsNull(*param)) return optional ? std::optional<BMAP*>(nullptr) : std::nullopt;
    BMAP* bitmap = Bmap_FindOrLoad(param->text);
    if (!bitmap) return std::nullopt;
    // The bitmap goes to the defined panel, not to the target, because inside a block the target
    // is only the scratch, which is initialised again at the end.
    if (Bmap_IsFileName(param->text)) Pan_HoldBitmap(definition.defined, bitmap);
    return bitmap;
}

std::optional<void*> ReadFunction() {
    const auto param = Wdl_GetParam();
    if (!param) return std::nullopt;
    // This is a filled optional that holds a null pointer: NULL is a valid "no function", while an
    // empty optional means that the statement failed.
    if (IsNull(*param)) return nullptr;
    void* function = Func_Declare(param->text);
    return function ? std::optional(function) : std::nullopt;
}

// BUTTON x, y, on, off, over, [over-off,] click, leave, touch;   also BUTTON_TOGGLE and BUTTON_RADIO
WdlResult ReadButton() {
    // The keyword has at least 6 characters, as Wdl_PanelParam checks before it calls this.
    // BUTTON_TOGGLE leaves "_TOGGLE", and plain BUTTON leaves nothing and gives a push button.
    const std::string_view suffix = Str_View(Wdl_Keyword()).substr(6);
    const bool toggle = Str_EqualNoCase(suffix, "_TOGGLE");
    const int state = toggle ? kButtonToggleOff : Str_EqualNoCase(suffix, "_RADIO") ? kButtonRadioOff : kButtonPush;
    int x = 0, y = 0;
    if (!ReadInts({&x, &y})) return WdlResult::kFailed;
    const auto on = ReadBitmap(false);
    // Each read from here on happens only if the one before it succeeded, so a filled `touch`
    // proves that the others are filled and can be dereferenced. Only the `on` bitmap must not be
    // NULL.
    const auto off = on ? ReadBitmap(true) : std::nullopt;
    const auto over = off ? ReadBitmap(true) : std::nullopt;
    // Only a toggle has this sixth bitmap parameter. For the other buttons nothing is taken from
    // the input and a null bitmap is filled in, so that the chain goes on to `click`.
    const auto over_off = over && toggle ? ReadBitmap(true) : over ? std::optional<BMAP*>(nullptr) : std::nullopt;
    const auto click = over_off ? ReadFunction() : std::nullopt;
    const auto leave = click ? ReadFunction() : std::nullopt;
    const auto touch = leave ? ReadFunction() : std::nullopt;
    if (!touch) return WdlResult::kFailed;
    const bool added =
        Pan_AddButton(definition.target, -1, x, y, state, *on, *off, *over, *over_off, *click, *leave, *touch);
    return added ? WdlResult::kHandled : WdlResult::kFatal;
}

// SLIDER x, y, track or length, knob, min, max, variable;   also HSLIDER and VSLIDER
WdlResult ReadSlider() {
    const bool vertical = Wdl_KeywordIs("VSLIDER");
    int x = 0, y = 0, length = 0;
    BMAP* track = nullptr;
    if (!ReadInts({&x, &y})) return WdlResult::kFailed;
    // The parameter is only peeked at, since its form decides which reader has to take it. With
    // `120` the length is 120 and the track null; with a bitmap the track is set and the length
    // stays 0.
    if (const auto next = Wdl_PeekParam(); next && StartsAsNumber(*next)) {
        if (!ReadInts({&length})) return WdlResult::kFailed;
    } else if (const auto bitmap = ReadBitmap(false)) {
        track = *bitmap;
    } else {
        return WdlResult::kFailed;
    }
    const auto knob = ReadBitmap(false);
    var min = 0, max = 0;
    if (!knob || !ReadVars({&min, &max})) return WdlResult::kFailed;
    PanelSlider* slider = Pan_AddSlider(definition.target, -1, x, y, vertical, track, *knob, min, max, nullptr, length);
    if (!slider) return WdlResult::kFatal;
    // The variable comes last in the statement, so the slider is made with none and its reference
    // parsed in place. That matters for a constant: VarRef_Parse can make the reference point at
    // its own `constant` member, and a copy would still point into the old one.
    return VarRef_Parse(slider->value) ? WdlResult::kHandled : WdlResult::kFailed;
}

// NEEDLE x, y, bitmap, centre x, centre y, start angle, min, max, variable;
WdlResult ReadNeedle() {
    int x = 0, y = 0, center_x = 0, center_y = 0;
    var start = 0, min = 0, max = 0;
    if (!ReadInts({&x, &y})) return WdlResult::kFailed;
    const auto bitmap = ReadBitmap(false);
    if (!bitmap || !ReadInts({&center_x, &center_y}) || !ReadVars({&start, &min, &max})) return WdlResult::kFailed;
    PanelNeedle* needle =
        Pan_AddNeedle(definition.target, -1, x, y, *bitmap, center_x, center_y, start, min, max, nullptr);
    if (!needle) return WdlResult::kFatal;
    return VarRef_Parse(needle->value) ? WdlResult::kHandled : WdlResult::kFailed;
}

// WINDOW x, y, width, height, bitmap, variable x, variable y;
WdlResult ReadWindow() {
    int x = 0, y = 0, width = 0, height = 0;
    if (!ReadInts({&x, &y, &width, &height})) return WdlResult::kFailed;
    const auto bitmap = ReadBitmap(false);
    if (!bitmap) return WdlResult::kFailed;
    PanelWindow* window = Pan_AddWindow(definition.target, -1, x, y, width, height, *bitmap, nullptr, nullptr);
    if (!window) return WdlResult::kFatal;
    // The horizontal variable has to be parsed first, as it comes first in the statement; if it
    // fails, the vertical one is not read.
    return VarRef_Parse(window->offset_x) && VarRef_Parse(window->offset_y) ? WdlResult::kHandled : WdlResult::kFailed;
}

// HBAR x, y, length, bitmap, factor, variable;   also VBAR
WdlResult ReadBar() {
    int x = 0, y = 0, length = 0;
    var factor = 0;
    if (!ReadInts({&x, &y, &length})) return WdlResult::kFailed;
    const auto bitmap = ReadBitmap(false);
    if (!bitmap || !ReadVars({&factor})) return WdlResult::kFailed;
    PanelBar* bar = Pan_AddBar(definition.target, x, y, length, *bitmap, factor, Wdl_KeywordIs("VBAR"));
    if (!bar) return WdlResult::kFatal;
    return VarRef_Parse(bar->value) ? WdlResult::kHandled : WdlResult::kFailed;
}

// DIGITS x, y, length or format, font, factor, variable;
WdlResult ReadDigits() {
    int x = 0, y = 0;
    if (!ReadInts({&x, &y})) return WdlResult::kFailed;
    const auto shape = Wdl_PeekParam();
    if (!shape) return WdlResult::kFailed;
    std::optional<var> length;
    STRING* format = nullptr;
    if (StartsAsNumber(*shape)) {
        length = Wdl_GetParamNumber();
        if (!length) return WdlResult::kFailed;
    } else {
        format = Str_FromToken(*Wdl_GetParam());
        if (!format) return WdlResult::kFailed;
    }
    // Only a quoted format makes a new string that the element has to give back. A format given by
    // name belongs to someone else, and a length has no format at all.
    const bool owns_format = shape->kind == TokenKind::kString;
    const auto font_param = Wdl_GetParam();
    // `*` and NULL both pass on a null font without an error, whereas a font name that cannot be
    // found fails the statement through the missing factor below.
    const bool default_font = font_param && (Str_EqualNoCase(font_param->text, "*") || IsNull(*font_param));
    FONT* font = font_param && !default_font ? Font_FindOrLoad(font_param->text) : nullptr;
    const auto factor = default_font || font ? Wdl_GetParamDouble() : std::nullopt;
    // No element has taken over the format yet, so it must be removed here, and again below if the
    // element cannot be made.
    if (!factor) {
        if (owns_format) Str_Remove(format);
        return WdlResult::kFailed;
    }
    PanelDigits* digits =
        Pan_AddDigits(definition.target, -1, x, y, format, font, static_cast<float>(*factor), nullptr);
    if (!digits) {
        if (owns_format) Str_Remove(format);
        return WdlResult::kFatal;
    }
    // From here on the element answers for the format, so a variable that fails to parse must not
    // remove it as well.
    digits->owns_format = owns_format;
    if (length) {
        digits->format = nullptr;
        // The length is limited to 32 either way and keeps its sign: 40 becomes 32 and -40 becomes
        // -32.
        digits->length = std::clamp(*length, -kLongestDigits, kLongestDigits);
    }
    return VarRef_Parse(digits->value) ? WdlResult::kHandled : WdlResult::kFailed;
}

// `flag` chooses between the two meanings of a name: CENTER_X gives the number field with false
// and the flag bit with true. The first match in the table wins.
const WdlFieldDesc* FindField(std::string_view name, bool flag) {
    const auto found = std::ranges::find_if(kFields, [&](const WdlFieldDesc& field) {
        return (field.type == WdlType::kFlag) == flag && Str_EqualNoCase(field.name, name);
    });
    return found != std::end(kFields) ? found : nullptr;
}

// FLAGS = name | name ...;
WdlResult ReadFlags() {
    // Flags are only added, so bits that are already set stay, and an empty list changes nothing.
    // Flags read before an unknown name remain set in the target.
    while (Wdl_PeekParam()) {
        const auto name = Wdl_GetFlagParam();
        if (!name) return WdlResult::kFailed;
        const WdlFieldDesc* field = FindField(name->text, true);
        if (!field) return Wdl_Refuse("Flag unknown", name->text);
        definition.target->head.flags |= field->mask_or_count;
    }
    return WdlResult::kHandled;
}

// `place` is a byte offset from the start of PANEL. Nothing checks `Value` against the type of the
// field, so the caller must have tested `field.type`, and the target must not be null.
template <typename Value>
Value& FieldOf(const WdlFieldDesc& field) {
    return *reinterpret_cast<Value*>(reinterpret_cast<std::byte*>(definition.target) + field.place);
}

WdlResult ReadField() {
    const WdlFieldDesc* field = FindField(Wdl_Keyword(), false);
    // TARGET_MAP is in the table for access by `panel.field`, but a definition may not set it.
    if (!field || Wdl_KeywordIs("TARGET_MAP")) {
        return Wdl_Refuse("Keyword unknown", Str_View(definition.defined ? definition.defined->head.name : ""),
                          Wdl_Keyword());
    }
    if (field->type == WdlType::kNumber) {
        Wdl_KeywordNumber(field->name, FieldOf<var>(*field));
        return WdlResult::kHandled;
    }
    if (field->type == WdlType::kFunction) {
        const auto function = ReadFunction();
        if (!function) return WdlResult::kFailed;
        FieldOf<void*>(*field) = *function;
        return WdlResult::kHandled;
    }
    // Numbers and functions are dealt with and flags were not searched for, so only bitmap fields
    // are left. NULL is refused here.
    const auto bitmap = ReadBitmap(false);
    if (!bitmap) return WdlResult::kFailed;
    FieldOf<BMAP*>(*field) = *bitmap;
    // Only the background bitmap decides the size; MOUSE_MAP takes the same path but leaves it
    // alone.
    if (field->place == offsetof(PANEL, bmap)) Pan_ComputeSize(*definition.target);
    return WdlResult::kHandled;
}

WdlResult Wdl_PanelParam() {
    // Reached when Wdl_PanelStart could not make the panel: the rest of its block is still read,
    // but has nowhere to go.
    if (!definition.target) return WdlResult::kIgnored;
    const std::string_view keyword = Str_View(Wdl_Keyword());
    if (keyword.size() >= 6 && Str_EqualNoCase(keyword.substr(0, 6), "BUTTON")) return ReadButton();
    if (Wdl_KeywordIs("SLIDER") || Wdl_KeywordIs("HSLIDER") || Wdl_KeywordIs("VSLIDER")) return ReadSlider();
    if (Wdl_KeywordIs("NEEDLE")) return ReadNeedle();
    if (Wdl_KeywordIs("WINDOW")) return ReadWindow();
    if (Wdl_KeywordIs("HBAR") || Wdl_KeywordIs("VBAR")) return ReadBar();
    if (Wdl_KeywordIs("DIGITS")) return ReadDigits();
    if (Wdl_KeywordIs("FLAGS")) return ReadFlags();
    return ReadField();
}

/// Copies what a block defined into the panel, which keeps its place in the list until it is sorted again.
void MoveScratchInto(PANEL& panel) {
    // The copy replaces the whole record, so the handle, link, name and kind are put back
    // afterwards. Layer, position and flags come from the block.
    const LayerHead head = panel.head;
    panel = definition.scratch;
    panel.head.handle = head.handle;
    panel.head.next = head.next;
    panel.head.name = head.name;
    panel.head.kind = head.kind;
}

void Wdl_PanelEnd() {
    // Both pointers are cleared before anything else, so that Pan_ResetDefinition does not take
    // the finished block for an open one and free elements that now belong to the panel.
    PANEL* panel = std::exchange(definition.defined, nullptr);
    definition.target = nullptr;
    if (!panel) return;
    if (Wdl_BlockHadErrors()) {
        Err_Script("WDL syntax error -", Str_View(panel->head.name));
        Pan_FreeElements(definition.scratch);
    } else {
        // The old elements have to go before the copy, which overwrites the panel's only hold on
        // them.
        Pan_FreeElements(*panel);
        MoveScratchInto(*panel);
        Pan_Insert(*panel);
    }
    Pan_Init(definition.scratch);
}

// PANEL name {
WdlResult Wdl_PanelStart() {
    const auto name = Wdl_GetParam();
    if (!name) return WdlResult::kFailed;
    // The block is opened before the panel is made, so that its body has a handler even if Pan_New
    // fails.
    Wdl_BeginBlock(Wdl_PanelParam, Wdl_PanelEnd);
    Pan_Init(definition.scratch);
    definition.defined = Pan_New(name->text);
    definition.target = definition.defined ? &definition.scratch : nullptr;
    return definition.defined ? WdlResult::kHandled : WdlResult::kFailed;
}

/// Parses a body text into `panel`.
void ParseBodyInto(PANEL& panel, std::string_view text) {
    if (text.starts_with('"') || text.starts_with('{')) text.remove_prefix(1);
    if (text.empty()) return;
    std::string body(text);
    // A statement needs its end mark, so `layer = 2` is parsed as `layer = 2;`.
    if (!body.ends_with('}') && !body.ends_with(';')) body += ';';
    // A body text can be parsed while a block is open, so the outer target and panel are kept and
    // restored. The scratch need not be saved, as the body writes into `panel`.
    const Definition outer = {.scratch = {}, .target = definition.target, .defined = definition.defined};
    definition.target = definition.defined = &panel;
    Wdl_ParseBody(body, Wdl_PanelParam);
    definition.target = outer.target;
    definition.defined = outer.defined;
}

}  // namespace

void Wdl_AddPanelKeywords() {
    definition = {};
    Pan_Init(definition.scratch);
    Wdl_AddBlockKeyword("PANEL", Wdl_PanelStart);
    Wdl_SetFieldTable(WdlType::kPanel, kFields);
}

PANEL* Pan_CreateFromText(const char* text, var layer) {
    PANEL* panel = Pan_NewForScript(nullptr, nullptr);
    if (!panel) return nullptr;
    // Set before the text is parsed, so a LAYER statement in the text overrides the argument.
    // Pan_Insert follows the parsing and so sorts by the final layer.
    panel->head.layer = layer;
    ParseBodyInto(*panel, Str_View(text));
    Pan_Insert(*panel);
    return panel;
}

PANEL* Pan_NewForScript(PANEL* storage, const char* name) {
    PANEL* panel = Pan_New(name, storage);
    if (!panel) return nullptr;
    // Pan_Init resets the whole record, so the head that Pan_New filled in is carried across it.
    const LayerHead head = panel->head;
    Pan_Init(*panel);
    panel->head = head;
    return panel;
}

const char* Pan_DefineFromText(const char* text, PANEL* panel) {
    std::string_view body = Str_StripQuotes(Str_View(text));
    ParseBodyInto(*panel, body);
    Pan_Insert(*panel);
    return Wdl_EscMessage();
}

void Pan_ResetDefinition() {
    // Elements read so far hang on the scratch alone and must be freed before the assignment drops
    // them.
    if (definition.defined || definition.target) Pan_FreeElements(definition.scratch);
    definition = {};
    Pan_Init(definition.scratch);
}

}  // namespace tesmar
