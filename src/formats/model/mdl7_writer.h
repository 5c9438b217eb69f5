// Writes "MDL7" files record by record: bones, then groups, then deformers, then the detail lump.
//
// The file grows in memory. A header whose counts are known only later is written when its part begins and again when
// it ends. The calls that return a result refuse a record whose place in the file has passed.
#pragma once

#include <string>

#include "formats/model/mdl.h"
#include "formats/model/mdl7_layout.h"

namespace tesmar {

class MDL7W {
public:
    MDL7W();

    /// The file as it stands, with its header complete.
    const Bytes& Finish();
    /// Finishes the file and stores it. False if it could not be written whole.
    bool Save(const std::string& path);

    /// Only before the first group. A root has the parent -1.
    bool AddBone(int parent, Vec3 offset, std::string_view name);

    void BeginGroup(std::string_view name);
    /// Announces the deformers that belong to the group, and the most bones that pull at one of its vertices.
    void SetGroupDeformers(uint8_t deformer_count, uint8_t influence_count);
    void EndGroup();

    /// `type` is a SkinKind with SkinTypeBits, which say what has to follow the texels.
    bool BeginSkin(uint8_t type, std::string_view name);
    /// For an image file or the name of one, its length and 1; for a reference, the skin that is meant and 0.
    void SetSkinInfo(uint32_t width, uint32_t height);
    /// All levels, one after the other. False unless they have the size that the skin's type and info call for.
    bool WriteSkinTexels(ByteSpan texels);
    void WriteSkinMaterial(const SkinColors& colors);
    void WriteSkinExtra(std::string_view effect);
    void EndSkin();

    bool AddTexCoord(TexCoord coord);
    bool AddTriangle(const MdlTriangle& triangle);
    bool AddVertex(const MdlVertex& vertex);

    void BeginFrame(std::string_view name);
    /// A frame's vertices come before its transforms.
    void AddFrameVertex(const MovedVertex& vertex);
    void AddBoneTransform(const ImportedTransform& transform);
    void EndFrame();

    void BeginDeformer(uint8_t type, uint32_t group);
    void BeginDeformerEntry(uint32_t bone, std::string_view name);
    void AddWeight(uint32_t vertex, float weight);
    void EndDeformerEntry();
    void EndDeformer();

    void BeginDetailChunk();
    void BeginDetailGroup(uint32_t group);
    void BeginDetailList(uint32_t tag);
    void AddDetailTriangle(const MdlTriangle& triangle);
    void EndDetailList();
    void EndDetailGroup();
    void EndDetailChunk();

private:
    enum class Section { kSkins, kTexCoords, kTriangles, kVertices, kFrames, kOutsideGroup };

    /// A header that will be written again.
    template <class Header>
    struct Pending {
        Header header{};
        size_t offset = 0;
    };

    template <class Header>
    void Begin(Pending<Header>& pending, const Header& header);
    template <class Header>
    void End(Pending<Header>& pending);

    bool Enter(Section section);
    void WriteTriangle(const MdlTriangle& triangle);
    void WriteVertex(Vec3 position, int64_t index, Vec3 normal);

    ByteWriter out_;
    Section section_ = Section::kOutsideGroup;
    std::optional<size_t> detail_offset_;
    Pending<Mdl7Header> file_;
    Pending<Mdl7GroupHeader> group_;
    Pending<Mdl7SkinHeader> skin_;
    Pending<Mdl7FrameHeader> frame_;
    Pending<Mdl7DeformerHeader> deformer_;
    Pending<Mdl7DeformerEntry> deformer_entry_;
    Pending<Mdl7DetailChunk> detail_chunk_;
    Pending<Mdl7DetailGroup> detail_group_;
    Pending<Mdl7DetailList> detail_list_;
};

}  // namespace tesmar
