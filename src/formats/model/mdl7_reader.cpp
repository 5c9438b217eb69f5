// Reads "MDL7" files in one pass. Each record is cut out at the size that the header gives for its kind and read field
// by field: the records are not aligned, and may end early.
#include <algorithm>

#include "base/text.h"
#include "formats/model/mdl.h"
#include "formats/model/mdl7_layout.h"
#include "formats/model/skin_reader.h"

namespace tesmar {
namespace {

// Walks an MDL7 body from front to back and fills one MdlFile. ReadMdl7 checks the magic and
// bounds the body, then Mdl7Reader::Read takes bones, groups, deformers and detail lists in that
// order. ForEachRecord cuts out each sized record, while data that follows a record, such as
// texels or the vertices of a frame, comes from reader_ itself. Groups leave behind the deformer
// count, the influence count and the default skin for later steps. A failure in reader_ stops the
// loops and makes Read return nothing.
constexpr size_t kDetailLevels = 3;

int32_t ReadIndex(ByteReader& record) {
    const uint16_t index = record.U16();
    return index == kMdl7None ? -1 : index;
}

// Braces evaluate left to right, so the corners keep their stored order; the arguments of a plain
// call might not.
MdlCorners ReadCorners(ByteReader& record) { return {ReadIndex(record), ReadIndex(record), ReadIndex(record)}; }

/// The last byte of a name field counts as its terminator.
std::string ReadName(ByteReader& record, size_t field_size) {
    return std::string(record.FixedText(field_size).substr(0, field_size - 1));
}

class Mdl7Reader {
public:
    Mdl7Reader(ByteReader body, const Mdl7Header& header) : reader_(body), header_(header) {}

    std::optional<MdlFile> Read() {
        file_.has_normals = true;
        ForEachRecord(header_.bone_count, header_.sizes.bone, [&](ByteReader& record) { ReadBone(record); });
        for (uint32_t i = 0; i < header_.group_count && reader_.Ok(); ++i) file_.groups.push_back(ReadGroup());
        // Deformers can be left unread without losing the place, since ReadDetailLump seeks to an
        // absolute offset.
        if (influence_count_ > 1) {
            for (uint32_t i = 0; i < deformer_count_ && reader_.Ok(); ++i) ReadDeformer();
        }
        ReadDetailLump();
        if (!reader_.Ok()) return std::nullopt;
        return std::move(file_);
    }

private:
    /// A record that is too short for the fields which `read` insists on fails the file.
    template <class Read>
    void ForEachRecord(uint32_t count, uint32_t size, Read read) {
        // Asks for the room of all records first, so that a count far beyond the file fails before
        // anything is stored. Skins and frames have more data between their records, so for them
        // this is only a lower bound.
        reader_.Require(count, size);
        for (uint32_t i = 0; i < count && reader_.Ok(); ++i) {
            // Moves reader_ past the whole record: extra fields at its end are dropped, and `read`
            // can take what follows from reader_. A failure in the cut-out reader has to be passed
            // on below.
            ByteReader record = reader_.Sub(size);
            read(record);
            if (!record.Ok()) reader_.Fail();
        }
    }

    void ReadBone(ByteReader& record) {
        ImportedBone& bone = file_.bones.emplace_back();
        bone.parent = ReadIndex(record);
        record.Skip(sizeof(uint16_t));
        bone.offset = record.Read<Vec3>();
        // A complete bone has 2 + 2 + 12 + 20 = 36 bytes; one of 16 ends before its name, which
        // stays empty.
        if (record.Remaining() >= kMdl7BoneNameSize) bone.name = ReadName(record, kMdl7BoneNameSize);
    }

    MdlGroup ReadGroup() {
        const auto header = reader_.Read<Mdl7GroupHeader>();
        deformer_count_ += header.deformer_count;
        influence_count_ = std::max(influence_count_, header.influence_count);

        MdlGroup group;
        group.is_mesh = header.type == kMdl7MeshGroup;
        // Returned without content, so that the group numbers in deformers and detail lists still
        // fit. A size of 44, the header alone, fails as well.
        if (!group.is_mesh) {
            if (header.size <= sizeof header) reader_.Fail();
            reader_.Skip(header.size - sizeof header);
            return group;
        }
        ForEachRecord(header.skin_count, header_.sizes.skin,
                      [&](ByteReader& record) { group.skins.push_back(ReadSkin(record)); });
        ForEachRecord(header.tex_coord_count, header_.sizes.tex_coord,
                      [&](ByteReader& record) { group.tex_coords.push_back(record.Read<TexCoord>()); });
        group.triangles = ReadTriangles(header.triangle_count);
        ForEachRecord(header.vertex_count, header_.sizes.vertex, [&](ByteReader& record) {
            MdlVertex& vertex = group.vertices.emplace_back();
            vertex.position = record.Read<Vec3>();
            vertex.bone = ReadIndex(record);
            vertex.normal = ReadNormal(record);
        });
        ForEachRecord(header.frame_count, header_.sizes.frame,
                      [&](ByteReader& record) { group.frames.push_back(ReadFrame(record)); });
        return group;
    }

    // `header` is the cut-out record; the picture, the material and the effect follow it in
    // reader_, in this order. The name is set after ReadSkinPicture because that returns a new
    // skin.
    ImportedSkin ReadSkin(ByteReader& header) {
        const uint8_t type = header.U8();
        header.Skip(sizeof(Mdl7SkinHeader::padding));
        const uint32_t width = header.U32();
        const uint32_t height = header.U32();

        ImportedSkin skin = ReadSkinPicture(reader_, type, width, height);
        if (header.Remaining() >= kMdl7NameSize) skin.name = ReadName(header, kMdl7NameSize);
        if (skin.kind == SkinKind::kReference) default_skin_ = static_cast<int32_t>(skin.referenced_skin);
        if (type & kSkinHasColors) {
            ForEachRecord(1, header_.sizes.material,
                          [&](ByteReader& record) { skin.colors = record.Read<SkinColors>(); });
        }
        if (type & kSkinHasEffect) skin.effect = reader_.FixedText(reader_.U32());
        return skin;
    }

    std::vector<MdlTriangle> ReadTriangles(uint32_t count) {
        std::vector<MdlTriangle> triangles;
        ForEachRecord(count, header_.sizes.triangle, [&](ByteReader& record) {
            MdlTriangle& triangle = triangles.emplace_back();
            triangle.vertices = ReadCorners(record);
            triangle.tex_coords[0] = ReadCorners(record);
            // A record of 12 bytes holds corners only and takes the default skin; from 16 bytes on
            // it names its own. Sizes from 16 to 25 leave the second set at -1.
            triangle.skin = record.Remaining() >= sizeof(int32_t) ? record.I32() : default_skin_;
            if (record.Size() < Mdl7RecordSizes().triangle) return;
            triangle.tex_coords[1] = ReadCorners(record);
            triangle.second_skin = record.I32();
        });
        return triangles;
    }

    /// Short records hold an index into the normal table, which is too coarse to light by.
    Vec3 ReadNormal(ByteReader& record) {
        if (record.Remaining() >= sizeof(Vec3)) return record.Read<Vec3>();
        // One short record, in a group or in a frame, clears this for the whole file.
        file_.has_normals = false;
        return {};
    }

    ImportedFrame ReadFrame(ByteReader& header) {
        ImportedFrame frame;
        frame.name = ReadName(header, kMdl7NameSize);
        const uint32_t vertex_count = header.U32();
        const uint32_t transform_count = header.U32();
        ForEachRecord(vertex_count, header_.sizes.frame_vertex, [&](ByteReader& record) {
            const Vec3 position = record.Read<Vec3>();
            const uint16_t index = record.U16();
            const Vec3 normal = ReadNormal(record);
            // An index of 0xFFFF names no vertex. Its normal is read all the same, so a short
            // record still clears has_normals.
            if (index != kMdl7None) frame.vertices.push_back({index, position, normal});
        });
        ForEachRecord(transform_count, header_.sizes.transform, [&](ByteReader& record) {
            const Mat4 matrix = record.Read<Mat4>();
            const uint16_t bone = record.U16();
            if (bone != kMdl7None) frame.transforms.push_back({bone, matrix});
        });
        return frame;
    }

    void ReadDeformer() {
        const auto header = reader_.Read<Mdl7DeformerHeader>();
        // In 64 bits, a size below the header's 16 wraps to a distance that no file has: 8 - 16
        // gives 2^64 - 8.
        if (header.type != kMdl7WeightDeformer) return reader_.Skip(uint64_t{header.size} - sizeof header);
        // Checked here because it is used as a subscript at once; bone and vertex indices are only
        // stored.
        if (header.group >= file_.groups.size()) return reader_.Fail();

        std::vector<ImportedWeight>& weights = file_.groups[header.group].weights;
        for (uint32_t i = 0; i < header.entry_count && reader_.Ok(); ++i) {
            const auto entry = reader_.Read<Mdl7DeformerEntry>();
            ForEachRecord(entry.weight_count, sizeof(uint32_t) + sizeof(float), [&](ByteReader& record) {
                weights.push_back({entry.bone, record.U32(), record.F32()});
            });
        }
    }

    void ReadDetailLump() {
        // data_size counts from the start of the file. So does the body, because ReadMdl7 skips
        // the header inside it and not before cutting it out.
        reader_.Seek(header_.data_size);
        while (reader_.Remaining() >= sizeof(Mdl7DetailChunk)) {
            const auto chunk = reader_.Read<Mdl7DetailChunk>();
            if (chunk.type != kMdl7TriangleChunk) {
                reader_.Skip(uint64_t{chunk.size} - sizeof chunk);
                continue;
            }
            for (uint32_t i = 0; i < chunk.group_count && reader_.Ok(); ++i) ReadDetailGroup();
        }
    }

    /// Lists beyond the third, and those of a group that does not exist, are read and dropped.
    void ReadDetailGroup() {
        const auto entry = reader_.Read<Mdl7DetailGroup>();
        std::vector<std::vector<MdlTriangle>> lists;
        for (uint32_t i = 0; i < entry.list_count && reader_.Ok(); ++i) {
            std::vector<MdlTriangle> list = ReadTriangles(reader_.Read<Mdl7DetailList>().triangle_count);
            if (lists.size() < kDetailLevels) lists.push_back(std::move(list));
        }
        // A later entry for the same group replaces the earlier lists.
        if (entry.group < file_.groups.size()) file_.groups[entry.group].detail_lists = std::move(lists);
    }

    ByteReader reader_;
    const Mdl7Header header_;
    MdlFile file_;
    // Summed over all groups, meshes or not, because the deformers stand together after the last
    // group.
    uint32_t deformer_count_ = 0;
    uint8_t influence_count_ = 0;
    int32_t default_skin_ = -1;  ///< For triangles too short to name one: the skin that was last referred to.
};

}  // namespace

std::optional<MdlFile> ReadMdl7(ByteSpan file) {
    ByteReader whole(file);
    const auto header = whole.Peek<Mdl7Header>();
    if (Str_Field(header.magic) != "MDL7") return std::nullopt;

    // Added in 64 bits, since 0xFFFFFFFF + 1 would be 0 in 32. The body ends before the second
    // lump, so ReadDetailLump cannot take that for chunks.
    ByteReader body = whole.Sub(uint64_t{header.data_size} + header.detail_size);
    // A file that is cut short within this lump is refused, although its content is not used.
    if (!whole.Require(header.second_lump_size)) return std::nullopt;
    body.Skip(sizeof header);
    return Mdl7Reader(body, header).Read();
}

}  // namespace tesmar
