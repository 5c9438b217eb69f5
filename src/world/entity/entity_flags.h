// The bits of an entity's five flag words. Upper-case names are the ones that scripts use; each word has a namespace
// because panels, texts, views and materials give some of the same names to other bits.
#pragma once

#include <cstdint>

namespace tesmar {

/// ENTITY::flags: how the entity looks and collides. The low eight bits are FLAG1 to FLAG8, free for scripts.
namespace EntFlag {
inline constexpr uint32_t INVISIBLE = 0x100;
inline constexpr uint32_t PASSABLE = 0x200;
inline constexpr uint32_t TRANSLUCENT = 0x400;
inline constexpr uint32_t MOVE = 0x800;
inline constexpr uint32_t OVERLAY = 0x1000;
inline constexpr uint32_t kSpotLight = 0x2000;  ///< The entity's light has a direction, so turning changes it.
inline constexpr uint32_t ZNEAR = 0x4000;
inline constexpr uint32_t NOFILTER = 0x10000;
inline constexpr uint32_t UNLIT = 0x20000;
inline constexpr uint32_t SHADOW = 0x40000;
inline constexpr uint32_t LIGHT = 0x80000;
inline constexpr uint32_t NOFOG = 0x100000;
inline constexpr uint32_t BRIGHT = 0x200000;
inline constexpr uint32_t METAL = 0x400000;
inline constexpr uint32_t DECAL = METAL;
inline constexpr uint32_t CAST = 0x800000;
inline constexpr uint32_t POLYGON = 0x4000000;
inline constexpr uint32_t kOutsideWorld = 0x8000000;  ///< A sky or layer entity: no collision shape, no fog.
inline constexpr uint32_t kAppearance = 0xFFFF00;     ///< The bits whose change placement reports.
}  // namespace EntFlag

/// ENTITY::emask: the events that the entity's event function receives.
namespace EntEvent {
inline constexpr uint32_t DYNAMIC = 0x1;  ///< No event; it only makes the mask non-zero.
inline constexpr uint32_t ENABLE_BLOCK = 0x2;
inline constexpr uint32_t ENABLE_ENTITY = 0x4;
inline constexpr uint32_t ENABLE_STUCK = 0x8;
inline constexpr uint32_t ENABLE_PUSH = 0x10;
inline constexpr uint32_t ENABLE_IMPACT = 0x20;
inline constexpr uint32_t ENABLE_FRICTION = 0x40;
inline constexpr uint32_t ENABLE_DETECT = 0x80;
inline constexpr uint32_t ENABLE_SCAN = 0x100;
inline constexpr uint32_t ENABLE_SHOOT = 0x200;
inline constexpr uint32_t ENABLE_TRIGGER = 0x400;
inline constexpr uint32_t ENABLE_SONAR = 0x800;
inline constexpr uint32_t ENABLE_FRAME = 0x1000;
inline constexpr uint32_t ENABLE_RECEIVE = 0x2000;
inline constexpr uint32_t ENABLE_TOUCH = 0x10000;
inline constexpr uint32_t ENABLE_RELEASE = 0x20000;
inline constexpr uint32_t ENABLE_CLICK = 0x40000;
inline constexpr uint32_t ENABLE_RIGHTCLICK = 0x80000;
inline constexpr uint32_t ENABLE_DISCONNECT = 0x100000;
inline constexpr uint32_t kBlockReported = 0x40000000;  ///< Collision's own: this movement has sent EVENT_BLOCK.
}  // namespace EntEvent

/// ENTITY::eflags: what the engine notes about the entity.
namespace EntState {
inline constexpr uint32_t NARROW = 0x1;
inline constexpr uint32_t FAT = 0x2;
inline constexpr uint32_t kOwnHull = NARROW | FAT;  ///< Both: the hull is the entity's own box, not a standard one.
inline constexpr uint32_t NATIVE = 0x8;             ///< Made by a script on this machine.
inline constexpr uint32_t CLIENT = 0x10;            ///< Made on behalf of the client `owner`.
inline constexpr uint32_t kFromLevel = 0x20;
inline constexpr uint32_t kHasShadow = 0x40;
inline constexpr uint32_t kHasAlpha = 0x80;
inline constexpr uint32_t kTwoPass = 0x100;        ///< Has solid subsets beside its translucent ones.
inline constexpr uint32_t kMoved = 0x400;          ///< A movement function has already linked it where it is now.
inline constexpr uint32_t kBoundsChanged = 0x800;  ///< The radius has not yet followed `bounds`.
inline constexpr uint32_t kMatrixDirty = 0x1000;
inline constexpr uint32_t kMeshChanged = 0x2000;
inline constexpr uint32_t kBonesChanged = 0x4000;
inline constexpr uint32_t kLightChanged = 0x8000;
inline constexpr uint32_t LOD0 = 0x10000;
inline constexpr uint32_t LOD1 = 0x20000;
inline constexpr uint32_t kLodLimit0 = 0x40000;
inline constexpr uint32_t kLodLimit1 = 0x80000;
inline constexpr uint32_t kHiddenGenius = 0x100000;  ///< The camera is inside it.
inline constexpr uint32_t CLIPPED = 0x200000;        ///< Not drawn in the last frame.
inline constexpr uint32_t kAutoAnimate = 0x1000000;  ///< A level entity without an action: its frames cycle.
inline constexpr uint32_t LOCAL = 0x2000000;         ///< Never sent over the network.
inline constexpr uint32_t kWantsTangents = 0x4000000;
inline constexpr uint32_t kFloorDirty = 0x10000000;  ///< The floor's light and the shadow must be found again.
inline constexpr uint32_t kDecalDue = 0x20000000;    ///< A mode without decal shadows took the shadow decal away.
}  // namespace EntState

/// ENTITY::smask: what a server does not send about the entity.
namespace EntSend {
inline constexpr uint32_t NOSEND_TYPE = 0x1;
inline constexpr uint32_t NOSEND_SCALE = 0x2;
inline constexpr uint32_t NOSEND_ORIGIN = 0x4;
inline constexpr uint32_t NOSEND_ANGLES = 0x8;
inline constexpr uint32_t NOSEND_FRAME = 0x10;
inline constexpr uint32_t NOSEND_SKIN = 0x20;
inline constexpr uint32_t NOSEND_FLAGS = 0x40;
inline constexpr uint32_t NOSEND_AMBIENT = 0x80;
inline constexpr uint32_t NOSEND_ALPHA = 0x100;
inline constexpr uint32_t NOSEND_LIGHT = 0x200;
inline constexpr uint32_t NOSEND_COLOR = 0x400;
inline constexpr uint32_t NOSEND_UV = 0x800;
inline constexpr uint32_t NOSEND_SOUND = 0x1000;
inline constexpr uint32_t NOSEND_ATTACH = 0x2000;
inline constexpr uint32_t NOSEND = 0x8000;
inline constexpr uint32_t kSendNow = 0x100000;  ///< Send at the end of this frame, whatever the update rate.
inline constexpr uint32_t kReset = 0x200000;    ///< On a client: do not smooth toward the last update.
}  // namespace EntSend

/// ENTITY::flags2: picking, and what layer and sky entities need.
namespace EntFlag2 {
inline constexpr uint32_t UNTOUCHABLE = 0x1;
inline constexpr uint32_t SPOTLIGHT = 0x2000;
inline constexpr uint32_t SHOW = 0x4000;
inline constexpr uint32_t SKY = 0x20000;
inline constexpr uint32_t DOME = 0x40000;
inline constexpr uint32_t SCENE = 0x80000;
inline constexpr uint32_t CUBE = 0x100000;
inline constexpr uint32_t CYLINDER = 0x200000;
}  // namespace EntFlag2

}  // namespace tesmar
