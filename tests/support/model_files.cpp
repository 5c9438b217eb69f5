// Stores a built model in each of the file formats.
#include <algorithm>

#include "base/text.h"
#include "formats/model/mdl7_writer.h"
#include "support/model_builder.h"

namespace tesmar {
namespace {

// Turns the built model into bytes or text by three routes: Build feeds the MDL7 writer,
// ClassicWriter packs the older binary layouts, and BuildXText prints a .x file with the help of
// XSkeleton. The binary routes send triangles through StoredTriangle, which points a copy's corner
// at its source vertex but keeps the copy's own texture coordinates. The .x text writes copies out
// as full vertices instead. The builder's model is never changed, so one model can be stored in
// several formats, and each format wants its blocks in a fixed order.
int32_t StoredVertex(const ImportedModel& model, uint32_t corner) {
    const int32_t source = model.vertices.at(corner).source;
    return source < 0 ? static_cast<int32_t>(corner) : source;
}

bool HasSecondSet(const ImportedModel& model) {
    // One vertex with a second coordinate other than zero is enough to give the whole file a
    // second set.
    return std::any_of(model.vertices.begin(), model.vertices.end(),
                       [](const ImportedVertex& vertex) { return vertex.tex_coords[1] != TexCoord{}; });
}

/// The texture coordinates are stored in the order of the vertices: all of the first set, then all of the second.
MdlTriangle StoredTriangle(const ImportedModel& model, const ImportedTriangle& triangle, bool two_sets) {
    MdlTriangle stored = {.skin = static_cast<int32_t>(triangle.skin), .second_skin = two_sets ? 0 : -1};
    for (int i = 0; i < 3; ++i) {
        stored.vertices[i] = StoredVertex(model, triangle.corners[i]);
        stored.tex_coords[0][i] = triangle.corners[i];
        // The second set starts after one coordinate for each vertex, copies included. In a cube
        // of 24 vertices after sharing, corner 8 is a copy of source 1, so it stores vertex 1 and
        // the coordinates 8 and 32.
        stored.tex_coords[1][i] = triangle.corners[i] + model.vertices.size();
    }
    return stored;
}

void WriteSkin(MDL7W& out, ImportedSkin skin) {
    // The file name is stored with a closing zero. The skin was passed by value, so the model's
    // own name stays without one.
    if (skin.kind == SkinKind::kExternal) skin.data.push_back(0);
    out.BeginSkin(SkinType(skin), skin.name);
    if (skin.kind == SkinKind::kReference) {
        out.SetSkinInfo(skin.referenced_skin, 0);
    } else {
        // Data without a picture size is stored as its number of bytes by 1. An external
        // "wall.tga" gives 9 by 1, as the closing zero is already counted.
        skin.width ? out.SetSkinInfo(skin.width, skin.height) : out.SetSkinInfo(skin.data.size(), 1);
        out.WriteSkinTexels(skin.data);
    }
    if (skin.colors) out.WriteSkinMaterial(*skin.colors);
    if (skin.effect) out.WriteSkinExtra(*skin.effect);
    out.EndSkin();
}

void WriteFrame(MDL7W& out, const ImportedFrame& frame) {
    out.BeginFrame(frame.name);
    // The indices fit the stored vertices because Build writes only sources, which come first in
    // the model. Normals are flipped here as they are there.
    for (const MovedVertex& vertex : frame.vertices)
        out.AddFrameVertex({vertex.index, vertex.position, -vertex.normal});
    for (const ImportedTransform& transform : frame.transforms) out.AddBoneTransform(transform);
    out.EndFrame();
}

void WriteWeights(MDL7W& out, const ImportedModel& model) {
    out.SetGroupDeformers(1, 4);
    out.BeginDeformer(kMdl7WeightDeformer, 0);
    for (uint32_t bone = 0; bone < model.bones.size(); ++bone) {
        out.BeginDeformerEntry(bone, model.bones[bone].name);
        // Weights are kept in the order they were added but stored by bone, so the list is
        // searched once for each bone. A bone without weights still gets an entry.
        for (const ImportedWeight& weight : model.weights) {
            if (weight.bone == bone) out.AddWeight(weight.vertex, weight.weight);
        }
        out.EndDeformerEntry();
    }
    out.EndDeformer();
}

void WriteDetailLists(MDL7W& out, const ImportedModel& model, bool two_sets) {
    out.BeginDetailChunk();
    out.BeginDetailGroup(0);
    for (const auto& list : model.detail_lists) {
        out.BeginDetailList(0);
        // Detail lists hold triangles alone and use the vertices and texture coordinates of the
        // full mesh.
        for (const ImportedTriangle& triangle : list) out.AddDetailTriangle(StoredTriangle(model, triangle, two_sets));
        out.EndDetailList();
    }
    out.EndDetailGroup();
    out.EndDetailChunk();
}

// Writes the older layouts, whose differences come down to four flags set from the magic. An
// object is good for one Write, which adds to its own copy of the model and gives its buffer away.
class ClassicWriter {
public:
    ClassicWriter(ImportedModel model, std::string_view magic)
        : model_(std::move(model)),
          magic_(magic),
          seams_(magic == "IDPO" || magic == "MDL2"),
          file_skins_(magic == "IDP2"),
          sized_skins_(magic == "MDL5" || magic == "MDL6"),
          wide_(sized_skins_ || magic == "MDL4") {}

    Bytes Write() {
        // These layouts keep positions only in frames, so the first frame, empty until now, gets
        // the model as built. This comes before ChoosePacking, which has to see those positions.
        for (uint32_t i = 0; i < model_.source_vertex_count; ++i) {
            model_.frames[0].vertices.push_back({i, model_.vertices[i].position, {}});
        }
        ChoosePacking();
        // Texture coordinates are stored in texels, so a size is needed even without pictures; 256
        // by 256 serves then.
        if (!model_.skins.empty() && model_.skins[0].width)
            skin_size_ = {model_.skins[0].width, model_.skins[0].height};
        file_skins_ ? WriteFileSkinsHeader() : WriteHeader();
        for (const ImportedSkin& skin : model_.skins) WriteSkin(skin);
        WriteSurface();
        for (const ImportedFrame& frame : model_.frames) WriteFrame(frame);
        return out_.Release();
    }

private:
    void ChoosePacking() {
        Box box = kEmptyBox;
        for (const ImportedFrame& frame : model_.frames) {
            for (const MovedVertex& vertex : frame.vertices) Box_AddPoint(box, vertex.position);
        }
        translation_ = box.min;
        // One box around all frames gives a single scale, so every packed value fits. An extent
        // from -16 to 16 in 8 bits packs -16 as 0 and 16 as 255. The minimum extent of 1 keeps a
        // flat model from dividing by zero.
        scale_ = Vec_Max(box.max - box.min, {1, 1, 1}) / (wide_ ? 65535.0f : 255.0f);
    }

    void Words(std::initializer_list<size_t> words) {
        for (size_t word : words) out_.U32(word);
    }

    void WriteHeader() {
        out_.FixedText(magic_, 8);
        out_.Write(scale_);
        out_.Write(translation_);
        out_.Zeros(16);
        // Layouts with seams have one texture coordinate for each source vertex, so they store 0
        // in place of a separate count.
        Words({model_.skins.size(), skin_size_[0], skin_size_[1], model_.source_vertex_count, model_.triangles.size(),
               model_.frames.size(), seams_ ? 0 : model_.vertices.size(), 0, 0});
    }

    void WriteFileSkinsHeader() {
        out_.FixedText(magic_, 8);
        Words({skin_size_[0], skin_size_[1], 0, model_.skins.size(), model_.source_vertex_count, model_.vertices.size(),
               model_.triangles.size(), 0, model_.frames.size()});
        out_.Zeros(24);
    }

    void WriteSkin(const ImportedSkin& skin) {
        if (file_skins_) return out_.FixedText(AsText(skin.data), 64);
        out_.U32(SkinType(skin) & (kSkinKindMask | kSkinHasMips));
        // Layouts without this have only the header's size, taken from the first skin, for all
        // their skins.
        if (sized_skins_) Words({skin.width, skin.height});
        out_.Append(skin.data);
    }

    void WriteSurface() {
        // With seams, one index serves both position and texture coordinate, so the coordinates of
        // copies are left out.
        for (size_t i = 0; i < (seams_ ? model_.source_vertex_count : model_.vertices.size()); ++i) {
            const TexCoord uv = model_.vertices[i].tex_coords[0];
            // A u of 0.5 on a skin 256 wide is stored as 128.
            const auto s = static_cast<int16_t>(std::lround(uv.u * skin_size_[0]));
            const auto t = static_cast<int16_t>(std::lround(uv.v * skin_size_[1]));
            seams_ ? out_.Write(std::array<int32_t, 3>{0, s, t}) : out_.Write(std::array{s, t});
        }
        for (const ImportedTriangle& triangle : model_.triangles) {
            const MdlTriangle stored = StoredTriangle(model_, triangle, false);
            if (seams_) {
                out_.U32(1);
                out_.Write(stored.vertices);
                continue;
            }
            // Three vertices come first, then three texture coordinates, each in 16 bits, which
            // limits a model to 65536 of either.
            for (int32_t index : stored.vertices) out_.U16(index);
            for (int32_t index : stored.tex_coords[0]) out_.U16(index);
        }
    }

    void WriteFrame(const ImportedFrame& frame) {
        // This layout repeats the scale in each frame; the others have it once in the header.
        if (file_skins_) {
            out_.Write(scale_);
            out_.Write(translation_);
        } else {
            out_.U32(wide_ ? 2 : 0);
            out_.Zeros(wide_ ? 16 : 8);
        }
        out_.FixedText(frame.name, 16);
        for (const MovedVertex& vertex : frame.vertices) {
            for (int axis = 0; axis < 4; ++axis) {
                // Rounding to the nearest step keeps the error within half a step. The fourth
                // component is 0, and normals are not stored.
                const long packed = axis < 3 ? std::lround((vertex.position - translation_)[axis] / scale_[axis]) : 0;
                wide_ ? out_.U16(packed) : out_.U8(packed);
            }
        }
    }

    ImportedModel model_;
    const std::string_view magic_;
    // Members are initialized in this order, and wide_ is worked out from sized_skins_, which
    // therefore has to stand before it.
    const bool seams_, file_skins_, sized_skins_, wide_;
    std::array<uint32_t, 2> skin_size_ = {256, 256};
    Vec3 scale_{}, translation_{};
    ByteWriter out_;
};

/// The engine's units in one of a .x file's.
constexpr float kXUnit = 40;

/// A counted array of a .x file.
template <class Items, class Print>
std::string XArray(const Items& items, Print print) {
    std::string text = std::to_string(items.size()) + ";\n";
    // Addresses are compared rather than values, so an earlier item equal to the last does not end
    // the array. Items bring their own semicolon: two vectors end in ";," and ";;".
    for (const auto& item : items) text += print(item) + (&item == &items.back() ? ";\n" : ",\n");
    return text;
}

// Swapping y and z puts y up and also turns right-handed axes into left-handed ones, so triangles
// keep their corner order. Scaling is left to the caller, as normals must not be scaled.
std::string XVector(Vec3 v) { return Str_Format("%f;%f;%f;", v.x, v.z, v.y); }

/// A transform in engine axes and units as the file stores it: y up, and its move in the file's unit.
std::string XMatrix(Mat4 m) {
    // Rows and columns are both swapped, so that the matrix takes in and gives out vectors with y
    // up. Row 3 is the move and the only part that is scaled: 40 units become 1.
    std::swap(m.m[1], m.m[2]);
    for (auto& row : m.m) std::swap(row[1], row[2]);
    for (int column = 0; column < 3; ++column) m.m[3][column] /= kXUnit;
    std::string text;
    for (int i = 0; i < 16; ++i) text += Str_Format("%f%s", m.m[i / 4][i % 4], i < 15 ? "," : ";;");
    return text;
}

Mat4 Translation(Vec3 v) { return Mat4_FromRotation(Mat_Identity(), v); }

/// The skeleton of a .x file: its frames, its skin weights and its animation sets. A file's frame holds its transform
/// from its parent's space; a bone's weights hold the move from the mesh to its joint.
class XSkeleton {
public:
    explicit XSkeleton(const ImportedModel& model) : model_(model) {
        for (const ImportedBone& bone : model.bones) {
            // Offsets are added up to joints in the mesh's space. A parent has to come before its
            // children, or `at` throws.
            joints_.push_back(bone.offset + (bone.parent < 0 ? Vec3{} : joints_.at(bone.parent)));
        }
    }

    /// Frames nested as the bones are, each at rest.
    std::string Frames(int parent = -1) const {
        std::string text;
        for (size_t bone = 0; bone < model_.bones.size(); ++bone) {
            // Starting from -1 finds the roots, and each call finds the children of one bone, so
            // the text nests to the depth of the skeleton.
            if (model_.bones[bone].parent != parent) continue;
            text += "Frame " + model_.bones[bone].name + " {\nFrameTransformMatrix { " +
                    XMatrix(Translation(model_.bones[bone].offset)) + " }\n" + Frames(bone) + "}\n";
        }
        return text;
    }

    /// Vertices that have no weights of their own follow their bone alone.
    std::string Weights() const {
        std::vector<std::vector<std::pair<uint32_t, float>>> by_bone(model_.bones.size());
        std::vector<bool> weighted(model_.vertices.size());
        for (const ImportedWeight& weight : model_.weights) {
            by_bone.at(weight.bone).push_back({weight.vertex, weight.weight});
            weighted.at(weight.vertex) = true;
        }
        for (uint32_t i = 0; i < model_.vertices.size(); ++i) {
            // A vertex without a bone or weights is listed nowhere.
            if (!weighted[i] && model_.vertices[i].bone >= 0) by_bone.at(model_.vertices[i].bone).push_back({i, 1});
        }
        std::string text = Str_Format("XSkinMeshHeader { 4; 4; %d; }\n", static_cast<int>(model_.bones.size()));
        for (size_t bone = 0; bone < model_.bones.size(); ++bone) {
            const auto& weights = by_bone[bone];
            text += "SkinWeights {\n\"" + model_.bones[bone].name + "\";\n" + std::to_string(weights.size()) + ";\n";
            // The loops below put the closing semicolon after the last item, so two empty arrays
            // need theirs written here.
            if (weights.empty()) text += ";\n;\n";
            for (size_t i = 0; i < weights.size(); ++i)
                text += std::to_string(weights[i].first) + (i + 1 < weights.size() ? "," : ";\n");
            for (size_t i = 0; i < weights.size(); ++i)
                text += Str_Format("%f%s", weights[i].second, i + 1 < weights.size() ? "," : ";\n");
            text += XMatrix(Translation(-joints_[bone])) + "\n}\n";
        }
        return text;
    }

    /// One set for each bone frame, named as the frame, with one key for each bone.
    std::string AnimationSets() const {
        std::string text;
        for (const ImportedFrame& frame : model_.frames) {
            // Frames of moved vertices, and the first frame, have no transforms and give no set.
            if (frame.transforms.empty()) continue;
            text += "AnimationSet " + frame.name + " {\n";
            for (const ImportedTransform& transform : frame.transforms) {
                text += "Animation {\n{" + model_.bones.at(transform.bone).name + "}\nAnimationKey { 4; 1; 0; 16; " +
                        XMatrix(FrameMatrix(transform)) + "; }\n}\n";
            }
            text += "}\n";
        }
        return text;
    }

private:
    /// The engine chains the transforms of a frame in the mesh's space, the file the frames' in their parents' spaces.
    Mat4 FrameMatrix(const ImportedTransform& transform) const {
        const int parent = model_.bones.at(transform.bone).parent;
        const Vec3 parent_joint = parent < 0 ? Vec3{} : joints_[parent];
        // Read from the left: from the bone's own space out to its joint, through the frame's
        // transform, then into the parent's space. At rest, a joint at 40 under a parent at 20
        // gives a move of 20, the same offset that Frames writes.
        return Mat4_Multiply(Mat4_Multiply(Translation(joints_[transform.bone]), transform.matrix),
                             Translation(-parent_joint));
    }

    const ImportedModel& model_;
    std::vector<Vec3> joints_;
};

}  // namespace

Bytes ModelBuilder::Build() const {
    const bool two_sets = HasSecondSet(model_);
    MDL7W out;
    for (const ImportedBone& bone : model_.bones) out.AddBone(bone.parent, bone.offset, bone.name);
    out.BeginGroup("mesh");
    for (const ImportedSkin& skin : model_.skins) WriteSkin(out, skin);
    // The whole first set goes before the second, as StoredTriangle counts on it.
    for (int set = 0; set < (two_sets ? 2 : 1); ++set) {
        for (const ImportedVertex& vertex : model_.vertices) out.AddTexCoord(vertex.tex_coords[set]);
    }
    for (const ImportedTriangle& triangle : model_.triangles)
        out.AddTriangle(StoredTriangle(model_, triangle, two_sets));
    for (const ImportedVertex& vertex : model_.vertices) {
        // Copies are left out, which shifts no index because they follow the sources. A cube after
        // sharing stores 8 vertices but 24 texture coordinates.
        if (vertex.source < 0) out.AddVertex({vertex.position, -vertex.normal, vertex.bone});
    }
    for (const ImportedFrame& frame : model_.frames) WriteFrame(out, frame);
    out.EndGroup();
    if (!model_.weights.empty()) WriteWeights(out, model_);
    if (!model_.detail_lists.empty()) WriteDetailLists(out, model_, two_sets);
    return out.Finish();
}

// The magic is not checked: one that sets no flag gets the same layout as "MDL3".
Bytes ModelBuilder::BuildClassic(std::string_view magic) const { return ClassicWriter(model_, magic).Write(); }

std::string ModelBuilder::BuildXText() const {
    const XSkeleton skeleton(model_);
    // Each vertex has one normal, in the same order, so the same face list serves for positions
    // and for normals.
    const std::string faces = XArray(model_.triangles, [](const ImportedTriangle& triangle) {
        return Str_Format("3;%u,%u,%u;", triangle.corners[0], triangle.corners[1], triangle.corners[2]);
    });
    std::string text = "xof 0303txt 0032\n" + skeleton.Frames() + "Mesh model {\n";
    text +=
        XArray(model_.vertices, [](const ImportedVertex& vertex) { return XVector(vertex.position / kXUnit); }) + faces;
    text += "MeshNormals {\n";
    text +=
        XArray(model_.vertices, [](const ImportedVertex& vertex) { return XVector(vertex.normal); }) + faces + "}\n";
    text += "MeshTextureCoords {\n" +
            XArray(model_.vertices,
                   [](const ImportedVertex& vertex) {
                       return Str_Format("%f;%f;", vertex.tex_coords[0].u, vertex.tex_coords[0].v);
                   }) +
            "}\n";
    if (!model_.skins.empty()) {
        text += Str_Format("MeshMaterialList {\n%d;\n1;\n0;\n", static_cast<int>(model_.skins.size()));
        // Skins that are not external still get a material, without a texture, so that materials
        // and skins have the same numbers.
        for (const ImportedSkin& skin : model_.skins) {
            text += "Material {\n1.0;1.0;1.0;1.0;;\n0.0;\n0.0;0.0;0.0;;\n0.0;0.0;0.0;;\n";
            if (skin.kind == SkinKind::kExternal)
                text += "TextureFilename { \"" + std::string(AsText(skin.data)) + "\"; }\n";
            text += "}\n";
        }
        text += "}\n";
    }
    if (!model_.bones.empty()) text += skeleton.Weights();
    // The skin weights belong inside the mesh, which closes here; the animation sets stand outside
    // it and refer to the frames by name.
    return text + "}\n" + skeleton.AnimationSets();
}

}  // namespace tesmar
