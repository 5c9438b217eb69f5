// Makes the data of a model record from a model file or an image.
#pragma once

#include "base/bytes.h"
#include "world/model/model_record.h"

namespace tesmar {

struct Image;

/// Imports an MDL or .x model. False after an error, which leaves the record without a kind.
bool Model_Import(ModelRecord& model, ByteSpan file);

/// Makes the record a sprite of the image, cut into as many frames as follow a '+' in its name. False after an error.
bool Model_LoadSprite(ModelRecord& model, const Image& image);

/// Whether a file of this name, in upper case, is loaded as a sprite.
bool Model_IsImageName(std::string_view name);

/// Forgets the terrain source and the missing files that were reported, for a new run of the engine.
void Model_ResetLoading();

}  // namespace tesmar
