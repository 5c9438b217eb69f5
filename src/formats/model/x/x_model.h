// What a .x file holds, still in its own axes, where y is up.
#pragma once

#include <cstdio>
#include <map>
#include <memory>

#include "base/text.h"
#include "formats/model/imported_model.h"

namespace tesmar {

struct XVertex {
    Vec3 position{}, normal{};
    TexCoord uv{};
    std::string heaviest_bone;
    float heaviest_weight = 0;
};

struct XMeshData {
    std::vector<XVertex> vertices;
    std::vector<std::array<uint32_t, 3>> triangles;
    uint32_t material = 0;  ///< The last of its list, which all its triangles take.
    bool has_normals = false;
};

/// A frame or a mesh.
struct XNode {
    std::string name;
    int32_t parent = -1;
    XMeshData mesh;
};

/// A rotation as x, y, z, w.
using XQuaternion = std::array<float, 4>;

/// The keys of one frame, by time.
struct XAnimation {
    std::string frame_name;
    std::map<uint32_t, Mat4> matrices;
    std::map<uint32_t, XQuaternion> rotations;
    std::map<uint32_t, Vec3> scales, positions;
};

struct XAnimationSet {
    std::string name;
    std::vector<XAnimation> animations;
    uint32_t step = 1;  ///< The time between two sampled frames.
    uint32_t frame_count = 0;
};

struct XModel {
    std::vector<XNode> nodes;  ///< Depth first, so each comes after its parent.
    std::vector<ImportedSkin> materials;
    NoCaseMap<Mat4> offset_matrices;  ///< By bone: from the mesh's space into the bone's.
    std::vector<XAnimationSet> animation_sets;
};

/// The trace of the last file that was read. If it cannot be created, there is none.
class XLog {
public:
    void Write(int depth, const std::string& line) {
        if (file_) std::fprintf(file_.get(), "%s%s\n", std::string(depth, '\t').c_str(), line.c_str());
    }

private:
    struct Close {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Close> file_{std::fopen("c:\\MSXFR.txt", "w")};
};

/// Parses a file. A frame, mesh or animation set that is faulty is left out. Nothing if the parser refuses the file.
std::optional<XModel> XFile_Parse(ByteSpan file, XLog& log);

/// Sets the step to the shortest time between two keys, and the frame count to reach the last key. False if that makes
/// more frames than any model can use.
bool XAnimationSet_PlanFrames(XAnimationSet& set);

/// The transform of the animation's frame at a time. Matrix keys are not blended, and hide the other kinds.
Mat4 XAnimation_Evaluate(const XAnimation& animation, uint32_t time);

}  // namespace tesmar
