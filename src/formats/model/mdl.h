// The MDL family of model files, as they are stored: groups of triangles whose corners name a vertex and texture
// coordinates separately. The readers only keep within the file; MergeMdlGroups checks what the indices point at.
#pragma once

#include "formats/model/imported_model.h"

namespace tesmar {

/// Three indices into a group's vertices or texture coordinates; -1 stands for no texture coordinates.
using MdlCorners = std::array<int32_t, 3>;

struct MdlTriangle {
    MdlCorners vertices{};
    std::array<MdlCorners, 2> tex_coords = {{{-1, -1, -1}, {-1, -1, -1}}};
    int32_t skin = -1;
    int32_t second_skin = -1;  ///< 0 or more says that the model has two sets of texture coordinates.
};

struct MdlVertex {
    Vec3 position{};
    Vec3 normal{};  ///< Points inwards, as all normals in these files do.
    int32_t bone = -1;
};

struct MdlGroup {
    bool is_mesh = true;
    std::vector<ImportedSkin> skins;
    std::vector<TexCoord> tex_coords;
    std::vector<MdlTriangle> triangles;
    std::vector<MdlVertex> vertices;
    std::vector<ImportedFrame> frames;
    std::vector<std::vector<MdlTriangle>> detail_lists;  ///< At most three.
    std::vector<ImportedWeight> weights;
};

struct MdlFile {
    std::vector<ImportedBone> bones;
    std::vector<MdlGroup> groups;
    bool has_normals = false;
};

/// Reads an "MDL7" file.
std::optional<MdlFile> ReadMdl7(ByteSpan file);

/// Reads one of the layouts without bones or groups: "IDPO", "MDL2" to "MDL6" and "IDP2".
std::optional<MdlFile> ReadClassicMdl(ByteSpan file);

/// Makes one mesh of all groups, copying each vertex as often as its corners differ in their texture coordinates.
/// Nothing if there is no mesh group or an index points nowhere.
std::optional<ImportedModel> MergeMdlGroups(MdlFile file);

}  // namespace tesmar
