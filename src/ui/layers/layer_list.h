// The 2D layer list: every panel and text of the engine, sorted by layer. The order of the list is the order of
// drawing, so the last object that contains the mouse lies on top. Negative layers are drawn before the scene, the
// others after.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/var.h"
#include "core/objects/object.h"

namespace tesmar {

/// The kind word of a layer object.
enum LayerKind : int32_t {
    kLayerKindEntity = 4,
    kLayerKindText = 20,
    kLayerKindPanel = 21,
};

/// The bytes of a layer entity's record in front of its entity: the head and the pointer to the entity.
inline constexpr size_t kLayerEntityHeadSize = 36;

/// Head flags that panels and texts share.
enum LayerFlag : uint32_t {
    kLayerVisible = 0x4000,
};

/// The first eight words of every layer object.
struct LayerHead {
    ObjectHandle handle;
    LayerHead* next;
    const char* name;
    int32_t kind;  ///< LayerKind
    var layer;
    var pos_x, pos_y;  ///< pixels of the top left corner
    uint32_t flags;
};
static_assert(sizeof(LayerHead) == 32 && offsetof(LayerHead, layer) == 16 && offsetof(LayerHead, flags) == 28);

/// The list, in drawing order.
ObjectList<LayerHead>& Layer_List();

/// Moves a listed object in front of the first other one whose layer is not below its own, or to the end. A new
/// object therefore goes below the others of its layer.
void Layer_Insert(LayerHead& object);

/// Gives a panel, text or layer entity a new layer and sorts it again. Views go through their own list. False for an
/// object of another kind.
bool Layer_Sort(void* object, var layer);

/// The listed panel or text, or the record of a listed layer entity given by its entity; null for anything else.
LayerHead* Layer_HeadOf(void* object);

/// The listed object whose handle has the same index, or null.
LayerHead* Layer_ForHandle(ObjectHandle handle);

/// The panel or text that a definition of `name` fills: a new one linked first, or with a name that is taken and while
/// `update` reads the script again, the object of that name. Null after "Double definition" or another error.
/// `static_memory`, if given, becomes the object.
LayerHead* Layer_CreateObject(const char* name, LayerKind kind, size_t size, void* static_memory = nullptr);

/// Takes a layer object out of the list, frees its name and, unless it is static, its memory.
void Layer_Remove(LayerHead& object);

/// Listeners hear of each object that is about to be freed, so that they can forget it or free what it holds.
void Layer_AddRemoveListener(void (*listener)(LayerHead& object));

/// Frees every object of the list.
void Layers_FreeAll();

/// Forgets the listeners, for a new engine life.
void Layer_ClearListeners();

/// For walks that call scripts, which may remove objects: whether the object is still in the list.
bool Layer_IsListed(const void* object);

}  // namespace tesmar
