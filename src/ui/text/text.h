// TEXT: lines of STRINGs on a 2D layer, one slot each, drawn below one another with a bitmap or true-type font. The
// text holds its slot array; the STRINGs in it belong to whoever made them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/var.h"
#include "ui/layers/layer_list.h"

namespace tesmar {

struct BMAP;
struct FONT;
struct STRING;

/// TEXT flags, under the names that scripts use. The head shares kLayerVisible.
namespace TextFlag {
inline constexpr uint32_t NARROW = 0x2;
inline constexpr uint32_t WWRAP = 0x40;  ///< word wrapping of true-type text within size_x
inline constexpr uint32_t ARIGHT = 0x80;
inline constexpr uint32_t CENTER_X = 0x100;
inline constexpr uint32_t CENTER_Y = 0x200;
inline constexpr uint32_t CENTER = 0x300;
inline constexpr uint32_t TRANSLUCENT = 0x400;
inline constexpr uint32_t CONDENSED = 0x2000;
inline constexpr uint32_t SHOW = 0x4000;
inline constexpr uint32_t OUTLINE = 0x8000;
inline constexpr uint32_t SHADOW = 0x40000;
inline constexpr uint32_t LIGHT = 0x80000;  ///< the colour tints the characters
inline constexpr uint32_t FILTER = 0x100000;
inline constexpr uint32_t D3D = 0x20000000;
}  // namespace TextFlag

/// The height of a text that is not cut.
inline constexpr var kTextUnlimited = 0x7FFFFFFF;

struct TEXT {
    LayerHead head;
    var alpha;     ///< percent
    var offset_y;  ///< the first pixel row shown, for scrolling
    var size_y;    ///< of the area shown; kTextUnlimited for all
    FONT* font;
    int32_t count;  ///< of slots, at least 1
    STRING** slots;
    var scale_x, scale_y;
    var blue, green, red;
    var strings;  ///< the slots in use
    BMAP* target_map;
    int32_t reserved;
    var size_x;  ///< of the box in which true-type lines wrap and align; 0 for the screen
    int32_t reserved2[2];
    var char_x, char_y;  ///< of the font given in the definition
    STRING* string;      ///< the first slot, as it was at the end of the definition
};
static_assert(sizeof(TEXT) == 112);
static_assert(offsetof(TEXT, alpha) == 32 && offsetof(TEXT, font) == 44 && offsetof(TEXT, slots) == 52);
static_assert(offsetof(TEXT, strings) == 76 && offsetof(TEXT, size_x) == 88 && offsetof(TEXT, string) == 108);

/// Clears a record and gives it the defaults: one slot in use, unlimited height, alpha 50, white, the default font.
void Txt_Init(TEXT& text);

/// A new text in the layer list, or with a taken name while `update` runs, the text of that name. Null after an
/// error. `static_memory`, if given, becomes the text.
TEXT* Txt_New(const char* name, TEXT* static_memory = nullptr);

/// `Txt_New` with the defaults of `Txt_Init`.
TEXT* Txt_NewBlank(const char* name, TEXT* static_memory = nullptr);

/// Gives the text a new slot array of `count` slots that holds as many of the old slots as fit. Sets count and
/// strings. False if memory ran out.
bool Txt_Resize(TEXT& text, int count);

/// The slots, which may be empty.
std::span<STRING*> Txt_Slots(TEXT& text);

/// Gives empty slots an empty STRING while `compatibility` asks for it, then sorts the text into the layer list.
void Txt_Insert(TEXT& text);

/// A new text of `count` slots (at least 1) on `layer`; null if none can be made.
TEXT* Txt_Create(int count, var layer);

/// Shows or hides line `index` (from 0), or every line for a negative index. False when the text has no slots.
bool Txt_SetVisible(TEXT& text, int index, bool visible);

/// Ends a text and its slot array; the STRINGs stay. Does nothing for a pointer that is not a listed text.
void Txt_Remove(TEXT* text);

/// Takes a removed font out of every text.
void Txts_ForgetFont(const FONT* font);

/// Takes a removed STRING out of every slot.
void Txts_ForgetString(const STRING* string);

}  // namespace tesmar
