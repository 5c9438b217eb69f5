// Collection takes the candidates of the region tree over a square around the view volume first, and only then tests
// them, since a material's tree event is a script that may move or remove entities, which changes the tree.
//
// Levels of detail switch at fractions of the far distance (D3D_LODFACTOR, in percent), and switch back only 15 %
// nearer, so that an entity at a threshold does not flicker between two levels.
#include "render/entity/draw_lists.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "gfx/material/material.h"
#include "render/frame/frame_render.h"
#include "render/level/level_draw.h"
#include "script/run/calls.h"
#include "world/entity/entity.h"
#include "world/model/model_record.h"
#include "world/region/region_tree.h"

namespace tesmar {
namespace {

constexpr uint32_t kLodBits = EntState::LOD0 | EntState::LOD1;
constexpr uint32_t kBeyond = 0x40000;
constexpr uint32_t kLodStep = EntState::LOD0;
constexpr float kHysteresis = 1.15f;
/// Above this radius an entity's distance is taken from its surface, not its centre.
constexpr float kLargeRadius = 200;

struct Thresholds {
    float levels[3];
    float limit;
};

struct ListState {
    std::vector<ENTITY*> candidates, solid, translucent;
};
ListState lists;

Thresholds ComputeThresholds(const Camera& camera) {
    const float g = camera.far_clip * camera.far_clip * 1.25f;
    const float factors[3] = {Var_ToFloat(ev::d3d_lodfactor.x), Var_ToFloat(ev::d3d_lodfactor.y),
                              Var_ToFloat(ev::d3d_lodfactor.z)};
    Thresholds t = {};
    for (int i = 0; i < 3; ++i) t.levels[i] = (factors[i] / 100) * (factors[i] / 100) * g;
    t.limit = g * 1.25f;
    return t;
}

/// The level of detail for a squared distance, held back at a level that was just left.
uint32_t LodLevel(const Thresholds& t, float s, uint32_t current) {
    if (s > t.limit) return kBeyond;
    for (int level = 2; level >= 0; --level) {
        if (s > t.levels[level]) {
            const bool hold = s <= t.levels[level] * kHysteresis && current == static_cast<uint32_t>(level) * kLodStep;
            return hold ? current : static_cast<uint32_t>(level + 1) * kLodStep;
        }
    }
    return 0;
}

bool UpdateLod(const ViewState& view, const Thresholds& t, ENTITY& entity, float s) {
    if (view.Has(ViewFlag::NOLOD)) return s <= t.limit;
    const uint32_t level = LodLevel(t, s, entity.eflags & kLodBits);
    const uint32_t clip = (entity.eflags & (EntState::kLodLimit0 | EntState::kLodLimit1)) >> 2;
    const uint32_t limit = 0x30000 - clip;
    if (level > limit) return false;
    const uint32_t shifted = std::min(level + std::clamp(Var_ToInt(view.view->lod), 0, 3) * kLodStep, 3 * kLodStep);
    entity.eflags = (entity.eflags & ~kLodBits) | shifted;
    return true;
}

bool IsLayerOrSky(const ENTITY& entity) { return entity.flags2 & EntFlag2::SKY; }

/// Hides the genius, or what it carries, while the camera is inside the genius's box laid about the entity.
/// `offset` is the camera's position relative to the entity.
void HideForGenius(const ViewState& view, ENTITY& entity, Vec3 offset) {
    entity.eflags &= ~EntState::kHiddenGenius;
    const ENTITY* genius = view.view->genius;
    if (!genius || (&entity != genius && entity.parent != genius)) return;
    const Box& box = genius->bounds;
    for (int axis = 0; axis < 3; ++axis) {
        if (!(offset[axis] > box.min[axis] && offset[axis] < box.max[axis])) return;
    }
    entity.eflags |= EntState::kHiddenGenius;
    entity.eflags &= ~EntState::CLIPPED;
}

/// Runs the ENABLE_TREE event of the entity's material; true if it keeps the entity out of the view.
bool TreeEventRefuses(ENTITY& entity) {
    MATERIAL* material = entity.material;
    if (!material || !(material->flags & kMtlEnableTree) || !material->event) return false;
    engine.me = &entity;
    MATERIAL* outer = std::exchange(engine.mtl, material);
    const var result = Script_Call1(material->event, reinterpret_cast<var>(material));
    engine.mtl = outer;
    return result == kVarOne;
}

bool IsVisible(ViewState& view, const Thresholds& t, std::span<const uint8_t> row, ENTITY& entity) {
    const uint32_t flags = entity.flags;
    if (entity.render_stamp == view.stamp) return false;
    if ((flags & EntFlag::INVISIBLE) && !(flags & EntFlag::SHADOW)) return false;
    if (view.Has(ViewFlag::NOFLAG1) && (flags & 1)) return false;
    if (view.Has(ViewFlag::SHADOWONLY) && !(flags & EntFlag::SHADOW)) return false;
    if (IsLayerOrSky(entity) || !entity.model || !(entity.model->flags & ~kModelNotLoaded)) return false;
    if (!Ent_InPvs(row, entity, &view)) return false;
    entity.render_stamp = view.stamp;

    const Vec3 offset = view.camera.position - entity.float_pos;
    HideForGenius(view, entity, offset);
    const bool horizontal = Var_ToInt(ev::d3d_entsort) & 2;
    float s = offset.x * offset.x + offset.y * offset.y + (horizontal ? 0 : offset.z * offset.z);
    entity.camera_distance_sq = s;
    if (entity.radius > kLargeRadius) {
        const float surface = std::max(std::sqrt(s) - entity.radius, 0.0f);
        s = surface * surface;
    }
    if (!view.camera.ortho && !UpdateLod(view, t, entity, s)) return false;
    if ((entity.model->flags & (kModelMesh | kModelSprite)) && Render_InPortal() &&
        Portal_IsBehind(view, entity.float_pos)) {
        return false;
    }
    if (TreeEventRefuses(entity)) return false;
    return true;
}

Box WorldBox(const ENTITY& entity) {
    return {entity.bounds.min + entity.float_pos, entity.bounds.max + entity.float_pos};
}

/// The square about the view volume in which the tree is searched; the tree splits the ground plan only.
Box ViewBox(const Camera& camera) {
    const float length = camera.far_clip - camera.near_clip;
    const float half_width = length * std::tan(camera.arc * (3.14159265f / 360));
    const float half_length = length / 2;
    const float radius = std::sqrt(half_length * half_length + 2 * half_width * half_width);
    const Vec3 center = camera.position + camera.axes[0] * half_length;
    return {{center.x - radius, center.y - radius, -3e30f}, {center.x + radius, center.y + radius, 3e30f}};
}

void GatherCandidates(const ViewState& view) {
    lists.candidates.clear();
    Region_ForEach(ViewBox(view.camera), [](const RegionItem& item) {
        if ((item.kind == LinkKind::kEntity || item.kind == LinkKind::kChunk) && item.entity) {
            lists.candidates.push_back(item.entity);
        }
    });
}

void SortLists() {
    const auto farther = [](const ENTITY* a, const ENTITY* b) { return a->camera_distance_sq > b->camera_distance_sq; };
    if (ev::d3d_entsort != 0 && lists.translucent.size() > 1) std::ranges::sort(lists.translucent, farther);
    if ((Var_ToInt(ev::d3d_entsort) & 4) && lists.solid.size() > 1) {
        std::ranges::sort(lists.solid, [&](const ENTITY* a, const ENTITY* b) { return farther(b, a); });
    }
}

}  // namespace

bool Ent_NeedsTranslucentPass(const ENTITY& entity) {
    const MATERIAL* material = entity.material;
    const bool candidate = (entity.flags & EntFlag::TRANSLUCENT) ||
                           ((entity.eflags & EntState::kHasAlpha) && !(entity.flags & EntFlag::OVERLAY)) ||
                           (material && (material->flags & kMtlTranslucent));
    return candidate && !(material && (material->flags & kMtlPassSolid));
}

void Ents_Collect(ViewState& view) {
    lists.solid.clear();
    lists.translucent.clear();
    if (ev::d3d_noents > 0 || !Region_Root()) return;
    const ENTITY* genius = view.view->genius;
    const Vec3 origin = genius && Ent_IsEntity(genius) ? genius->float_pos : view.camera.position;
    const std::span<const uint8_t> found = Pvs_ForPosition(origin, &view);
    const std::vector<uint8_t> row(found.begin(), found.end());
    const Thresholds thresholds = ComputeThresholds(view.camera);
    GatherCandidates(view);
    for (ENTITY* entity : lists.candidates) {
        if (view.Interrupted()) return;
        if (Ent_IsRemoved(*entity) || !IsVisible(view, thresholds, row, *entity)) continue;
        if (Ent_IsRemoved(*entity) || !Frustum_BoxVisible(view.frustum, WorldBox(*entity), FarPlane::kIgnored))
            continue;
        ev::num_visents = Var_Add(ev::num_visents, kVarOne);
        if (Ent_NeedsTranslucentPass(*entity)) {
            lists.translucent.push_back(entity);
            if (entity->eflags & EntState::kTwoPass) lists.solid.push_back(entity);
        } else {
            lists.solid.push_back(entity);
        }
    }
    SortLists();
}

std::span<ENTITY* const> Ents_SolidList() { return lists.solid; }
std::span<ENTITY* const> Ents_TranslucentList() { return lists.translucent; }

ENTITY* Ent_PvsEntry(int index, int mode) {
    const std::vector<ENTITY*>& list = mode == 0 ? lists.solid : lists.translucent;
    int seen = 0;
    for (ENTITY* entity : list) {
        if (Ent_IsRemoved(*entity)) continue;
        if (seen++ == index) return entity;
    }
    return nullptr;
}

bool Chunk_IsVisible(const ViewState& view, ENTITY& entity, const Box& box) {
    const Vec3 center = (box.min + box.max) * 0.5f;
    const Vec3 diagonal = box.max - box.min;
    const Vec3 offset = view.camera.position - center;
    const float s = Vec_Dot(offset, offset) - Vec_Dot(diagonal, diagonal);
    // The chunk's level is kept in the entity, where the mesh drawing that follows reads it.
    return UpdateLod(view, ComputeThresholds(view.camera), entity, s);
}

void Render_ForgetLevelLists() {
    lists.candidates.clear();
    lists.solid.clear();
    lists.translucent.clear();
}

}  // namespace tesmar
