// How scripts define bitmaps, fonts and materials: by the WDL keywords BMAP, FONT and MATERIAL, and by the initialiser
// text of a Quill declaration.
#pragma once

namespace tesmar {

struct BMAP;
struct FONT;
struct MATERIAL;

/// Adds the keywords BMAP and FONT.
void Wdl_AddBitmapKeywords();

/// Adds the keyword MATERIAL and the fields of materials.
void Wdl_AddMaterialKeywords();

/// These read an initialiser text. They return null, or "[Esc] pressed" if the user ended the compilation.
const char* Bmap_DefineFromText(const char* text, BMAP* bitmap);
const char* Font_DefineFromText(const char* text, FONT* font);
const char* Mtl_DefineFromText(const char* text, MATERIAL* material);

/// Ends the definition of a material.
void Wdl_MaterialEnd(MATERIAL* material);

}  // namespace tesmar
