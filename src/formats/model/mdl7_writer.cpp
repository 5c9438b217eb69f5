// Writes "MDL7" files with complete records.
#include "formats/model/mdl7_writer.h"

#include <cstdio>

#include "base/text.h"
#include "formats/model/skin_reader.h"

namespace tesmar {

// Builds an MDL7 file in memory from front to back. Begin writes an unfinished header and
// remembers its place, the calls in between append records and raise counts in the kept copy, and
// End writes that copy over the first. A field set after Begin therefore reaches the output only
// through a later patch. Callers go in file order: bones, groups, deformers, detail chunks, and
// within a group skins, texture coordinates, triangles, vertices, frames. Finish completes the
// file header last.
template <class Header>
void MDL7W::Begin(Pending<Header>& pending, const Header& header) {
    pending = {header, out_.Size()};
    out_.Write(header);
}

template <class Header>
void MDL7W::End(Pending<Header>& pending) {
    // Only the headers of groups, deformers and detail chunks have a size. It counts the header,
    // so an empty group has 44.
    if constexpr (requires { pending.header.size; }) pending.header.size = out_.Size() - pending.offset;
    out_.Patch(pending.offset, pending.header);
}

bool MDL7W::Enter(Section section) {
    // Sections may be left out but not reopened: after a triangle, a texture coordinate is refused
    // and nothing is written.
    if (section < section_) return false;
    section_ = section;
    return true;
}

void MDL7W::WriteTriangle(const MdlTriangle& triangle) {
    const auto write_corners = [&](const MdlCorners& corners) {
        // -1 becomes 0xFFFF, which the reader turns back into -1.
        for (int32_t index : corners) out_.U16(static_cast<uint16_t>(index));
    };
    write_corners(triangle.vertices);
    write_corners(triangle.tex_coords[0]);
    out_.I32(triangle.skin);
    // Without a second set its corners are written as zeros, and the negative skin after them
    // tells that there is none.
    write_corners(triangle.second_skin < 0 ? MdlCorners{} : triangle.tex_coords[1]);
    out_.I32(triangle.second_skin);
}

// Serves group vertices, where the index is a bone, and frame vertices, where it is a vertex: both
// records are 12 + 2 + 12 = 26 bytes.
void MDL7W::WriteVertex(Vec3 position, int64_t index, Vec3 normal) {
    out_.Write(position);
    out_.U16(static_cast<uint16_t>(index));
    out_.Write(normal);
}

MDL7W::MDL7W() {
    Mdl7Header header{};
    std::memcpy(header.magic, "MDL7", sizeof header.magic);
    Begin(file_, header);
}

// With 1000 bytes and details from 800 on, the sizes become 800 and 200; without details, 1000 and
// 0. Nothing is appended, so it can be called again.
const Bytes& MDL7W::Finish() {
    file_.header.data_size = detail_offset_.value_or(out_.Size());
    file_.header.detail_size = out_.Size() - file_.header.data_size;
    End(file_);
    return out_.Data();
}

bool MDL7W::Save(const std::string& path) {
    const Bytes& bytes = Finish();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed after a failed write too, and the result of closing counts because
    // buffered bytes may fail only then.
    return std::fclose(file) == 0 && written;
}

bool MDL7W::AddBone(int parent, Vec3 offset, std::string_view name) {
    if (file_.header.group_count > 0) return false;
    ++file_.header.bone_count;
    out_.U16(static_cast<uint16_t>(parent));
    out_.U16(0);
    out_.Write(offset);
    out_.FixedText(name.substr(0, kMdl7BoneNameSize - 1), kMdl7BoneNameSize);
    return true;
}

void MDL7W::BeginGroup(std::string_view name) {
    ++file_.header.group_count;
    section_ = Section::kSkins;
    Begin(group_, {});
    group_.header.type = kMdl7MeshGroup;
    Str_Copy(group_.header.name, name);
}

// Patches at once, so it also works after EndGroup, but it reaches only the group begun last. The
// reader takes the number of deformers from these counts.
void MDL7W::SetGroupDeformers(uint8_t deformer_count, uint8_t influence_count) {
    group_.header.deformer_count = deformer_count;
    group_.header.influence_count = influence_count;
    out_.Patch(group_.offset, group_.header);
}

void MDL7W::EndGroup() {
    section_ = Section::kOutsideGroup;
    End(group_);
}

bool MDL7W::BeginSkin(uint8_t type, std::string_view name) {
    if (!Enter(Section::kSkins)) return false;
    ++group_.header.skin_count;
    Begin(skin_, {});
    skin_.header.type = type;
    Str_Copy(skin_.header.name, name);
    return true;
}

void MDL7W::SetSkinInfo(uint32_t width, uint32_t height) {
    skin_.header.width = width;
    skin_.header.height = height;
}

// Tries the texels with the reader's own code, so SetSkinInfo must come first. They must be used
// up exactly: an indexed picture of 4 by 2 without mips takes 8 bytes, not 7 or 9.
bool MDL7W::WriteSkinTexels(ByteSpan texels) {
    ByteReader check(texels);
    ReadSkinPicture(check, skin_.header.type, skin_.header.width, skin_.header.height);
    if (!check.Ok() || !check.AtEnd()) return false;
    out_.Append(texels);
    return true;
}

// Goes between the texels and the effect. The type given to BeginSkin must have kSkinHasColors, as
// nothing here sets it.
void MDL7W::WriteSkinMaterial(const SkinColors& colors) { out_.Write(colors); }

void MDL7W::WriteSkinExtra(std::string_view effect) {
    out_.U32(effect.size());
    out_.Append(AsBytes(effect));
}

void MDL7W::EndSkin() { End(skin_); }

bool MDL7W::AddTexCoord(TexCoord coord) {
    if (!Enter(Section::kTexCoords)) return false;
    ++group_.header.tex_coord_count;
    out_.Write(coord);
    return true;
}

bool MDL7W::AddTriangle(const MdlTriangle& triangle) {
    if (!Enter(Section::kTriangles)) return false;
    ++group_.header.triangle_count;
    WriteTriangle(triangle);
    return true;
}

bool MDL7W::AddVertex(const MdlVertex& vertex) {
    if (!Enter(Section::kVertices)) return false;
    ++group_.header.vertex_count;
    WriteVertex(vertex.position, vertex.bone, vertex.normal);
    return true;
}

void MDL7W::BeginFrame(std::string_view name) {
    section_ = Section::kFrames;
    ++group_.header.frame_count;
    Begin(frame_, {});
    Str_Copy(frame_.header.name, name);
}

// All vertices of a frame come before its transforms, because the reader takes them in two runs.
void MDL7W::AddFrameVertex(const MovedVertex& vertex) {
    ++frame_.header.vertex_count;
    WriteVertex(vertex.position, vertex.index, vertex.normal);
}

void MDL7W::AddBoneTransform(const ImportedTransform& transform) {
    ++frame_.header.transform_count;
    out_.Write(transform.matrix);
    out_.U16(static_cast<uint16_t>(transform.bone));
    out_.U16(0);
}

void MDL7W::EndFrame() { End(frame_); }

void MDL7W::BeginDeformer(uint8_t type, uint32_t group) {
    Begin(deformer_, {});
    deformer_.header.type = type;
    deformer_.header.group = group;
}

void MDL7W::BeginDeformerEntry(uint32_t bone, std::string_view name) {
    ++deformer_.header.entry_count;
    Begin(deformer_entry_, {});
    deformer_entry_.header.bone = bone;
    Str_Copy(deformer_entry_.header.name, name);
}

void MDL7W::AddWeight(uint32_t vertex, float weight) {
    ++deformer_entry_.header.weight_count;
    out_.U32(vertex);
    out_.F32(weight);
}

void MDL7W::EndDeformerEntry() { End(deformer_entry_); }

void MDL7W::EndDeformer() { End(deformer_); }

void MDL7W::BeginDetailChunk() {
    // The first chunk marks where data_size ends, so groups and deformers must be finished by
    // then.
    if (!detail_offset_) detail_offset_ = out_.Size();
    Begin(detail_chunk_, {kMdl7TriangleChunk, 0, 0});
}

void MDL7W::BeginDetailGroup(uint32_t group) {
    ++detail_chunk_.header.group_count;
    Begin(detail_group_, {group, 0});
}

void MDL7W::BeginDetailList(uint32_t tag) {
    ++detail_group_.header.list_count;
    Begin(detail_list_, {tag, 0});
}

void MDL7W::AddDetailTriangle(const MdlTriangle& triangle) {
    ++detail_list_.header.triangle_count;
    WriteTriangle(triangle);
}

void MDL7W::EndDetailList() { End(detail_list_); }

void MDL7W::EndDetailGroup() { End(detail_group_); }

void MDL7W::EndDetailChunk() { End(detail_chunk_); }

}  // namespace tesmar
