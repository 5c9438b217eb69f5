// Walks the objects that the system's .x parser finds in a file.
//
// A file may redefine a template, so the data of an object is read as warily as the file itself would be.
#include <d3dx9mesh.h>
#include <dxfile.h>

#include <functional>

#include "formats/model/x/x_model.h"
#include "formats/model/x/x_templates.h"
#include "platform/com_ptr.h"
#include "platform/fault_guard.h"

namespace tesmar {
namespace {

// Copies the objects that the DirectX file parser yields into an XModel. XFile_Parse registers the
// templates, opens the file from memory and hands each top-level object to one XParser, which
// recurses through frames and gathers its results in model_. Failed reads travel up as false and
// drop the whole mesh or animation set, while the frame around it and its siblings go on. An error
// in the setup or in the top-level enumeration refuses the file.
constexpr int kDeepestNesting = 256;
/// References let a small file repeat a large mesh without end.
constexpr uint64_t kMostMeshBytes = 64 << 20;

// A key object stores one of these as its first word. ReadKeys refuses other values, 3 included.
enum KeyType : uint32_t { kRotationKeys = 0, kScaleKeys = 1, kPositionKeys = 2, kMatrixKeys = 4 };

/// A data object of the file, met directly or through a reference.
struct XObject {
    ComPtr<IDirectXFileData> data;
    bool by_reference = false;

    GUID Type() const {
        const GUID* type = nullptr;
        return SUCCEEDED(data->GetType(&type)) && type ? *type : GUID{};
    }

    // Asks for the length, then for the text. Going through c_str cuts the string at its
    // terminator, which would otherwise be part of the name and keep it from matching.
    std::string Name() const {
        DWORD size = 0;
        if (FAILED(data->GetName(nullptr, &size)) || size == 0) return {};
        std::string name(size, '\0');
        return SUCCEEDED(data->GetName(name.data(), &size)) ? name.c_str() : "";
    }

    ByteReader Members() const {
        DWORD size = 0;
        void* bytes = nullptr;
        return SUCCEEDED(data->GetData(nullptr, &size, &bytes)) ? ByteReader(bytes, size) : ByteReader();
    }

    /// Visits the children until `visit` returns false, and returns whether it never did.
    bool ForEachChild(const std::function<bool(const XObject&)>& visit) const {
        for (ComPtr<IDirectXFileObject> next; SUCCEEDED(data->GetNextObject(next.Put()));) {
            XObject child;
            ComPtr<IDirectXFileDataReference> reference;
            // A reference that does not resolve, or a child that is neither a reference nor a data
            // object, leaves child.data null and is passed over below.
            if (SUCCEEDED(next->QueryInterface(IID_IDirectXFileDataReference, reference.PutVoid()))) {
                child.by_reference = SUCCEEDED(reference->Resolve(child.data.Put()));
            } else {
                next->QueryInterface(IID_IDirectXFileData, child.data.PutVoid());
            }
            if (child.data && !visit(child)) return false;
        }
        return true;
    }
};

/// A string member is a pointer, unless the file has put a number of its own choosing there.
std::string ReadString(ByteReader& members) {
    const auto pointer = members.Read<const char*>();
    char text[MAX_PATH] = "";
    // The copy runs under a guard because the pointer may lead to memory that cannot be read. A
    // fault then fails the reader just as a null pointer does.
    if (!pointer || RunGuarded([&] { std::strncpy(text, pointer, sizeof text - 1); })) members.Fail();
    return text;
}

template <class Value>
void ReadKeyValues(ByteReader& members, uint32_t count, std::map<uint32_t, Value>& keys) {
    // The count comes from the file, so the loop also stops once the reader has failed.
    for (uint32_t i = 0; i < count && members.Ok(); ++i) {
        const uint32_t time = members.U32();
        // Each key states how many floats follow: 4 for a rotation, 3 for a scale or position, 16
        // for a matrix.
        if (members.U32() != sizeof(Value) / sizeof(float)) members.Fail();
        Value& value = keys[time] = members.Read<Value>();
        // The file puts w first, so (1, 0, 0, 0) turns into (0, 0, 0, 1).
        if constexpr (std::is_same_v<Value, XQuaternion>) std::rotate(value.begin(), value.begin() + 1, value.end());
    }
}

class XParser {
public:
    explicit XParser(XLog& log) : log_(log) {}

    XModel Finish() { return std::move(model_); }

    void XFile_ReadObject(const XObject& object, int32_t parent, int depth) {
        const GUID type = object.Type();
        // Frames are entered only where they are defined. Through references a frame could be met
        // below itself, and its bones would be added again at each visit. Meshes may be shared,
        // which mesh_bytes_ limits.
        if (object.by_reference && (type == TID_D3DRMFrame || type == TID_D3DRMFrameTransformMatrix)) return;
        const GUID announced[] = {TID_D3DRMFrame,       TID_D3DRMFrameTransformMatrix,
                                  TID_D3DRMMesh,        TID_D3DRMProgressiveMesh,
                                  TID_D3DRMMaterial,    TID_D3DRMAnimation,
                                  TID_D3DRMAnimationSet};
        if (std::ranges::find(announced, type) == std::end(announced)) return LogUnhandled(type);

        const std::string name = object.Name();
        log_.Write(depth, Str_Format("[%s] '%s'", XTemplate_Name(type), name.c_str()));
        // A frame at depth 256 gets its line in the trace but no node, which bounds the recursion.
        if (type == TID_D3DRMFrame && depth < kDeepestNesting) {
            ReadFrame(object, {name, parent, {}}, depth);
        } else if (type == TID_D3DRMFrameTransformMatrix) {
            if (object.Members().Require(sizeof(Mat4))) log_.Write(depth, "<loc matrix valid>");
        } else if (type == TID_D3DRMMesh) {
            XNode node = {name, parent, {}};
            // A refused mesh gives no node and so no bone. Materials it has already added stay in
            // the list, so the numbers held by other meshes keep their meaning.
            if (ReadMesh(object, node.mesh, depth)) model_.nodes.push_back(std::move(node));
        } else if (type == TID_D3DRMAnimationSet) {
            XAnimationSet set = {.name = name};
            // A set inside a frame is read and traced but not kept.
            if (ReadAnimationSet(object, set, depth) && parent < 0) model_.animation_sets.push_back(std::move(set));
        }
    }

private:
    void LogUnhandled(const GUID& type) { log_.Write(0, std::string("<default>::") + XTemplate_Name(type)); }

    bool PassOver(const XObject& object) {
        LogUnhandled(object.Type());
        return true;
    }

    void ReadFrame(const XObject& object, XNode node, int depth) {
        // The node goes in before its children, so a parent has the lower index. Children are
        // given that index and not a reference, which would dangle once the vector grows.
        const int32_t index = model_.nodes.size();
        model_.nodes.push_back(std::move(node));
        object.ForEachChild([&](const XObject& child) {
            XFile_ReadObject(child, index, depth + 1);
            return true;
        });
    }

    bool ReadMesh(const XObject& object, XMeshData& mesh, int depth) {
        ByteReader members = object.Members();
        // The sum includes refused meshes and is not reset. If a mesh of 40 MiB is met twice, the
        // second visit makes 80 and is refused, as is every mesh after it.
        mesh_bytes_ += members.Size();
        if (mesh_bytes_ > kMostMeshBytes) return false;
        for (Vec3 position : members.Array<Vec3>(members.U32())) mesh.vertices.push_back({.position = position});
        const uint32_t face_count = members.U32();
        log_.Write(depth, Str_Format("vertices: %d", static_cast<int>(mesh.vertices.size())));
        log_.Write(depth, Str_Format("faces: %d", static_cast<int>(face_count)));
        log_.Write(depth, "<typ = mesh>");

        for (uint32_t face = 0; face < face_count; ++face) {
            const std::vector<uint32_t> corners = members.Array<uint32_t>(members.U32());
            // The size is tested first because max needs at least one element.
            if (corners.size() < 3 || std::ranges::max(corners) >= mesh.vertices.size()) return false;
            // Splits the face into a fan around its first corner: corners 4, 5, 6, 7 give (4, 5,
            // 6) and (4, 6, 7).
            for (size_t i = 2; i < corners.size(); ++i)
                mesh.triangles.push_back({corners[0], corners[i - 1], corners[i]});
        }
        return members.Ok() && object.ForEachChild([&](const XObject& child) { return ReadMeshPart(child, mesh); });
    }

    // False drops the whole mesh, so it is returned for data that cannot be read. Normals or
    // texture coordinates whose count differs from the vertex count are passed over instead.
    bool ReadMeshPart(const XObject& part, XMeshData& mesh) {
        const GUID type = part.Type();
        ByteReader members = part.Members();
        if (type == TID_D3DRMMeshNormals) {
            // Normals are taken one per vertex. A cube with 8 vertices and 6 face normals has no
            // such pairing and goes on without them.
            if (members.U32() != mesh.vertices.size()) return true;
            for (XVertex& vertex : mesh.vertices) vertex.normal = members.Read<Vec3>();
            mesh.has_normals = true;
        } else if (type == TID_D3DRMMeshTextureCoords) {
            if (members.U32() != mesh.vertices.size()) return true;
            for (XVertex& vertex : mesh.vertices) vertex.uv = members.Read<TexCoord>();
        } else if (type == TID_D3DRMMeshMaterialList) {
            return part.ForEachChild([&](const XObject& child) { return ReadMaterial(child, mesh); });
        } else if (type == DXFILEOBJ_SkinWeights) {
            ReadSkinWeights(members, mesh);
        } else if (type != DXFILEOBJ_VertexDuplicationIndices && type != DXFILEOBJ_XSkinMeshHeader) {
            LogUnhandled(type);
        }
        return members.Ok();
    }

    // Reads the whole record before it changes anything, so a short one leaves no trace in the
    // model. The caller shares the reader, sees that it failed and drops the mesh.
    void ReadSkinWeights(ByteReader& members, XMeshData& mesh) {
        const std::string bone = ReadString(members);
        const uint32_t count = members.U32();
        const std::vector<uint32_t> indices = members.Array<uint32_t>(count);
        const std::vector<float> weights = members.Array<float>(count);
        const Mat4 offset = members.Read<Mat4>();
        if (!members.Ok()) return;

        // The map spans all meshes, so a bone weighted in two of them ends up with the matrix read
        // last.
        model_.offset_matrices[bone] = offset;
        for (uint32_t i = 0; i < count; ++i) {
            // The negated comparison also skips NaN. Equal weights do not replace each other: 0.4,
            // 0.6 and 0.6 from bones A, B and C leave B.
            if (indices[i] >= mesh.vertices.size() || !(weights[i] > mesh.vertices[indices[i]].heaviest_weight))
                continue;
            mesh.vertices[indices[i]].heaviest_weight = weights[i];
            mesh.vertices[indices[i]].heaviest_bone = bone;
        }
    }

    bool ReadMaterial(const XObject& object, XMeshData& mesh) {
        if (object.Type() != TID_D3DRMMaterial) return true;
        ByteReader members = object.Members();
        SkinColors colors = {};
        colors.diffuse = colors.ambient = members.Read<std::array<float, 4>>();
        colors.power = members.F32();
        members.ReadInto(colors.specular.data(), 3 * sizeof(float));
        members.ReadInto(colors.emissive.data(), 3 * sizeof(float));

        // Taken before the skin is added, so that number and position agree. The reference below
        // stays valid because the visitor of the children adds no materials.
        mesh.material = model_.materials.size();
        ImportedSkin& skin = model_.materials.emplace_back();
        skin.name = Str_Format("skin%d", static_cast<int>(mesh.material));
        skin.colors = colors;
        return members.Ok() && object.ForEachChild([&](const XObject& child) {
            if (child.Type() != TID_D3DRMTextureFilename) return PassOver(child);
            ByteReader file_members = child.Members();
            const std::string file = ReadString(file_members);
            skin.kind = SkinKind::kExternal;
            skin.data.assign(file.begin(), file.end());
            return file_members.Ok();
        });
    }

    bool ReadAnimationSet(const XObject& object, XAnimationSet& set, int depth) {
        const bool whole = object.ForEachChild([&](const XObject& child) {
            if (child.Type() != TID_D3DRMAnimation) return PassOver(child);
            XAnimation animation;
            // The animation stands one level below its set, and the lines about it are indented so.
            const auto read_part = [&](const XObject& part) { return ReadAnimationPart(part, animation, depth + 1); };
            if (!child.ForEachChild(read_part)) return false;
            const size_t keys = animation.matrices.size() + animation.rotations.size() + animation.scales.size() +
                                animation.positions.size();
            // An animation without keys is dropped, so it cannot hide a later one for the same
            // frame.
            if (keys > 0) set.animations.push_back(std::move(animation));
            return true;
        });
        // The step and the length depend on all keys, so planning waits for the last animation.
        return whole && XAnimationSet_PlanFrames(set);
    }

    bool ReadAnimationPart(const XObject& part, XAnimation& animation, int depth) {
        const GUID type = part.Type();
        // The animated frame is named by a reference. A frame defined in place is ignored without
        // a line in the trace.
        if (part.by_reference && type == TID_D3DRMFrame) {
            animation.frame_name = part.Name();
            log_.Write(depth, Str_Format("frame to animate: '%s'", animation.frame_name.c_str()));
        } else if (!part.by_reference && type == TID_D3DRMAnimationKey) {
            return ReadKeys(part.Members(), animation, depth);
        } else if (part.by_reference || (type != TID_D3DRMFrame && type != TID_D3DRMAnimationOptions)) {
            LogUnhandled(type);
        }
        return true;
    }

    bool ReadKeys(ByteReader members, XAnimation& animation, int depth) {
        const uint32_t type = members.U32();
        const uint32_t count = members.U32();
        log_.Write(depth,
                   Str_Format("animation keys: typ:'%d' num:'%d'", static_cast<int>(type), static_cast<int>(count)));
        switch (type) {
            case kRotationKeys: ReadKeyValues(members, count, animation.rotations); break;
            case kScaleKeys: ReadKeyValues(members, count, animation.scales); break;
            case kPositionKeys: ReadKeyValues(members, count, animation.positions); break;
            case kMatrixKeys: ReadKeyValues(members, count, animation.matrices); break;
            default: members.Fail();
        }
        return members.Ok();
    }

    XLog& log_;
    XModel model_;
    uint64_t mesh_bytes_ = 0;
};

// Takes a copy because the interface wants a pointer to writable memory.
bool RegisterTemplates(IDirectXFile& parser, std::string text) {
    return SUCCEEDED(parser.RegisterTemplates(text.data(), text.size()));
}

}  // namespace

std::optional<XModel> XFile_Parse(ByteSpan file, XLog& log) {
    ComPtr<IDirectXFile> parser;
    // The standard templates go first, because the skinning templates build on Matrix4x4.
    if (FAILED(DirectXFileCreate(parser.Put())) || !RegisterTemplates(*parser, XTemplate_StandardText()) ||
        !RegisterTemplates(*parser, XSKINEXP_TEMPLATES) || !RegisterTemplates(*parser, XEXTENSIONS_TEMPLATES)) {
        return std::nullopt;
    }
    // The structure has no const pointer, hence the cast. It refers to the caller's bytes, which
    // must last until the enumeration ends.
    DXFILELOADMEMORY memory = {const_cast<uint8_t*>(file.data()), file.size()};
    ComPtr<IDirectXFileEnumObject> objects;
    if (FAILED(parser->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, objects.Put()))) return std::nullopt;

    XParser reader(log);
    XObject object;
    HRESULT result;
    while (SUCCEEDED(result = objects->GetNextDataObject(object.data.Put()))) reader.XFile_ReadObject(object, -1, 0);
    // The loop ends on any failure. A code other than the regular end discards everything read so
    // far.
    if (result != DXFILEERR_NOMOREOBJECTS) return std::nullopt;
    return reader.Finish();
}

}  // namespace tesmar
