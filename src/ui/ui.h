// The 2D layers as a whole: what ties panels, texts and the mouse to the rest of the engine for its life.
#pragma once

namespace tesmar {

/// At start-up, after the graphics layer: empties the layer list and the mouse state, and adds the keywords PANEL and
/// TEXT and the listeners that keep panels and texts from pointing at removed objects.
void Ui_Open();

/// Frees every panel and text, with the script objects.
void Ui_FreeAll();

}  // namespace tesmar
