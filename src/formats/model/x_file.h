// DirectX .x models, text or binary. They are read through the system's parser, so only on Windows.
#pragma once

#include "formats/model/imported_model.h"

namespace tesmar {

/// Makes one mesh of all the meshes of the file, a bone of every frame and mesh, and a run of sampled frames of every
/// animation set. Nothing if the file cannot be parsed or holds no mesh. Leaves a trace in c:\MSXFR.txt.
std::optional<ImportedModel> ImportXFile(ByteSpan file);

}  // namespace tesmar
