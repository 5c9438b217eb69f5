// Script functions for fonts and texts.
#include "generated/api/texts.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "api/arguments.h"
#include "api/video_checks.h"
#include "core/diag/errors.h"
#include "core/objects/strings.h"
#include "gfx/font/font.h"
#include "gfx/font/true_type.h"
#include "ui/text/text.h"
#include "ui/text/text_definition.h"

namespace tesmar::api {
namespace {

constexpr int kGrowthDivisor = 8;

bool ValidText(const TEXT* text) { return ValidObject(text, ObjectKind::kText); }

/// Texts compare without regard to case; a slot without text sorts after all others.
bool SortsBefore(const STRING* a, const STRING* b) {
    const char* left = a && a->text && *a->text ? a->text : nullptr;
    const char* right = b && b->text && *b->text ? b->text : nullptr;
    if (!left || !right) return left && !right;
    for (; *left && *right; ++left, ++right) {
        const int l = std::tolower(static_cast<unsigned char>(*left));
        const int r = std::tolower(static_cast<unsigned char>(*right));
        if (l != r) return l < r;
    }
    return *left == '\0' && *right != '\0';
}

}  // namespace

FONT* font_create(const void* source) {
    const char* spec = Str_Arg(source);
    if (!spec) return nullptr;
    FONT* font = Font_NewObject(nullptr, nullptr);
    if (font) Font_Load(font, spec);
    return font;
}

var str_width(const void* source, FONT* font) {
    const char* text = Str_Arg(source);
    if (!text || (font && !ValidObject(font, ObjectKind::kFont))) return 0;
    if (font && !Font_IsTrueType(font)) {
        return Var_FromInt(static_cast<int>(std::strlen(text)) * font->char_width);
    }
    if (!ValidVideo()) return 0;
    // Measured on one line: the box reaches as far as the text does.
    Font_SetWrapWidth(0);
    return Var_FromInt(Font_DrawText(text, 0, 0, 0, font, kTextMeasureOnly));
}

var font_remove(FONT* font) {
    if (font && !ValidObject(font, ObjectKind::kFont)) return 0;
    Font_Remove(font);
    return kDone;
}

TEXT* txt_create(var strings, var layer) {
    TEXT* text = Txt_Create(Var_ToInt(strings), layer);
    if (text) Txt_DefineFromText(nullptr, text);
    return text;
}

var txt_remove(TEXT* text) {
    if (text && !ValidText(text)) return 0;
    Txt_Remove(text);
    return kDone;
}

var txt_setvisible(TEXT* text, var number) {
    return ValidText(text) ? Var_FromBool(Txt_SetVisible(*text, Var_ToInt(number), true)) : 0;
}

var txt_setinvisible(TEXT* text, var number) {
    return ValidText(text) ? Var_FromBool(Txt_SetVisible(*text, Var_ToInt(number), false)) : 0;
}

STRING* txt_str(TEXT* text, int index) {
    if (!ValidText(text)) return nullptr;
    const auto slots = Txt_Slots(*text);
    const int in_use = std::min<int>(Var_ToInt(text->strings), static_cast<int>(slots.size()));
    if (index < 0 || index >= in_use) {
        Err_Raise(kErrArrayIndex, "txt_str");
        return nullptr;
    }
    return slots[index];
}

STRING* txt_str0(TEXT* text) {
    if (!ValidText(text)) return nullptr;
    const auto slots = Txt_Slots(*text);
    return slots.empty() ? nullptr : slots[0];
}

var txt_addstring(TEXT* text, const void* string) {
    if (!ValidText(text)) return 0;
    if (text->count == 1 && text->slots && text->slots[0] && !text->slots[0]->text) {
        Str_Remove(text->slots[0]);
        text->slots[0] = nullptr;
        text->strings = 0;
    }
    const int in_use = std::clamp(Var_ToInt(text->strings), 0, std::max(text->count, 0));
    if (in_use >= text->count || !text->slots) {
        if (!Txt_Resize(*text, text->count + std::max(text->count / kGrowthDivisor, 1))) return 0;
    }
    // Growable, as a slot is there for the script to fill: a copy's buffer would hold no longer text.
    const char* source = Str_ArgOrNull(string);
    text->slots[in_use] = Str_New(source ? source : "", kBlankName, 0, kStringGrowable);
    text->strings = Var_FromInt(in_use + 1);
    return text->strings;
}

var txt_sort(TEXT* text) {
    if (!ValidText(text)) return 0;
    const auto slots = Txt_Slots(*text);
    const auto in_use = static_cast<size_t>(std::clamp<int>(Var_ToInt(text->strings), 0, slots.size()));
    std::stable_sort(slots.begin(), slots.begin() + in_use, SortsBefore);
    return text->strings;
}

}  // namespace tesmar::api
