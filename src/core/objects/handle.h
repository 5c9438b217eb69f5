// The first word of every engine object, which scripts, saved games and packets hold in place of its address: the kind
// in the top byte, a flag for memory that the engine does not own, and an index of 20 bits.
#pragma once

#include <cstdint>
#include <cstring>

namespace tesmar {

using ObjectHandle = uint32_t;

inline constexpr ObjectHandle kNoHandle = 0xFFFFFFFF;
inline constexpr ObjectHandle kHandleStatic = 0x800000;
inline constexpr ObjectHandle kHandleIndexMask = 0xFFFFF;

enum class ObjectKind : uint8_t {
    kAny = 0,
    kString = 0x02,
    kWdlVariable = 0x03,  ///< In the name registry only; the record's top byte is its class.
    kEntity = 0x04,       ///< A global entity, found through the slot table.
    kLocalEntity = 0x05,  ///< Found by its place in the entity pool.
    kFunction = 0x06,
    kLayerEntity = 0x08,
    kEngineVariable = 0x09,
    kFont = 0x0B,
    kBmap = 0x0C,
    kMaterial = 0x0D,
    kSound = 0x0E,
    kMedia = 0x0F,
    kText = 0x14,
    kPanel = 0x15,
    kView = 0x16,
    kPointer = 0x1E,
    kFlags = 0x20,
    kRemoved = 0x63,  ///< A pool record that waits for the purge.
};

constexpr ObjectHandle Handle_Make(ObjectKind kind, uint32_t index) {
    return static_cast<uint32_t>(kind) << 24 | (index & kHandleIndexMask);
}
constexpr ObjectKind Handle_Kind(ObjectHandle handle) { return static_cast<ObjectKind>(handle >> 24); }
constexpr uint32_t Handle_Index(ObjectHandle handle) { return handle & kHandleIndexMask; }

/// Whether a value from a script can be an address: it is neither a small number nor a small negative one.
inline bool Ptr_IsValid(const void* pointer) {
    const auto address = reinterpret_cast<uintptr_t>(pointer);
    return address >= 0x10000 && address <= 0xFFFEFFFF;
}

/// The handle word of an object of any kind; kNoHandle for null.
inline ObjectHandle Obj_Handle(const void* object) {
    ObjectHandle handle = kNoHandle;
    if (object) std::memcpy(&handle, object, sizeof handle);
    return handle;
}
inline ObjectKind Obj_Kind(const void* object) { return Handle_Kind(Obj_Handle(object)); }
inline uint32_t Obj_IndexOf(const void* object) { return Handle_Index(Obj_Handle(object)); }

/// The word that messages use for a kind; null for the kinds that have none.
const char* Obj_TypeName(ObjectKind kind);

}  // namespace tesmar
