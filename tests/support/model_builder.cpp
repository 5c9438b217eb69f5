// Puts the geometry, skeleton and frames of a model together.
#include "support/model_builder.h"

#include <map>
#include <numbers>

namespace tesmar {
namespace {

// Collects shapes, bones and frames in one model, which the methods that write files read
// afterwards. The current skin and bone are shared state: adding or choosing one sets it, and
// later triangles or vertices take it over. Shapes come down to AddVertex and AddTriangle, the
// round ones by way of the rings in AddLathe. ShareVertices puts source vertices first and copies
// after them, and AddFrame relies on that order, so geometry comes first, then sharing, then
// weights and frames.
constexpr float kPi = std::numbers::pi_v<float>;

/// The normal of a surface after `move` has bent it.
Vec3 MovedNormal(const ImportedVertex& vertex, const std::function<Vec3(Vec3)>& move) {
    constexpr float kStep = 0.125f;
    // A helper axis nearly parallel to the normal would make the cross product vanish, so normals
    // close to z take x. The normal {0, 0, 1} gives along {0, -1, 0} and across {1, 0, 0}, whose
    // cross product is the normal again.
    const Vec3 off_axis = std::abs(vertex.normal.z) < 0.9f ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    const Vec3 along = Vec_NormalizeUnit(Vec_Cross(off_axis, vertex.normal));
    const Vec3 across = Vec_Cross(vertex.normal, along);
    const Vec3 moved = move(vertex.position);
    return Vec_NormalizeUnit(
        Vec_Cross(move(vertex.position + along * kStep) - moved, move(vertex.position + across * kStep) - moved));
}

}  // namespace

ModelBuilder ModelBuilder::Cube(uint32_t color, float half_size) {
    ModelBuilder cube;
    cube.AddSkin(SkinImage::Solid(color));
    cube.AddBox({-half_size, -half_size, -half_size}, {half_size, half_size, half_size});
    return cube;
}

int ModelBuilder::AddSkin(ImportedSkin skin) {
    skin_ = model_.skins.size();
    model_.skins.push_back(std::move(skin));
    return skin_;
}

int ModelBuilder::AddSkin(const SkinImage& image, std::string name) {
    ImportedSkin skin = image.Encode();
    skin.name = std::move(name);
    return AddSkin(std::move(skin));
}

int ModelBuilder::AddExternalSkin(std::string_view file_name) {
    return AddSkin(ImportedSkin{.kind = SkinKind::kExternal, .data = Bytes(file_name.begin(), file_name.end())});
}

int ModelBuilder::AddImageFileSkin(Bytes file) {
    return AddSkin(ImportedSkin{.kind = SkinKind::kImageFile, .data = std::move(file)});
}

int ModelBuilder::AddSkinReference(int skin) {
    return AddSkin(ImportedSkin{.kind = SkinKind::kReference, .referenced_skin = static_cast<uint32_t>(skin)});
}

ModelBuilder& ModelBuilder::UseSkin(int index) {
    skin_ = index;
    return *this;
}

Vec3 ModelBuilder::Joint(int bone) const {
    return bone < 0 ? Vec3{} : model_.bones.at(bone).offset + Joint(model_.bones[bone].parent);
}

int ModelBuilder::AddBone(std::string name, Vec3 joint, int parent) {
    bone_ = static_cast<int>(model_.bones.size());
    // A bone keeps its offset from its parent's joint: with the parent at {20, 0, 0}, a joint at
    // {40, 0, 0} is stored as {20, 0, 0}. The parent has to exist already, or Joint throws.
    model_.bones.push_back({joint - Joint(parent), parent, std::move(name)});
    return bone_;
}

ModelBuilder& ModelBuilder::UseBone(int index) {
    bone_ = index;
    return *this;
}

ModelBuilder& ModelBuilder::AddWeight(uint32_t vertex, int bone, float weight) {
    model_.weights.push_back({static_cast<uint32_t>(bone), vertex, weight});
    return *this;
}

uint32_t ModelBuilder::AddVertex(Vec3 position, Vec3 normal, TexCoord uv, TexCoord second_uv) {
    model_.vertices.push_back({position, normal, {uv, second_uv}, bone_, -1});
    // The count of sources equals the new vertex's index only while there are no copies, so
    // vertices cannot be added after ShareVertices has made some.
    return model_.source_vertex_count++;
}

ModelBuilder& ModelBuilder::AddTriangle(Corners corners) {
    model_.triangles.push_back({corners, skin_});
    return *this;
}

ModelBuilder& ModelBuilder::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    // Crossing c - a with b - a, in that order, points outwards for clockwise corners. The fourth
    // corner is taken to lie in the same plane.
    const Vec3 normal = Vec_NormalizeUnit(Vec_Cross(c - a, b - a));
    const uint32_t first = AddVertex(a, normal, {0, 0});
    AddVertex(b, normal, {1, 0});
    AddVertex(c, normal, {1, 1});
    AddVertex(d, normal, {0, 1});
    return AddTriangle({first, first + 1, first + 2}).AddTriangle({first, first + 2, first + 3});
}

ModelBuilder& ModelBuilder::AddBox(Vec3 min, Vec3 max) {
    const auto [x0, y0, z0] = min;
    const auto [x1, y1, z1] = max;
    AddQuad({x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}, {x1, y0, z0});
    AddQuad({x0, y1, z1}, {x0, y0, z1}, {x0, y0, z0}, {x0, y1, z0});
    AddQuad({x1, y1, z1}, {x0, y1, z1}, {x0, y1, z0}, {x1, y1, z0});
    AddQuad({x0, y0, z1}, {x1, y0, z1}, {x1, y0, z0}, {x0, y0, z0});
    AddQuad({x0, y1, z1}, {x1, y1, z1}, {x1, y0, z1}, {x0, y0, z1});
    return AddQuad({x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0});
}

void ModelBuilder::AddLathe(Vec3 origin, const std::vector<Ring>& rings, int segments) {
    for (size_t row = 0; row < rings.size(); ++row) {
        const Ring& ring = rings[row];
        for (int column = 0; column <= segments; ++column) {
            // The last column repeats the first with u = 1. The remainder gives both the same
            // angle, so their positions match exactly and ShareVertices can join them.
            const float angle = 2 * kPi * (column % segments) / segments;
            const Vec3 outward = {std::cos(angle), std::sin(angle), 0};
            const uint32_t here =
                AddVertex(origin + outward * ring.radius + Vec3{0, 0, ring.z},
                          Vec_NormalizeUnit(outward * ring.normal_outward + Vec3{0, 0, ring.normal_up}),
                          {float(column) / segments, float(row) / (rings.size() - 1)});
            if (row == 0 || column == 0) continue;
            // Each row has segments + 1 vertices. With 16 segments and the first vertex at 0, row
            // 1 column 3 is vertex 20, above is 3, and the triangles are {2, 3, 20} and {2, 20,
            // 19}.
            const uint32_t above = here - (segments + 1);
            // A ring of radius 0 is a single point, so the triangle with two corners on it would
            // have no area and is left out.
            if (rings[row - 1].radius > 0) AddTriangle({above - 1, above, here});
            if (ring.radius > 0) AddTriangle({above - 1, here, here - 1});
        }
    }
}

ModelBuilder& ModelBuilder::AddSphere(Vec3 center, float radius, int segments) {
    const int bands = std::max(2, segments / 2);
    std::vector<Ring> rings;
    for (int band = 0; band <= bands; ++band) {
        // The sine of a rounded pi is not quite 0. An exact 0 at both poles puts all their
        // vertices at one position.
        const float outward = band % bands == 0 ? 0 : std::sin(kPi * band / bands);
        const float up = std::cos(kPi * band / bands);
        rings.push_back({radius * outward, radius * up, outward, up});
    }
    AddLathe(center, rings, segments);
    return *this;
}

ModelBuilder& ModelBuilder::AddCylinder(Vec3 base, float height, float bottom_radius, float top_radius, int segments) {
    const float slope = bottom_radius - top_radius;
    if (top_radius > 0) AddLathe(base, {{0, height, 0, 1}, {top_radius, height, 0, 1}}, segments);
    // The side's normal is at right angles to its slope: height 4, bottom radius 3 and top radius
    // 0 give {4, 3}, normalized to {0.8, 0.6}. The ends are separate lathes, so the rims keep hard
    // edges.
    AddLathe(base, {{top_radius, height, height, slope}, {bottom_radius, 0, height, slope}}, segments);
    if (bottom_radius > 0) AddLathe(base, {{bottom_radius, 0, 0, -1}, {0, 0, 0, -1}}, segments);
    return *this;
}

ModelBuilder& ModelBuilder::AddDetailLevel(const std::vector<Corners>& triangles) {
    std::vector<ImportedTriangle>& list = model_.detail_lists.emplace_back();
    for (const Corners& corners : triangles) list.push_back({corners, skin_});
    return *this;
}

ModelBuilder& ModelBuilder::ShareVertices() {
    std::map<std::tuple<float, float, float, int>, int32_t> places;
    std::vector<ImportedVertex> sources, copies;
    std::vector<int32_t> numbers;  // Copies count down from -1 until the number of sources is known.
    for (ImportedVertex vertex : model_.vertices) {
        const Vec3 at = vertex.position;
        // Positions have to match exactly. The bone is part of the key, so that vertices at one
        // place which follow different bones stay apart.
        const auto [place, added] = places.try_emplace({at.x, at.y, at.z, vertex.bone}, sources.size());
        if (!added) {
            vertex.source = place->second;
            // The source sums the normals of its copies and is normalized later, which smooths the
            // edges; a copy keeps its own normal.
            sources[vertex.source].normal += vertex.normal;
        }
        (added ? sources : copies).push_back(vertex);
        numbers.push_back(added ? place->second : -static_cast<int32_t>(copies.size()));
    }
    for (ImportedVertex& vertex : sources) Vec_Normalize(vertex.normal);

    const auto renumber = [&](std::vector<ImportedTriangle>& triangles) {
        for (ImportedTriangle& triangle : triangles) {
            // Copies land behind the sources: with 8 sources, copy -1 becomes 8 and copy -2
            // becomes 9. This has to run before the sources are moved away, as it needs their
            // number.
            for (uint32_t& c : triangle.corners) c = numbers[c] >= 0 ? numbers[c] : sources.size() - numbers[c] - 1;
        }
    };
    renumber(model_.triangles);
    for (auto& list : model_.detail_lists) renumber(list);
    model_.source_vertex_count = sources.size();
    model_.vertices = std::move(sources);
    model_.vertices.insert(model_.vertices.end(), copies.begin(), copies.end());
    return *this;
}

ModelBuilder& ModelBuilder::NameFirstFrame(std::string name) {
    model_.frames[0].name = std::move(name);
    return *this;
}

ModelBuilder& ModelBuilder::AddFrame(std::string name, const std::function<Vec3(Vec3)>& move) {
    ImportedFrame& frame = model_.frames.emplace_back();
    frame.name = std::move(name);
    // Copies get no entry, as they follow their source. `move` is also called for points slightly
    // off each vertex, to find the normal, so it has to be defined there too.
    for (uint32_t i = 0; i < model_.source_vertex_count; ++i) {
        frame.vertices.push_back({i, move(model_.vertices[i].position), MovedNormal(model_.vertices[i], move)});
    }
    return *this;
}

ModelBuilder& ModelBuilder::AddBoneFrame(std::string name, const std::vector<BonePose>& poses) {
    ImportedFrame& frame = model_.frames.emplace_back();
    frame.name = std::move(name);
    for (uint32_t bone = 0; bone < model_.bones.size(); ++bone) frame.transforms.push_back({bone, Mat4_Identity()});
    for (const BonePose& pose : poses) {
        const Mat3 rotation = Mat_FromAngle(pose.turn);
        const Vec3 joint = Joint(pose.bone);
        // Turning about the joint means that joint * rotation cancels out and the joint itself
        // lands on joint + shift. A second pose for the same bone replaces the first.
        frame.transforms.at(pose.bone).matrix =
            Mat4_FromRotation(rotation, joint - Vec_MulMat(joint, rotation) + pose.shift);
    }
    return *this;
}

}  // namespace tesmar
