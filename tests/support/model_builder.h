// Builds model files. Everything is in engine axes (x forward, y left, z up), normals point outwards, and corners run
// clockwise seen from outside; the builder turns that into what each format stores.
//
//   Bytes cube = ModelBuilder::Cube().Build();
//
//   ModelBuilder arm;
//   arm.AddSkin(SkinImage::Checker(0xFFFFFF, 0x0000FF));
//   const int shoulder = arm.AddBone("shoulder", {0, 0, 0});
//   arm.AddBox({0, -2, -2}, {20, 2, 2});
//   const int elbow = arm.AddBone("elbow", {20, 0, 0}, shoulder);
//   arm.AddBox({20, -2, -2}, {40, 2, 2});
//   arm.AddBoneFrame("bend1", {{elbow, {0, 0, 0}}}).AddBoneFrame("bend2", {{elbow, {90, 0, 0}}});
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/angle.h"
#include "formats/model/imported_model.h"
#include "support/skin_image.h"

namespace tesmar {

/// How a frame turns a bone about its joint, and then moves it. The bone's children follow.
struct BonePose {
    int bone;
    Euler turn{};
    Vec3 shift{};
};

class ModelBuilder {
public:
    using Corners = std::array<uint32_t, 3>;

    /// A cube about the origin with 24 vertices, 12 triangles and one skin of one colour.
    static ModelBuilder Cube(uint32_t color = 0xFF0000, float half_size = 16);

    /// Adds a skin, on which the triangles that follow will lie, and returns its index.
    int AddSkin(const SkinImage& image, std::string name = {});
    /// The same for a skin that is stored elsewhere, an embedded image file, and the picture of another skin.
    int AddExternalSkin(std::string_view file_name);
    int AddImageFileSkin(Bytes file);
    int AddSkinReference(int skin);
    /// A skin as it will be stored, to give it `colors` or an `effect`.
    ImportedSkin& Skin(int index) { return model_.skins.at(index); }
    ModelBuilder& UseSkin(int index);

    /// Adds a bone, which the vertices that follow will be bound to, and returns its index.
    int AddBone(std::string name, Vec3 joint, int parent = -1);
    ModelBuilder& UseBone(int index);
    /// Lets a bone pull at a vertex. Vertices without weights follow their own bone alone.
    ModelBuilder& AddWeight(uint32_t vertex, int bone, float weight);

    /// Returns the vertex's index.
    uint32_t AddVertex(Vec3 position, Vec3 normal, TexCoord uv = {}, TexCoord second_uv = {});
    ModelBuilder& AddTriangle(Corners corners);
    /// A flat face with the whole skin on it; the corners start at the skin's top left.
    ModelBuilder& AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d);
    /// Six quads, facing +x, -x, +y, -y, +z and -z.
    ModelBuilder& AddBox(Vec3 min, Vec3 max);
    /// A ball with the skin wrapped around it.
    ModelBuilder& AddSphere(Vec3 center, float radius, int segments = 16);
    /// An upright cylinder or cone with closed ends, standing on `base`.
    ModelBuilder& AddCylinder(Vec3 base, float height, float bottom_radius, float top_radius, int segments = 12);
    /// The triangles of the next lower level of detail, on the current skin.
    ModelBuilder& AddDetailLevel(const std::vector<Corners>& triangles);
    /// Stores vertices at one place as one, the way modelling tools do, so that the engine has to make copies for the
    /// seams of the skin. Renumbers the vertices, so it comes after the geometry and before frames and weights.
    ModelBuilder& ShareVertices();

    /// Names frame 1, which is the model as built. A model with bones has no such frame.
    ModelBuilder& NameFirstFrame(std::string name);
    /// Adds a frame that has each vertex where `move` puts it.
    ModelBuilder& AddFrame(std::string name, const std::function<Vec3(Vec3)>& move);
    /// Adds a frame of bone transforms; bones that are not listed are at rest.
    ModelBuilder& AddBoneFrame(std::string name, const std::vector<BonePose>& poses);

    /// The "MDL7" file.
    Bytes Build() const;
    /// The file in an older layout, as far as that can hold the model: "IDPO", "MDL2" to "MDL6" or "IDP2". Before
    /// "MDL5" skins need 16 bits, and "IDP2" has only external ones.
    Bytes BuildClassic(std::string_view magic) const;
    /// The text of a DirectX .x file: the mesh with its external skins, and the bones as frames with their skin
    /// weights, each bone frame as an animation set of that name. Frames nest depth first, which numbers the bones in
    /// that order, and the mesh is one more bone after them. Vertex frames are left out.
    std::string BuildXText() const;

    /// Adds a skin in any form.
    int AddSkin(ImportedSkin skin);

private:
    Vec3 Joint(int bone) const;
    /// Rings of vertices about a vertical axis, from the top down, each given as its radius and height.
    struct Ring {
        float radius, z;
        float normal_outward, normal_up;
    };
    void AddLathe(Vec3 origin, const std::vector<Ring>& rings, int segments);

    /// Here a "copy" is a vertex that is stored as its source, with texture coordinates of its own.
    ImportedModel model_ = {.frames = {{"stand", {}, {}}}};
    uint32_t skin_ = 0;
    int bone_ = -1;
};

}  // namespace tesmar
