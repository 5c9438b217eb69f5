// The drawing functions remember the last point of a line and the alpha of texts.
#pragma once

namespace tesmar::api {

/// Forgets them, for a new engine life.
void Drawing_Reset();

}  // namespace tesmar::api
