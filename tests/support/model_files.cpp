// Stores a built model in each of the file formats.
#include <algorithm>

#include "base/text.h"
#include "formats/model/mdl7_writer.h"
#include "support/model_builder.h"

namespace tesmar {
namespace {

int32_t StoredVertex(const ImportedModel& model, uint32_t corner) {
    const int32_t source = model.vertices.at(corner).source;
    return source < 0 ? static_cast<int32_t>(corner) : source;
}

bool HasSecondSet(const ImportedModel& model) {
    return std::any_of(model.vertices.begin(), model.vertices.end(),
                       [](const ImportedVertex& vertex) { return vertex.tex_coords[1] != TexCoord{}; });
}

/// The texture coordinates are stored in the order of the vertices: all of the first set, then all of the second.
MdlTriangle StoredTriangle(const ImportedModel& model, const ImportedTriangle& triangle, bool two_sets) {
    MdlTriangle stored = {.skin = static_cast<int32_t>(triangle.skin), .second_skin = two_sets ? 0 : -1};
    for (int i = 0; i < 3; ++i) {
        stored.vertices[i] = StoredVertex(model, triangle.corners[i]);
        stored.tex_coords[0][i] = triangle.corners[i];
        stored.tex_coords[1][i] = triangle.corners[i] + model.vertices.size();
    }
    return stored;
}

void WriteSkin(MDL7W& out, ImportedSkin skin) {
    if (skin.kind == SkinKind::kExternal) skin.data.push_back(0);
    out.BeginSkin(SkinType(skin), skin.name);
    if (skin.kind == SkinKind::kReference) {
        out.SetSkinInfo(skin.referenced_skin, 0);
    } else {
        skin.width ? out.SetSkinInfo(skin.width, skin.height) : out.SetSkinInfo(skin.data.size(), 1);
        out.WriteSkinTexels(skin.data);
    }
    if (skin.colors) out.WriteSkinMaterial(*skin.colors);
    if (skin.effect) out.WriteSkinExtra(*skin.effect);
    out.EndSkin();
}

void WriteFrame(MDL7W& out, const ImportedFrame& frame) {
    out.BeginFrame(frame.name);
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
        for (const ImportedTriangle& triangle : list) out.AddDetailTriangle(StoredTriangle(model, triangle, two_sets));
        out.EndDetailList();
    }
    out.EndDetailGroup();
    out.EndDetailChunk();
}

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
        for (uint32_t i = 0; i < model_.source_vertex_count; ++i) {
            model_.frames[0].vertices.push_back({i, model_.vertices[i].position, {}});
        }
        ChoosePacking();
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
        if (sized_skins_) Words({skin.width, skin.height});
        out_.Append(skin.data);
    }

    void WriteSurface() {
        for (size_t i = 0; i < (seams_ ? model_.source_vertex_count : model_.vertices.size()); ++i) {
            const TexCoord uv = model_.vertices[i].tex_coords[0];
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
            for (int32_t index : stored.vertices) out_.U16(index);
            for (int32_t index : stored.tex_coords[0]) out_.U16(index);
        }
    }

    void WriteFrame(const ImportedFrame& frame) {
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
                const long packed = axis < 3 ? std::lround((vertex.position - translation_)[axis] / scale_[axis]) : 0;
                wide_ ? out_.U16(packed) : out_.U8(packed);
            }
        }
    }

    ImportedModel model_;
    const std::string_view magic_;
    const bool seams_, file_skins_, sized_skins_, wide_;
    std::array<uint32_t, 2> skin_size_ = {256, 256};
    Vec3 scale_{}, translation_{};
    ByteWriter out_;
};

/// A counted array of a .x file.
template <class Items, class Print>
std::string XArray(const Items& items, Print print) {
    std::string text = std::to_string(items.size()) + ";\n";
    for (const auto& item : items) text += print(item) + (&item == &items.back() ? ";\n" : ",\n");
    return text;
}

std::string XVector(Vec3 v) { return Str_Format("%f;%f;%f;", v.x, v.z, v.y); }

}  // namespace

Bytes ModelBuilder::Build() const {
    const bool two_sets = HasSecondSet(model_);
    MDL7W out;
    for (const ImportedBone& bone : model_.bones) out.AddBone(bone.parent, bone.offset, bone.name);
    out.BeginGroup("mesh");
    for (const ImportedSkin& skin : model_.skins) WriteSkin(out, skin);
    for (int set = 0; set < (two_sets ? 2 : 1); ++set) {
        for (const ImportedVertex& vertex : model_.vertices) out.AddTexCoord(vertex.tex_coords[set]);
    }
    for (const ImportedTriangle& triangle : model_.triangles)
        out.AddTriangle(StoredTriangle(model_, triangle, two_sets));
    for (const ImportedVertex& vertex : model_.vertices) {
        if (vertex.source < 0) out.AddVertex({vertex.position, -vertex.normal, vertex.bone});
    }
    for (const ImportedFrame& frame : model_.frames) WriteFrame(out, frame);
    out.EndGroup();
    if (!model_.weights.empty()) WriteWeights(out, model_);
    if (!model_.detail_lists.empty()) WriteDetailLists(out, model_, two_sets);
    return out.Finish();
}

Bytes ModelBuilder::BuildClassic(std::string_view magic) const { return ClassicWriter(model_, magic).Write(); }

std::string ModelBuilder::BuildXText() const {
    constexpr float kUnit = 40;
    const std::string faces = XArray(model_.triangles, [](const ImportedTriangle& triangle) {
        return Str_Format("3;%u,%u,%u;", triangle.corners[0], triangle.corners[1], triangle.corners[2]);
    });
    std::string text = "xof 0303txt 0032\nMesh model {\n";
    text +=
        XArray(model_.vertices, [](const ImportedVertex& vertex) { return XVector(vertex.position / kUnit); }) + faces;
    text += "MeshNormals {\n";
    text +=
        XArray(model_.vertices, [](const ImportedVertex& vertex) { return XVector(vertex.normal); }) + faces + "}\n";
    text += "MeshTextureCoords {\n" +
            XArray(model_.vertices,
                   [](const ImportedVertex& vertex) {
                       return Str_Format("%f;%f;", vertex.tex_coords[0].u, vertex.tex_coords[0].v);
                   }) +
            "}\n";
    if (model_.skins.empty()) return text + "}\n";

    text += Str_Format("MeshMaterialList {\n%d;\n1;\n0;\n", static_cast<int>(model_.skins.size()));
    for (const ImportedSkin& skin : model_.skins) {
        text += "Material {\n1.0;1.0;1.0;1.0;;\n0.0;\n0.0;0.0;0.0;;\n0.0;0.0;0.0;;\n";
        if (skin.kind == SkinKind::kExternal)
            text += "TextureFilename { \"" + std::string(AsText(skin.data)) + "\"; }\n";
        text += "}\n";
    }
    return text + "}\n}\n";
}

}  // namespace tesmar
