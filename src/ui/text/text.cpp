// Texts and their slot arrays.
#include "ui/text/text.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/memory/heap.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "gfx/font/font.h"
#include "script/operands/pointers.h"

namespace tesmar {
namespace {

// Creates, resizes and removes TEXT objects, which live in the layer list beside other kinds of
// objects. Each text has an array of pointers to strings, allocated by Txt_Resize and read through
// Txt_Slots. When a font or string goes away, the Txts_Forget functions walk the layer list and
// null the pointers to it.
constexpr var kFillsEmptySlots = 3 * kVarOne;

template <class Visit>
void ForEachText(Visit visit) {
    for (LayerHead* head : Layer_List()) {
        if (head->kind == kLayerKindText) visit(*reinterpret_cast<TEXT*>(head));
    }
}

}  // namespace

// Overwrites the head and the slot pointer too, without freeing; Txt_NewBlank therefore saves the
// head around it.
void Txt_Init(TEXT& text) {
    text = {};
    text.scale_x = text.scale_y = kVarOne;
    text.strings = kVarOne;
    text.count = 1;
    text.size_y = kTextUnlimited;
    text.alpha = Var_FromInt(50);
    text.blue = text.green = text.red = Var_FromInt(255);
    text.font = Font_Default();
}

TEXT* Txt_New(const char* name, TEXT* static_memory) {
    return reinterpret_cast<TEXT*>(Layer_CreateObject(name, kLayerKindText, sizeof(TEXT), static_memory));
}

bool Txt_Resize(TEXT& text, int count) {
    count = std::max(count, 1);
    // Allocated before the old array is touched, so a failure leaves the text as it was. Growing
    // from 3 to 5 keeps three pointers and adds two nulls; shrinking drops pointers but frees no
    // strings.
    auto* slots = static_cast<STRING**>(Mem_TryAlloc(count * sizeof(STRING*), "TXS"));
    if (!slots) return false;
    std::fill_n(slots, count, nullptr);
    if (text.slots) {
        std::copy_n(text.slots, std::min(count, std::max(text.count, 0)), slots);
        Mem_Free(text.slots);
    }
    text.slots = slots;
    text.count = count;
    text.strings = Var_FromInt(count);
    return true;
}

std::span<STRING*> Txt_Slots(TEXT& text) {
    // A new text has a count of 1 but no array yet, so the count alone proves nothing.
    if (!text.slots || text.count < 1) return {};
    return {text.slots, static_cast<size_t>(text.count)};
}

void Txt_Insert(TEXT& text) {
    if (ev::compatibility >= kFillsEmptySlots) {
        for (STRING*& slot : Txt_Slots(text)) {
            if (!slot) slot = Str_NewEmpty(kBlankName);
        }
    }
    Layer_Insert(text.head);
}

TEXT* Txt_NewBlank(const char* name, TEXT* static_memory) {
    TEXT* text = Txt_New(name, static_memory);
    if (!text) return nullptr;
    const LayerHead head = text->head;
    Txt_Init(*text);
    text->head = head;
    return text;
}

TEXT* Txt_Create(int count, var layer) {
    TEXT* text = Txt_NewBlank(nullptr);
    if (!text) return nullptr;
    text->head.layer = layer;
    // If this fails, the text is still returned, without slots.
    Txt_Resize(*text, count);
    text->string = text->slots ? text->slots[0] : nullptr;
    Layer_Insert(text->head);
    return text;
}

bool Txt_SetVisible(TEXT& text, int index, bool visible) {
    const auto slots = Txt_Slots(text);
    if (slots.empty()) return false;
    for (size_t i = 0; i < slots.size(); ++i) {
        // A negative index means all slots. The flag is in the string, so other texts that share
        // it change too.
        if (!slots[i] || (index >= 0 && i != static_cast<size_t>(index))) continue;
        if (visible) {
            slots[i]->flags &= ~kStringInvisible;
        } else {
            slots[i]->flags |= kStringInvisible;
        }
    }
    return true;
}

void Txt_Remove(TEXT* text) {
    if (Obj_Kind(text) != ObjectKind::kText || !Layer_IsListed(text)) return;
    Syn_ClearRefs(text);
    Mem_Free(std::exchange(text->slots, nullptr));
    Layer_Remove(text->head);
}

void Txts_ForgetFont(const FONT* font) {
    ForEachText([&](TEXT& text) {
        if (text.font == font) text.font = nullptr;
    });
}

void Txts_ForgetString(const STRING* string) {
    ForEachText([&](TEXT& text) {
        // A string may fill several slots. They are emptied in place, so the other indices stay
        // valid.
        for (STRING*& slot : Txt_Slots(text)) {
            if (slot == string) slot = nullptr;
        }
        if (text.string == string) text.string = nullptr;
    });
}

}  // namespace tesmar
