// The two passes over the 2D layer list in each rendered frame: the negative layers before the views are drawn, the
// others after them. Each pass first lets the mouse act on the panels.
#pragma once

#include <string>

#include "base/var.h"

namespace tesmar {

struct FONT;
struct LayerHead;
struct PANEL;
struct TEXT;

/// One pass: `behind` draws the negative layers, otherwise the others. Nothing happens without video.
void Layers_Draw(bool behind);

/// Draws one panel, text or layer entity now, into its target bitmap if it has one.
void Layer_DrawObject(LayerHead& object);

void Pan_Draw(PANEL& panel);
void Txt_Draw(TEXT& text);

/// The text that a number display shows for a value: through the format, else with `length` digits before and
/// after the point, where a negative length fills with zeros.
std::string Pan_NumberText(double value, var length, const char* format);

}  // namespace tesmar
