/*
 * Does the integer arithmetic of entity and surface brightness, from raw ambient colour to packed
 * pixel colour. Ambient splits into an average and a tint per channel; the tint is later added to
 * the brightness again and the result packed.
 */
#include "render/light/light_values.h"

#include <algorithm>

namespace tesmar {

AmbientValues Ambient_FromColor(int32_t blue, int32_t green, int32_t red) {
    // The average is taken from the unshifted sum, so the fractions of the channels still count.
    return {blue >> 10, green >> 10, red >> 10, ((blue + green + red) >> 10) / 3};
}

LightValues LightValues_Initial(const AmbientValues& ambient) {
    return {ambient.average,
            50,
            ambient.blue - ambient.average,
            ambient.green - ambient.average,
            ambient.red - ambient.average,
            0};
}

int Light_CombinedAmbient(int entity_ambient, int view_ambient) {
    return std::clamp(entity_ambient + view_ambient, -127, 127);
}

int Light_AmbientBrightness(const LightValues& values, bool unlit, bool bright) {
    if (!unlit) return values.ambient + values.floor_brightness;
    return values.ambient + (bright ? 127 : 0);
}

std::array<int, 3> Light_ColorChannels(const LightValues& values, std::array<int, 3> own_rgb, int offset) {
    std::array<int, 3> rgb = {values.tint_red + own_rgb[0], values.tint_green + own_rgb[1],
                              values.tint_blue + own_rgb[2]};
    for (int& channel : rgb) channel = std::max(channel + offset, 0);
    const int largest = std::max({rgb[0], rgb[1], rgb[2]});
    if (largest > 255) {
        const float scale = 255.0f / static_cast<float>(largest);
        // Scaling all three by one factor keeps the hue: 510, 255, 100 becomes 255, 127, 50.
        for (int& channel : rgb) channel = static_cast<int>(static_cast<float>(channel) * scale);
    }
    return rgb;
}

uint32_t Color_Pack(int red, int green, int blue, const uint8_t* gamma) {
    auto channel = [gamma](int value) -> uint32_t {
        // Clamped before the lookup, so `gamma` needs 256 entries and is not read outside them.
        const int clamped = std::clamp(value, 0, 255);
        return gamma ? gamma[clamped] : static_cast<uint32_t>(clamped);
    };
    return channel(red) << 16 | channel(green) << 8 | channel(blue);
}

int Surface_Brightness(int light_value, int base) { return std::clamp(light_value + base, 0, 255); }

}  // namespace tesmar
