// The shader effect of a material: compiling it, finding its techniques and constants, sharing and releasing it.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/device/device.h"

namespace tesmar {

struct BMAP;
struct MATERIAL;

/// Compiles the material's effect if it has a source, none is compiled yet and there is a device. A failure is reported
/// once.
void Effect_Compile(MATERIAL* material);

/// Sets the parameters whose names end in "_var", "_flt" or "_bmap" from the script variables named like the rest.
void Effect_BindScriptParams(MATERIAL* material);

/// Lets go of the compiled effect and, `with_source`, of the text or file name that the material owns.
void Mtl_ReleaseEffect(MATERIAL* material, bool with_source);

/// Gives the material its own copy of an effect's text or file name, in place of the effect that it had.
void Mtl_SetEffectSource(MATERIAL* material, std::string_view source);

/// Makes `target` use the effect that `source` has now. The effect lives as long as either uses it.
void Mtl_ShareEffect(MATERIAL* target, MATERIAL* source);

/// The material flags that the compiled effect asks for; 0 without one.
uint32_t Effect_DeclaredFlags(const MATERIAL* material);

/// Unbinds a bitmap that is about to be removed from the parameters of all effects.
void Effect_ForgetBitmap(BMAP* bitmap);

/// Advances the clock by which changed effect files are looked for.
void Effect_FrameUpdate();

/// Carries every effect through the loss of the device.
void Mtl_DeviceEvent(DeviceEvent event);

/// Releases what all effects share, once there are none.
void Effect_Close();

}  // namespace tesmar
