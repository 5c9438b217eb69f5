// The list of views. It is kept in the order of the layers, so the renderer draws it from the head; stage views are the
// exception, each standing right behind the view whose result it works on.
//
// Scripts may remove a view while the list is being drawn. Under a ViewHold a removed view is only marked: it is no
// longer listed for anyone, and the renderer passes over it, but its memory lasts until the hold ends.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/objects/engine_block.h"
#include "core/objects/object.h"
#include "gfx/bitmap/bmap.h"
#include "script/operands/pointers.h"
#include "world/view/view.h"

namespace tesmar {
namespace {

struct ViewListState {
    ObjectList<VIEW> list;
    int holds = 0;
    std::vector<VIEW*> doomed;  // Removed under a hold; freed when the last hold ends.
    std::vector<void (*)(VIEW*)> remove_listeners;
};
ViewListState views;

constexpr var Raw(int32_t word) { return word; }

/// Fills the fields that a definition left at 0. The odd fractions are those that scripts have always seen.
void SetDefaults(VIEW& view) {
    const auto fill = [](var& field, var value) {
        if (field == 0) field = value;
    };
    fill(view.aspect, Raw(1024));
    fill(view.alpha, Raw(51423));
    fill(view.arc, Raw(61663));
    fill(view.fog_start, Raw(102623));
    fill(view.fog_end, Raw(1024223));
    fill(view.clip_near, Raw(10463));
    fill(view.clip_far, Raw(51200223));
    fill(view.depth, Raw(1024));
    view.portal_normal.z = Raw(1);
}

/// Drops every pointer of the engine, of the other views and of the listeners to a view that is going away.
void ForgetView(VIEW* view) {
    for (const auto listener : views.remove_listeners) listener(view);
    Syn_ClearRefs(view);
    for (VIEW* other : views.list) {
        if (other->portal == view) other->portal = nullptr;
        if (other->stage == view) other->stage = nullptr;
    }
    for (VIEW** pointer : {&engine.camera, &engine.light_view, &engine.render_view}) {
        if (*pointer == view) *pointer = nullptr;
    }
}

void ReleaseBitmap(VIEW& view) {
    if (view.bmap) Bmap_Release(view.bmap);
    view.bmap = nullptr;
}

}  // namespace

const ObjectList<VIEW>& View_List() { return views.list; }

VIEW* View_Create(VIEW* static_memory, const char* name) {
    VIEW* view = Obj_Create(name, ObjectKind::kView, views.list, static_memory);
    if (view) SetDefaults(*view);
    return view;
}

void View_InsertByLayer(VIEW& view) {
    VIEW* previous = nullptr;
    for (VIEW* other : views.list) {
        if (other != &view && other->layer >= view.layer) break;
        if (other != &view) previous = other;
    }
    views.list.MoveAfter(&view, previous);
}

void View_CreateCamera() {
    VIEW* camera = View_Create(nullptr, "camera");
    if (!camera) return;
    camera->flags |= ViewFlag::SHOW | ViewFlag::AUDIBLE;
    View_InsertByLayer(*camera);
    engine.camera = engine.light_view = camera;
}

VIEW* View_ForHandle(int32_t handle) {
    if (handle < 1) return nullptr;
    VIEW* view = views.list.ForIndex(static_cast<ObjectHandle>(handle));
    return View_IsDoomed(view) ? nullptr : view;
}

bool View_IsDoomed(const VIEW* view) { return !views.doomed.empty() && std::ranges::count(views.doomed, view) > 0; }

bool View_IsListed(const VIEW* view) { return Ptr_IsValid(view) && views.list.Contains(view) && !View_IsDoomed(view); }

void View_Remove(VIEW* view) {
    if (!View_IsListed(view)) return;
    ForgetView(view);
    ReleaseBitmap(*view);
    if (views.holds == 0) {
        views.list.Remove(view);
    } else {
        views.doomed.push_back(view);
    }
}

void Views_FreeAll() {
    for (VIEW* view : views.list) ReleaseBitmap(*view);
    views.list.FreeAll();
    views.doomed.clear();
    views.remove_listeners.clear();
    engine.camera = engine.light_view = engine.render_view = nullptr;
}

void View_AddRemoveListener(void (*listener)(VIEW* view)) {
    if (std::ranges::count(views.remove_listeners, listener) == 0) views.remove_listeners.push_back(listener);
}

ViewHold::ViewHold() { ++views.holds; }

ViewHold::~ViewHold() {
    if (--views.holds > 0) return;
    for (VIEW* view : std::exchange(views.doomed, {})) views.list.Remove(view);
}

void View_LinkStage(VIEW& view) {
    VIEW* stage = view.stage;
    if (!stage || stage == &view || !View_IsListed(stage) || Obj_Handle(stage) == 0) return;
    if (ObjectList<VIEW>::Next(&view) == stage) return;
    views.list.MoveAfter(stage, &view);
}

void View_CopyToStage(const VIEW& view) {
    VIEW* stage = view.stage;
    if (!stage || !(stage->flags & ViewFlag::CHILD)) return;
    // SIZE_X to FOG_END lie back to back in both records.
    std::copy(&view.size_x, &view.fog_end + 1, &stage->size_x);
    stage->pos_x = view.pos_x;
    stage->pos_y = view.pos_y;
    stage->clip_far = view.clip_far;
    stage->clip_near = view.clip_near;
    stage->genius = view.genius;
    stage->portal = view.portal;
}

void Views_Place(const VECTOR& position, const ANGLE& angles) {
    for (VIEW* view : views.list) {
        if (!(view->flags & ViewFlag::SHOW)) continue;
        view->pos = position;
        view->angle = angles;
    }
}

void Views_ForgetEntity(ENTITY& entity) {
    for (VIEW* view : views.list) {
        if (view->genius == &entity) view->genius = nullptr;
    }
}

void Views_ForgetBitmap(BMAP* bitmap) {
    for (VIEW* view : views.list) {
        if (view->bmap == bitmap) view->bmap = nullptr;
        for (BMAP*& target : view->targets) {
            if (target == bitmap) target = nullptr;
        }
    }
}

void Views_ForgetMaterial(MATERIAL* material) {
    for (VIEW* view : views.list) {
        if (view->material == material) view->material = nullptr;
    }
}

}  // namespace tesmar
