// Turns a parsed .x file into a model: nodes into bones, animation sets into frames, and the file's axes into the
// engine's. The matrices of the file's frames play no part; joints come from the offset matrices of the skin.
#include "formats/model/x/x_model.h"
#include "formats/model/x_file.h"

namespace tesmar {
namespace {

// Turns the parsed nodes into bones, one joined mesh and sampled frames. Import adds the bones
// first, because vertices look up their bone by name and the sampling needs every bone's parent
// and offset matrix. Meshes follow, then the animation sets. A bone has the same index in
// model_.bones, offsets_ and the node list, and a parent's index is lower than its child's.
constexpr float kUnit = 40;
/// Bones times frames; sets beyond this are left out.
constexpr uint64_t kMostSamples = 1 << 21;

/// The identity for a matrix that has no inverse.
Mat4 Inverse(const Mat4& matrix) { return Mat4_Inverse(matrix).value_or(Mat4_Identity()); }

// Swaps y and z in the rows for the input and in the columns for the output, so the result does to
// swapped vectors what the matrix did to unswapped ones. A last row of (1, 2, 3, 1) becomes (1, 3,
// 2, 1).
Mat4 InEngineAxes(Mat4 matrix) {
    std::swap(matrix.m[1], matrix.m[2]);
    for (auto& row : matrix.m) std::swap(row[1], row[2]);
    return matrix;
}

class XImporter {
public:
    XImporter(XModel source, XLog& log) : source_(std::move(source)), log_(log) {}

    std::optional<ImportedModel> Import() {
        model_.unit = kUnit;
        model_.skins = std::move(source_.materials);
        AddBones();
        for (const XNode& node : source_.nodes) AddMesh(node.mesh);
        if (model_.vertices.empty()) return std::nullopt;
        model_.source_vertex_count = model_.vertices.size();
        for (size_t i = 0; i < source_.animation_sets.size(); ++i) AddFrames(source_.animation_sets[i], i);
        // The members are moved out, so an importer serves one call.
        return std::move(model_);
    }

private:
    void AddBones() {
        log_.Write(0, "\ncreate_bones_hierarchy");
        std::vector<Vec3> joints;
        for (XNode& node : source_.nodes) {
            log_.Write(1, "bone name: " + (node.name.empty() ? "?????" : node.name));
            // The size of joints is still this node's own index here, so a nameless third node
            // becomes unnamed2.
            if (node.name.empty()) node.name = Str_Format("unnamed%d", static_cast<int>(joints.size()));
            // Of several nodes with one name, the first gets the vertices weighted to it.
            bone_by_name_.try_emplace(node.name, joints.size());

            const auto offset = source_.offset_matrices.find(node.name);
            offsets_.push_back(offset == source_.offset_matrices.end() ? Mat4_Identity() : offset->second);
            joints.push_back(Vec_SwapYZ(Mat4_Row(Inverse(offsets_.back()), 3)));
            const Vec3 parent_joint = node.parent < 0 ? Vec3{} : joints[node.parent];
            model_.bones.push_back({joints.back() - parent_joint, node.parent, node.name});
        }
        log_.Write(0, "\ncreate_bones_hierarchy done");
    }

    void AddMesh(const XMeshData& mesh) {
        // Triangle corners count from the mesh's own first vertex. After 8 earlier vertices,
        // corners 0, 1, 2 become 8, 9, 10.
        const uint32_t first = model_.vertices.size();
        for (const XVertex& vertex : mesh.vertices) {
            // A vertex without weights has an empty name here. No bone has one after AddBones, so
            // the vertex gets -1.
            const auto bone = bone_by_name_.find(vertex.heaviest_bone);
            model_.vertices.push_back({Vec_SwapYZ(vertex.position),
                                       Vec_SwapYZ(vertex.normal),
                                       {vertex.uv, {}},
                                       bone == bone_by_name_.end() ? -1 : bone->second});
        }
        for (const auto& [a, b, c] : mesh.triangles)
            model_.triangles.push_back({{first + a, first + b, first + c}, mesh.material});
        if (!mesh.vertices.empty() && !mesh.has_normals) model_.has_normals = false;
    }

    void AddFrames(const XAnimationSet& set, int set_number) {
        // A set is taken whole or not at all. With 64 bones, all sets together may have 32768
        // frames.
        if ((model_.frames.size() + uint64_t{set.frame_count}) * model_.bones.size() > kMostSamples) return;
        NoCaseMap<const XAnimation*> by_frame;
        for (const XAnimation& animation : set.animations) by_frame.try_emplace(animation.frame_name, &animation);
        std::vector<const XAnimation*> animations;
        // The lookup yields null for a bone that no animation names.
        for (const ImportedBone& bone : model_.bones) animations.push_back(by_frame[bone.name]);

        const std::string name = set.name.empty() ? Str_Format("scene%d", set_number) : set.name;
        for (uint32_t k = 0; k < set.frame_count; ++k) {
            model_.frames.push_back({Str_Format("%s %d", name.c_str(), static_cast<int>(k)).substr(0, 15),
                                     {},
                                     XModel_PoseBones(animations, k * set.step)});
        }
    }

    /// The engine chains each bone's transform with its parent's, so a bone's is what its skin matrix adds to that.
    std::vector<ImportedTransform> XModel_PoseBones(std::span<const XAnimation* const> animations,
                                                    uint32_t time) const {
        std::vector<ImportedTransform> transforms;
        std::vector<Mat4> poses, skins;
        for (uint32_t bone = 0; bone < animations.size(); ++bone) {
            const int32_t parent = model_.bones[bone].parent;
            const Mat4 local = animations[bone] ? XAnimation_Evaluate(*animations[bone], time) : Mat4_Identity();
            // Vectors are rows, so the bone's own transform comes first and its parent's after it.
            poses.push_back(parent < 0 ? local : Mat4_Multiply(local, poses[parent]));
            skins.push_back(Mat4_Multiply(offsets_[bone], poses.back()));
            // This comes after both lists have grown, since children of an unanimated bone still
            // look up its entries.
            if (!animations[bone]) continue;
            // Takes the parent's share off. If the parent's skin matrix moves by (5, 0, 0) and the
            // bone's by (5, 2, 0), (0, 2, 0) remains and is stored as (0, 0, 2).
            const Mat4 relative = parent < 0 ? skins.back() : Mat4_Multiply(skins.back(), Inverse(skins[parent]));
            transforms.push_back({bone, InEngineAxes(relative)});
        }
        return transforms;
    }

    XModel source_;
    XLog& log_;
    ImportedModel model_;
    std::vector<Mat4> offsets_;  ///< By bone.
    NoCaseMap<int32_t> bone_by_name_;
};

}  // namespace

std::optional<ImportedModel> ImportXFile(ByteSpan file) {
    XLog log;
    std::optional<XModel> source = XFile_Parse(file, log);
    return source ? XImporter(std::move(*source), log).Import() : std::nullopt;
}

}  // namespace tesmar
