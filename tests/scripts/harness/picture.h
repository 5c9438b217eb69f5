// A screenshot or any other image file, decoded by the system and not by the engine under test.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

namespace tesmar {

struct Rgb {
    int red, green, blue;

    bool operator==(const Rgb&) const = default;
    /// The largest difference in any one channel.
    int DistanceTo(Rgb other) const;
};

std::ostream& operator<<(std::ostream& stream, Rgb color);

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  ///< Row by row from the top.

    /// Reads BMP, PNG or JPEG.
    static std::optional<Picture> Load(const std::filesystem::path& file);

    /// What the screen shows in a window's client area.
    static Picture OfWindow(void* window);

    /// A pixel; one outside the picture is (-1000, -1000, -1000), which is near no colour.
    Rgb At(int x, int y) const;

    /// The number of pixels in a rectangle that lie within `tolerance` of `color`.
    int Count(int left, int top, int columns, int rows, Rgb color, int tolerance) const;
};

}  // namespace tesmar
