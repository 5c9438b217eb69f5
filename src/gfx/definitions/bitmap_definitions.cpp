// Bitmaps and fonts are defined in one statement each.
#include <string>

#include "base/text.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/definitions/definitions.h"
#include "gfx/font/font.h"
#include "script/definitions/definition_loop.h"
#include "script/text/params.h"

namespace tesmar {
namespace {

/// Reads one whole number into each destination.
bool ReadIntegers(std::initializer_list<int*> destinations) {
    for (int* destination : destinations) {
        const auto number = Wdl_GetParamNumber();
        if (!number) return false;
        *destination = Var_ToInt(*number);
    }
    return true;
}

// BMAP name, file [, x, y, width, height];
WdlResult DefineBmap() {
    const auto name = Wdl_GetParam();
    const auto file = name ? Wdl_GetParam() : std::nullopt;
    ImageCell cell;
    if (!file || (Wdl_PeekParam() && !ReadIntegers({&cell.x, &cell.y, &cell.width, &cell.height})))
        return WdlResult::kFailed;
    return Bmap_Create(file->text, name->text, cell) ? WdlResult::kHandled : WdlResult::kFailed;
}

// FONT name, file or face, character width or style, character height;
WdlResult DefineFont() {
    const auto name = Wdl_GetParam();
    const auto source = name ? Wdl_GetParam() : std::nullopt;
    int width = 0;
    int height = 0;
    if (!source || !ReadIntegers({&width, &height})) return WdlResult::kFailed;
    return Font_Create(source->text, name->text, width, height) ? WdlResult::kHandled : WdlResult::kFailed;
}

std::string Unquoted(const char* text) { return std::string(Str_StripQuotes(Str_View(text))); }

}  // namespace

void Wdl_AddBitmapKeywords() {
    Wdl_AddStatementKeyword("BMAP", DefineBmap);
    Wdl_AddStatementKeyword("FONT", DefineFont);
}

const char* Bmap_DefineFromText(const char* text, BMAP* bitmap) {
    Bmap_Load(bitmap, Unquoted(text).c_str());
    return Wdl_EscMessage();
}

const char* Font_DefineFromText(const char* text, FONT* font) {
    Font_Load(font, Unquoted(text).c_str());
    return Wdl_EscMessage();
}

}  // namespace tesmar
