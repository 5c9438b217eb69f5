// The layer list keeps its objects in one ObjList, which gives panels, texts and layer entities indices from one
// counter and finds them by handle in constant time. Sorting walks the list, which is short.
#include "ui/layers/layer_list.h"

#include <vector>

#include "core/memory/heap.h"
#include "core/objects/names.h"
#include "script/definitions/keywords.h"
#include "world/view/view.h"

namespace tesmar {
namespace {

// Keeps panels, texts and layer entities in one list sorted by layer, together with the callbacks
// that hear of removals. Creation links an object, and Layer_Insert moves it to its place whenever
// its layer changes. Removal passes through Layer_Remove, which tells the listeners before the
// list lets the object go.
struct LayerState {
    ObjectList<LayerHead> list;
    std::vector<void (*)(LayerHead&)> remove_listeners;
};
LayerState layers;

}  // namespace

ObjectList<LayerHead>& Layer_List() { return layers.list; }

void Layer_Insert(LayerHead& object) {
    LayerHead* previous = nullptr;
    for (LayerHead* other : layers.list) {
        // The object is still linked at its old place, so it must neither stop the walk nor become
        // its own predecessor.
        if (other == &object) continue;
        // Equal layers stop the walk too: among layers 1, 2, 2, an object of layer 2 lands right
        // after the 1.
        if (other->layer >= object.layer) break;
        previous = other;
    }
    layers.list.MoveAfter(&object, previous);
}

LayerHead* Layer_ForHandle(ObjectHandle handle) {
    // Read as signed, so zero and handles with the top bit set, such as -1, find nothing.
    if (static_cast<int32_t>(handle) < 1) return nullptr;
    return layers.list.ForIndex(handle);
}

LayerHead* Layer_HeadOf(void* object) {
    switch (Obj_Kind(object)) {
        case ObjectKind::kText:
        case ObjectKind::kPanel: {
            auto* head = static_cast<LayerHead*>(object);
            return layers.list.Contains(head) ? head : nullptr;
        }
        case ObjectKind::kLayerEntity: {
            // Scripts hold the entity inside the record.
            auto* head = reinterpret_cast<LayerHead*>(static_cast<std::byte*>(object) - kLayerEntityHeadSize);
            // The list is asked first, so the kind is read only from a listed record.
            return layers.list.Contains(head) && head->kind == kLayerKindEntity ? head : nullptr;
        }
        default: return nullptr;
    }
}

bool Layer_Sort(void* object, var layer) {
    if (Obj_Kind(object) == ObjectKind::kView) {
        auto* view = static_cast<VIEW*>(object);
        if (!View_IsListed(view)) return false;
        view->layer = layer;
        View_InsertByLayer(*view);
        return true;
    }
    LayerHead* head = Layer_HeadOf(object);
    if (!head) return false;
    // Set before the insertion, which compares by this value.
    head->layer = layer;
    Layer_Insert(*head);
    return true;
}

bool Layer_IsListed(const void* object) { return layers.list.Contains(object); }

LayerHead* Layer_CreateObject(const char* name, LayerKind kind, size_t size, void* static_memory) {
    const ObjectKind object_kind = kind == kLayerKindText ? ObjectKind::kText : ObjectKind::kPanel;
    if (name && *name) {
        if (const NameEntry* entry = ObjName_Peek(name); entry && entry->object) {
            if (!Wdl_Updating() || entry->kind != object_kind) {
                ObjName_Add(name, object_kind, nullptr, NameReuse::kReport);
                return nullptr;
            }
            // The existing object comes back as it is; `size` and `static_memory` go unused.
            return static_cast<LayerHead*>(entry->object);
        }
    }
    auto* object = static_cast<LayerHead*>(Obj_Create(name, object_kind, size, layers.list, static_memory));
    if (object) object->kind = kind;
    return object;
}

void Layer_AddRemoveListener(void (*listener)(LayerHead& object)) { layers.remove_listeners.push_back(listener); }

void Layer_Remove(LayerHead& object) {
    if (!layers.list.Contains(&object)) return;
    // Listeners still see the object listed. They must not add or clear listeners, which would
    // invalidate this walk.
    for (auto* listener : layers.remove_listeners) listener(object);
    layers.list.Remove(&object);
}

void Layer_ClearListeners() { layers.remove_listeners.clear(); }

void Layers_FreeAll() {
    while (LayerHead* first = layers.list.First()) {
        // Layer_Remove ignores an object that Contains denies, so without this check the loop
        // would never end.
        if (!layers.list.Contains(first)) break;
        Layer_Remove(*first);
    }
    layers.list.FreeAll();
}

}  // namespace tesmar
