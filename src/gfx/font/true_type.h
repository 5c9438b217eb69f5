// Draws and measures true-type text through D3DX.
#pragma once

#include <cstdint>

#include "gfx/device/device.h"

namespace tesmar {

struct FONT;

/// The DT_ flags of Windows that texts use.
enum TextFormat : uint32_t {
    kTextCenter = 0x1,
    kTextRight = 0x2,
    kTextWordBreak = 0x10,
    kTextMeasureOnly = 0x400,
};

/// Draws text in the colour ARGB, with a true-type font, or for null with that of `Font_SetTextMode`. Returns the right
/// edge of its box or, while a wrap width is set, the height: with kTextMeasureOnly those are the text's own. 0 without
/// video.
int Font_DrawText(const char* text, int x, int y, uint32_t color, FONT* font, uint32_t format);

/// Chooses the font of `Font_DrawText` without a font, at first Arial 20 bold. `style` is of FontStyle bits.
bool Font_SetTextMode(const char* face, int height, int style);

/// The width of the text box in pixels; 0 lets it reach the edge of the screen.
void Font_SetWrapWidth(int width);

/// Carries every D3DX font through the loss of the device.
void Font_DeviceEvent(DeviceEvent event);

/// Releases the engine's own two fonts and forgets the text mode.
void Font_ResetTrueType();

}  // namespace tesmar
