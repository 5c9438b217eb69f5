// Turns the groups of an MDL file into one mesh.
//
// A device vertex has one position and one pair of coordinates for each texture set, while a corner in the file names
// them separately. So each group is welded first: a vertex keeps the coordinates of the first corner that uses it, and
// gets a copy for every other pair. Then the source vertices of all groups are numbered, and after them all copies.
#include <algorithm>
#include <bit>
#include <map>
#include <tuple>

#include "formats/model/mdl.h"
#include "formats/model/skin_reader.h"

namespace tesmar {
namespace {

constexpr size_t kDetailLevels = 3;

bool HasSecondSet(const MdlTriangle& triangle) {
    const auto [a, b, c] = triangle.tex_coords[1];
    return a >= 0 && b >= 0 && c >= 0 && a != b && b != c && a != c;
}

/// The vertices of one group and their copies. Welding rewrites the vertex indices of triangles into slot numbers.
class Welder {
public:
    struct Slot {
        uint32_t source;
        std::array<std::optional<TexCoord>, 2> tex_coords;
    };

    explicit Welder(const MdlGroup& group) : tex_coords_(group.tex_coords), source_count_(group.vertices.size()) {
        for (uint32_t i = 0; i < source_count_; ++i) slots_.push_back({i, {}});
    }

    bool Ok() const { return ok_; }
    std::span<const Slot> Slots() const { return slots_; }

    void Weld(MdlTriangle& triangle, int set) {
        for (int corner = 0; corner < 3 && ok_; ++corner) {
            int32_t& slot = triangle.vertices[corner];
            const int32_t index = triangle.tex_coords[set][corner];
            ok_ = set > 0 || static_cast<uint32_t>(slot) < source_count_;
            if (tex_coords_.empty()) continue;
            ok_ = ok_ && index < static_cast<int64_t>(tex_coords_.size());
            if (ok_) slot = SlotFor(slot, set, index < 0 ? TexCoord{} : tex_coords_[index]);
        }
    }

private:
    int32_t SlotFor(int32_t slot, int set, TexCoord wanted) {
        std::optional<TexCoord>& held = slots_[slot].tex_coords[set];
        if (!held) held = wanted;
        if (Bits(*held) == Bits(wanted)) return slot;

        const auto [copy, added] = copies_.try_emplace({slot, set, Bits(wanted)}, static_cast<int32_t>(slots_.size()));
        if (added) {
            slots_.push_back(Slot(slots_[slot]));
            slots_.back().tex_coords[set] = wanted;
        }
        return copy->second;
    }

    /// Orders even what is not a number. Adding zero makes the two zeros alike.
    static uint64_t Bits(TexCoord coord) { return std::bit_cast<uint64_t>(TexCoord{coord.u + 0.0f, coord.v + 0.0f}); }

    std::span<const TexCoord> tex_coords_;
    size_t source_count_;
    std::vector<Slot> slots_;
    std::map<std::tuple<int32_t, int, uint64_t>, int32_t> copies_;
    bool ok_ = true;
};

bool SkeletonIsValid(std::span<const ImportedBone> bones) {
    // Each bone climbs until it meets a root or a bone that an earlier climb passed; meeting its own trail is a cycle.
    std::vector<size_t> passed_by(bones.size(), SIZE_MAX);
    for (size_t start = 0; start < bones.size(); ++start) {
        for (int64_t bone = static_cast<int64_t>(start); bone >= 0; bone = bones[bone].parent) {
            if (bone >= static_cast<int64_t>(bones.size()) || passed_by[bone] == start) return false;
            if (passed_by[bone] < start) break;
            passed_by[bone] = start;
        }
    }
    return true;
}

class Merger {
public:
    explicit Merger(MdlFile file) : groups_(std::move(file.groups)) {
        model_.bones = std::move(file.bones);
        model_.has_normals = file.has_normals;
    }

    std::optional<ImportedModel> Merge() {
        std::erase_if(groups_, [](const MdlGroup& group) { return !group.is_mesh; });
        if (groups_.empty()) return std::nullopt;

        model_.skins = std::move(groups_[0].skins);
        for (const ImportedFrame& frame : groups_[0].frames) model_.frames.push_back({frame.name, {}, {}});
        ok_ = SkeletonIsValid(model_.bones) && SkinReferencesAreValid(model_.skins);

        for (MdlGroup& group : groups_) {
            if (group.triangles.empty()) DropGeometry(group);
            model_.source_vertex_count += group.vertices.size();
            if (!group.detail_lists.empty()) model_.detail_lists.resize(kDetailLevels);
        }
        model_.vertices.resize(model_.source_vertex_count);
        for (MdlGroup& group : groups_) {
            if (ok_) AddGroup(group);
        }
        if (!ok_) return std::nullopt;

        auto& lists = model_.detail_lists;
        lists.erase(std::find_if(lists.begin(), lists.end(), [](const auto& list) { return list.empty(); }),
                    lists.end());
        std::stable_sort(model_.weights.begin(), model_.weights.end(),
                         [](const ImportedWeight& a, const ImportedWeight& b) { return a.bone < b.bone; });
        return std::move(model_);
    }

private:
    /// A group without triangles adds nothing but the bone transforms of its frames.
    static void DropGeometry(MdlGroup& group) {
        group.vertices.clear();
        group.detail_lists.clear();
        group.weights.clear();
        for (ImportedFrame& frame : group.frames) frame.vertices.clear();
    }

    void AddGroup(MdlGroup& group) {
        Welder welder(group);
        WeldTriangles(group, welder);
        ok_ = welder.Ok();
        if (!ok_) return;

        const std::vector<uint32_t> numbers = AddVertices(group, welder.Slots());
        AddTriangles(model_.triangles, group.triangles, group, numbers);
        for (size_t level = 0; level < model_.detail_lists.size(); ++level) {
            const auto& own = group.detail_lists;
            const auto& nearest = own.empty() ? group.triangles : own[std::min(level, own.size() - 1)];
            AddTriangles(model_.detail_lists[level], nearest, group, numbers);
        }
        AddFrames(group);
        for (const ImportedWeight& weight : group.weights) {
            ok_ = ok_ && weight.bone < model_.bones.size() && weight.vertex < group.vertices.size();
            model_.weights.push_back({weight.bone, first_source_ + weight.vertex, weight.weight});
        }
        first_source_ += group.vertices.size();
    }

    void WeldTriangles(MdlGroup& group, Welder& welder) {
        for (MdlTriangle& triangle : group.triangles) {
            welder.Weld(triangle, 0);
            two_sets_ = two_sets_ || triangle.second_skin >= 0;
        }
        if (two_sets_ && std::any_of(group.triangles.begin(), group.triangles.end(), HasSecondSet)) {
            for (MdlTriangle& triangle : group.triangles) welder.Weld(triangle, 1);
        }
        for (std::vector<MdlTriangle>& list : group.detail_lists) {
            for (MdlTriangle& triangle : list) {
                welder.Weld(triangle, 0);
                if (two_sets_ && HasSecondSet(triangle)) welder.Weld(triangle, 1);
            }
        }
    }

    /// Returns the number that each slot has in the model.
    std::vector<uint32_t> AddVertices(const MdlGroup& group, std::span<const Welder::Slot> slots) {
        std::vector<uint32_t> numbers;
        for (const Welder::Slot& slot : slots) {
            const MdlVertex& source = group.vertices[slot.source];
            ImportedVertex vertex = {.position = source.position, .normal = -source.normal};
            vertex.tex_coords = {slot.tex_coords[0].value_or(TexCoord{}), slot.tex_coords[1].value_or(TexCoord{})};
            vertex.bone = model_.bones.empty() ? -1 : source.bone;
            ok_ = ok_ && vertex.bone < static_cast<int64_t>(model_.bones.size());

            if (numbers.size() < group.vertices.size()) {
                numbers.push_back(first_source_ + slot.source);
                model_.vertices[numbers.back()] = vertex;
            } else {
                vertex.source = static_cast<int32_t>(first_source_ + slot.source);
                numbers.push_back(static_cast<uint32_t>(model_.vertices.size()));
                model_.vertices.push_back(vertex);
            }
        }
        return numbers;
    }

    /// Only the first group's skins are kept, so a skin that a later group has for itself falls back to the first.
    void AddTriangles(std::vector<ImportedTriangle>& out, std::span<const MdlTriangle> triangles, const MdlGroup& group,
                      std::span<const uint32_t> numbers) {
        for (const MdlTriangle& triangle : triangles) {
            const auto skin = static_cast<uint32_t>(std::max(triangle.skin, 0));
            ok_ = ok_ && skin < std::max({model_.skins.size(), group.skins.size(), size_t{1}});
            const auto [a, b, c] = triangle.vertices;
            out.push_back({{numbers[a], numbers[b], numbers[c]}, skin < model_.skins.size() ? skin : 0});
        }
    }

    void AddFrames(const MdlGroup& group) {
        for (size_t i = 0; i < std::min(group.frames.size(), model_.frames.size()); ++i) {
            ImportedFrame& frame = model_.frames[i];
            for (const MovedVertex& vertex : group.frames[i].vertices) {
                ok_ = ok_ && vertex.index < group.vertices.size();
                frame.vertices.push_back({first_source_ + vertex.index, vertex.position, -vertex.normal});
            }
            for (const ImportedTransform& transform : group.frames[i].transforms) {
                ok_ = ok_ && transform.bone < model_.bones.size();
                frame.transforms.push_back(transform);
            }
        }
    }

    std::vector<MdlGroup> groups_;
    ImportedModel model_;
    uint32_t first_source_ = 0;  ///< The number of the current group's first vertex.
    bool two_sets_ = false;
    bool ok_ = true;
};

}  // namespace

std::optional<ImportedModel> MergeMdlGroups(MdlFile file) { return Merger(std::move(file)).Merge(); }

}  // namespace tesmar
