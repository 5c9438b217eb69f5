// Pictures for the skins of model and terrain fixtures. Colours are 0xRRGGBB; only Translucent has alpha.
#pragma once

#include <functional>
#include <vector>

#include "formats/model/imported_model.h"

namespace tesmar {

struct SkinImage {
    int width = 0, height = 0;
    std::vector<uint32_t> texels;  ///< 0xAARRGGBB, from the top row down.

    /// One colour all over.
    static SkinImage Solid(uint32_t color, int width = 8, int height = 8);
    /// `squares` by `squares` squares, with `first` at the top left.
    static SkinImage Checker(uint32_t first, uint32_t second, int squares = 2, int size = 16);
    /// The colour that `paint` gives for each column and row.
    static SkinImage Painted(int width, int height, const std::function<uint32_t(int x, int y)>& paint);

    /// The same picture with one alpha, from 0 to 255, for all texels.
    SkinImage Translucent(uint8_t alpha) const;

    /// The picture as a file stores it: in true colour, or else in 16 bits; with alpha only if it needs it.
    ImportedSkin Encode(bool true_color = true) const;
};

/// The type byte that announces the skin and what follows it.
uint8_t SkinType(const ImportedSkin& skin);

/// The colours of a material that gives its skin one colour, 0xRRGGBB, and an opacity from 0 to 1.
SkinColors PlainSkinColors(uint32_t color, float opacity = 1);

}  // namespace tesmar
