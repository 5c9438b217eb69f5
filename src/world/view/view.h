// VIEW: a camera and the rectangle that it draws into, and the list of all views.
//
// Scripts write the fields directly, and the renderer reads them afresh in every frame. Views are drawn in list order,
// which is that of their layers, except that a stage view stands right behind its parent.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/var.h"
#include "core/objects/object.h"
#include "gfx/screen_rect.h"

namespace tesmar {

struct BMAP;
struct ENTITY;
struct MATERIAL;

/// VIEW::flags, under the names that scripts use.
namespace ViewFlag {
inline constexpr uint32_t NOPICK = 0x1;
inline constexpr uint32_t REMEMBER = 0x2;   ///< Marks the level's faces that it shows as seen.
inline constexpr uint32_t PROCESS = 0x8;    ///< Draws its material over the last render target, and no scene.
inline constexpr uint32_t NOBUFFER = 0x10;  ///< Of a stage: its parent draws to the screen.
inline constexpr uint32_t ORTHO = 0x80;
inline constexpr uint32_t PORTALCLIP = 0x100;
inline constexpr uint32_t TRANSLUCENT = 0x400;
inline constexpr uint32_t CHILD = 0x800;  ///< Of a stage: takes its parent's camera and what that has found visible.
inline constexpr uint32_t NOSHADER = 0x1000;
inline constexpr uint32_t NOLOD = 0x2000;
inline constexpr uint32_t SHOW = 0x4000;
inline constexpr uint32_t AUDIBLE = 0x8000;
inline constexpr uint32_t WIREFRAME = 0x10000;
inline constexpr uint32_t NOWORLD = 0x20000;
inline constexpr uint32_t SHADOWONLY = 0x40000;
inline constexpr uint32_t NOCULL = 0x80000;
inline constexpr uint32_t NOFLAG1 = 0x200000;
inline constexpr uint32_t NOSHADOW = 0x400000;
inline constexpr uint32_t NOSKY = 0x800000;
inline constexpr uint32_t NOPARTICLE = 0x1000000;
inline constexpr uint32_t PORTALVISIBLE = 0x2000000;  ///< Set by the renderer, as is the next.
inline constexpr uint32_t SKYVISIBLE = 0x4000000;
inline constexpr uint32_t CULL_CW = 0x8000000;
}  // namespace ViewFlag

inline constexpr int kViewExtraTargets = 3;
inline constexpr int kViewLights = 8;

/// The direction in which a portal faces, if that is along an axis.
enum class PortalAxis : int32_t { kNone, kMinusX, kPlusX, kMinusY, kPlusY, kMinusZ, kPlusZ };

/// What a view has seen of portal surfaces. The next frame draws its `portal` view by this.
struct PortalSighting {
    ScreenRect rect;  ///< Holds them all; empty if there were none.
    PortalAxis axis;
    float coordinate;  ///< Of the first one's plane, along `axis`.
};

struct VIEW {
    uint32_t handle;
    VIEW* next;
    const char* name;
    uint32_t reserved;
    var layer;

    var pos_x, pos_y;    ///< The top left corner, in pixels.
    uint32_t flags;      ///< ViewFlag bits.
    var size_x, size_y;  ///< 0 stands for the whole width or height, wherever the corner is.
    VECTOR pos;
    ANGLE angle;
    var offset_x, offset_y;  ///< Of the centre of the screen mapping, in fractions of the size.
    var arc;                 ///< The horizontal field of view in degrees; negative mirrors left and right.
    var aspect;              ///< Negative mirrors top and bottom.
    var ambient;
    var spare;
    var alpha;
    VECTOR portal_pos, portal_normal;  ///< The plane at which PORTALCLIP cuts.
    var fog_start, fog_end;

    var depth;       ///< What the depth buffer is cleared to.
    ENTITY* genius;  ///< Carries the camera, and is hidden while the camera is inside it.
    VIEW* portal;    ///< Is drawn behind this view's portal surfaces.
    BMAP* bmap;      ///< The render target; null for the screen.
    var clip_near, clip_far;
    MATERIAL* material;
    VIEW* stage;  ///< Is drawn right after this view, from its result.
    uint32_t unused[3];
    var lod;                       ///< Added to every entity's level of detail.
    var left, right, bottom, top;  ///< The extents of an ORTHO view; without left and right they follow from the arc.
    BMAP* targets[kViewExtraTargets];

    int32_t face;  ///< Of a cube map, while the view draws into one.
    PortalSighting seen_portal;
    uint32_t lights_stamp;         ///< The light frame in which `lights` was filled.
    uint16_t lights[kViewLights];  ///< Device light numbers, nearest first; 0 is none.
};

static_assert(sizeof(VIEW) == 248);
static_assert(offsetof(VIEW, layer) == 16 && offsetof(VIEW, pos_x) == 20 && offsetof(VIEW, flags) == 28);
static_assert(offsetof(VIEW, pos) == 40 && offsetof(VIEW, arc) == 72 && offsetof(VIEW, portal_pos) == 92);
static_assert(offsetof(VIEW, genius) == 128 && offsetof(VIEW, bmap) == 136 && offsetof(VIEW, material) == 148);
static_assert(offsetof(VIEW, stage) == 152 && offsetof(VIEW, lod) == 168 && offsetof(VIEW, targets) == 188);

/// All views, in the order in which they are drawn.
const ObjectList<VIEW>& View_List();

/// A listed view with the defaults, in `static_memory` if that is given; null after an error. A name that is taken
/// yields the view that has it, whose empty fields get their defaults again.
VIEW* View_Create(VIEW* static_memory = nullptr, const char* name = nullptr);

/// Moves a listed view in front of the first one whose layer is not below its own.
void View_InsertByLayer(VIEW& view);

/// Makes the visible and audible view "camera", and points `camera` and `light_view` at it.
void View_CreateCamera();

/// The view with this handle's index, or null.
VIEW* View_ForHandle(int32_t handle);

/// Whether the pointer, which may be anything that a script has stored, is a view of the list.
bool View_IsListed(const VIEW* view);

/// Whether a script has removed the view while a ViewHold keeps it readable. Such a view is drawn no more.
bool View_IsDoomed(const VIEW* view);

/// Ends a view and clears the engine's pointers to it. Does nothing for a pointer that is not in the list.
void View_Remove(VIEW* view);

void Views_FreeAll();

/// Has `listener` called with every view that is about to be removed, so that what names it lets go.
void View_AddRemoveListener(void (*listener)(VIEW* view));

/// While one of these lives, a removed view leaves the list but stays readable, so scripts may run while views are
/// being drawn.
class ViewHold {
public:
    ViewHold();
    ~ViewHold();
    ViewHold(const ViewHold&) = delete;
    ViewHold& operator=(const ViewHold&) = delete;
};

/// Moves the view's stage, if it has one, right behind it.
void View_LinkStage(VIEW& view);

/// Gives the view's stage the view's rectangle and camera, if that stage is a CHILD.
void View_CopyToStage(const VIEW& view);

/// Puts every visible view at that place.
void Views_Place(const VECTOR& position, const ANGLE& angles);

/// These take an object that is about to be removed out of all views.
void Views_ForgetEntity(ENTITY& entity);
void Views_ForgetBitmap(BMAP* bitmap);
void Views_ForgetMaterial(MATERIAL* material);

}  // namespace tesmar
