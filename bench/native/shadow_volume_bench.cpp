// The shadow volume of a mesh costs time in proportion to its faces: a mesh of four times as many faces, against four
// builds of the smaller one.
#include <cmath>
#include <vector>

#include "render/shadow/volume_builder.h"
#include "support/bench.h"

using namespace tesmar;

namespace {

struct Sphere {
    std::vector<Vec3> points;
    std::vector<ShadowFace> faces;
};

/// A closed sphere of rings by segments, every face wound the same way.
Sphere MakeSphere(int rings, int segments) {
    Sphere sphere;
    for (int ring = 0; ring <= rings; ++ring) {
        const float tilt = 3.14159265f * static_cast<float>(ring) / static_cast<float>(rings);
        for (int segment = 0; segment < segments; ++segment) {
            const float pan = 6.2831853f * static_cast<float>(segment) / static_cast<float>(segments);
            sphere.points.push_back(
                {std::sin(tilt) * std::cos(pan) * 10, std::sin(tilt) * std::sin(pan) * 10, std::cos(tilt) * 10});
        }
    }
    auto at = [segments](int ring, int segment) { return static_cast<uint16_t>(ring * segments + segment % segments); };
    for (int ring = 0; ring < rings; ++ring) {
        for (int segment = 0; segment < segments; ++segment) {
            sphere.faces.push_back({at(ring, segment), at(ring + 1, segment), at(ring + 1, segment + 1)});
            sphere.faces.push_back({at(ring, segment), at(ring + 1, segment + 1), at(ring, segment + 1)});
        }
    }
    return sphere;
}

double Build(ShadowVolume& volume, const Sphere& sphere, int times) {
    const StridedPositions positions = {reinterpret_cast<const std::byte*>(sphere.points.data()), sizeof(Vec3),
                                        sphere.points.size()};
    return bench::Seconds([&] {
        for (int i = 0; i < times; ++i) {
            ShadowVolume_Build(volume, positions, sphere.faces, {300, 200, 500}, false);
            bench::Keep(volume.sides.size());
        }
    });
}

}  // namespace

int main() {
    ShadowVolume volume;
    const Sphere small = MakeSphere(40, 40), large = MakeSphere(80, 80);  // 3,200 and 12,800 faces
    const double four_small = Build(volume, small, 4 * 20), one_large = Build(volume, large, 20);
    bench::Report({"the shadow volume of 12,800 faces", one_large}, {"four shadow volumes of 3,200 faces", four_small},
                  1.5);
}
