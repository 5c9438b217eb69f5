// The few integer light values that every entity carries besides the device lights: what the floor below it gives it,
// and its own ambient. Drawing turns them into the device's ambient colour and the vertex colours of sprites.
#pragma once

#include <array>
#include <cstdint>

namespace tesmar {

/// The ambient colour of the level, as integers, with their average.
struct AmbientValues {
    int blue, green, red;
    int average;
};

/// AmbientValues from the raw `var` channels of `ambient_color`.
AmbientValues Ambient_FromColor(int32_t blue, int32_t green, int32_t red);

/// An entity's floor values and ambient, as drawing sees them.
struct LightValues {
    int floor_brightness;
    int floor_fog;
    int tint_blue, tint_green, tint_red;  ///< The floor's colour less its average.
    int ambient;                          ///< The entity's own, -127 to 127.
};

/// The values of a new entity: it stands in the level's ambient light.
LightValues LightValues_Initial(const AmbientValues& ambient);

/// The entity ambient for its AMBIENT and the view's, clamped to -127 to 127.
int Light_CombinedAmbient(int entity_ambient, int view_ambient);

/// How bright an entity is drawn. UNLIT leaves out the floor; BRIGHT then adds the whole range.
int Light_AmbientBrightness(const LightValues& values, bool unlit, bool bright);

/// The tint of an entity and its own light colour, offset, clamped below at 0 and scaled down so that no channel
/// exceeds 255. `own` is added only for an entity that is LIGHT without a range; pass {0, 0, 0} otherwise.
std::array<int, 3> Light_ColorChannels(const LightValues& values, std::array<int, 3> own_rgb, int offset);

/// Packs red, green and blue as 0x00RRGGBB, each first looked up in `gamma` when that is given. Channels are clamped
/// to 0 to 255, since a script can push colours past them.
uint32_t Color_Pack(int red, int green, int blue, const uint8_t* gamma = nullptr);

/// The brightness of a level surface: its own light value on top of a base, clamped to 0 to 255.
int Surface_Brightness(int light_value, int base);

}  // namespace tesmar
