// The views' section of a saved game: 132 bytes for each view, in list order, with handles in place of pointers.
// Views are matched by their place in the list, so a saved game fits only the views that it was saved with: the section
// is read whole first and applied only if it fits.
#include "world/view/view_save.h"

#include <cstring>
#include <optional>
#include <vector>

#include "core/files/save_buffer.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/material/material.h"
#include "script/operands/pointers.h"
#include "world/entity/entity.h"
#include "world/entity/entity_pool.h"
#include "world/view/view.h"

namespace tesmar {
namespace {

/// POS_X to FOG_END, as they lie in the record.
constexpr size_t kPlainBytes = offsetof(VIEW, depth) - offsetof(VIEW, pos_x);
static_assert(kPlainBytes == 104);

struct SavedView {
    std::byte plain[kPlainBytes];
    int32_t genius, portal, bmap;
    var clip_near, clip_far;
    int32_t material, stage;
};
static_assert(sizeof(SavedView) == 132);

int32_t HandleOf(const void* object) { return object ? static_cast<int32_t>(Obj_Handle(object)) : -1; }

/// A handle of a kind that its field could not have saved tells of records that are not the views' own: those of
/// another list of views, or bytes of the section behind. One of the right kind whose object has gone since gives null.
bool Fits(const SavedView& saved) {
    const auto fits = [](int32_t handle, WdlType type) {
        return handle == -1 || Obj_HandleFitsType(type, static_cast<uint32_t>(handle));
    };
    return fits(saved.portal, WdlType::kView) && fits(saved.stage, WdlType::kView) &&
           fits(saved.bmap, WdlType::kBmap) && fits(saved.material, WdlType::kMaterial);
}

/// A record for every view of the list, or nothing if the section holds fewer or others.
std::optional<std::vector<SavedView>> ReadViews() {
    std::vector<SavedView> records;
    for (const VIEW* view : View_List()) {
        if (View_IsDoomed(view)) continue;
        if (!SaveBuf_GetBlock(&records.emplace_back(), sizeof(SavedView)) || !Fits(records.back())) return std::nullopt;
    }
    return records;
}

}  // namespace

void Views_Save() {
    for (const VIEW* view : View_List()) {
        if (View_IsDoomed(view)) continue;
        SavedView saved = {};
        std::memcpy(saved.plain, &view->pos_x, kPlainBytes);
        saved.genius = HandleOf(view->genius);
        saved.portal = HandleOf(view->portal);
        saved.bmap = HandleOf(view->bmap);
        saved.clip_near = view->clip_near;
        saved.clip_far = view->clip_far;
        saved.material = HandleOf(view->material);
        saved.stage = HandleOf(view->stage);
        SaveBuf_PutBlock(&saved, sizeof saved);
    }
}

bool Views_Check() { return ReadViews().has_value(); }

bool Views_Load() {
    const std::optional<std::vector<SavedView>> records = ReadViews();
    if (!records) return false;
    size_t i = 0;
    for (VIEW* view : View_List()) {
        if (View_IsDoomed(view)) continue;
        const SavedView& saved = (*records)[i++];
        std::memcpy(&view->pos_x, saved.plain, kPlainBytes);
        view->genius = static_cast<ENTITY*>(Obj_FromTypedHandle(WdlType::kEntity, saved.genius));
        view->portal = View_ForHandle(saved.portal);
        view->bmap = saved.bmap == -1 ? nullptr : Bmap_FromHandle(saved.bmap);
        view->clip_near = saved.clip_near;
        view->clip_far = saved.clip_far;
        view->material = saved.material == -1 ? nullptr : Mtl_ForHandle(saved.material);
        view->stage = View_ForHandle(saved.stage);
    }
    return true;
}

}  // namespace tesmar
