// The graphics layer as a whole: what ties its modules to one another for the life of an engine.
#pragma once

namespace tesmar {

/// At start-up, before any bitmap, font or material exists: starts afresh, and adds the layer's WDL keywords and its
/// own listeners, which therefore hear of a lost device or a removed bitmap before any others do.
void Gfx_Open();

/// Once the bitmaps, fonts and materials are freed: releases all that is left, and the device.
void Gfx_Close();

}  // namespace tesmar
