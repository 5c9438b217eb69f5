// The section is a 32-bit size and a block of that size. The block begins with 40 bytes of settings; then come the
// containers, the bodies, each as its kind, its record and its number, and the joints, which name bodies by number.
#include "physics/save/physics_section.h"

#include <map>

#include "collision/shapes/container.h"
#include "core/files/save_buffer.h"
#include "core/objects/engine_vars.h"
#include "generated/constants/save_sections.h"
#include "physics/bodies/body.h"
#include "physics/joints/joints.h"
#include "physics/water/wave.h"
#include "physics/world/physics_world.h"
#include "world/entity/entity_pool.h"

namespace tesmar {
namespace {

// Three floats of gravity and seven more values of 4 bytes: 12 + 28 = 40. A change to the settings
// in WriteBlock has to change this and ReadHeader too.
constexpr size_t kHeaderSize = 40;
constexpr size_t kLeastBodySize = 8 + kBodyRecordSize;

// Bodies by their saved number, filled by ReadBodies for Joint_LoadAll. It stands at file level
// because MapBody is passed as a plain function pointer, which cannot carry state. The pointers
// are borrowed: ownership goes to Phys_AddBody.
std::map<uint32_t, PhysicsBody*> body_map;

PhysicsBody* MapBody(uint32_t identity) {
    const auto found = body_map.find(identity);
    return found == body_map.end() ? nullptr : found->second;
}

void WriteBlock(ByteWriter& out) {
    const dWorldID world = Phys_GetWorld();
    const Vec3 gravity = Phys_GetGravity();
    out.Write(gravity);
    out.Write(static_cast<float>(dWorldGetAutoDisableLinearThreshold(world)));
    out.Write(static_cast<float>(dWorldGetAutoDisableAngularThreshold(world)));
    out.Write(static_cast<float>(dWorldGetAutoDisableTime(world)));
    out.I32(dWorldGetAutoDisableSteps(world));
    out.Write(static_cast<float>(dWorldGetERP(world)));
    out.Write(static_cast<float>(dWorldGetCFM(world)));
    out.Write(Phys_GetAccumulator());
    Phys_SaveContainers(out);
    const std::vector<PhysicsBody*> bodies = Phys_Bodies();
    out.I32(static_cast<int32_t>(bodies.size()));
    for (const PhysicsBody* body : bodies) {
        out.I32(static_cast<int32_t>(body->GetKind()));
        body->Save(out);
        out.U32(body->GetId());
    }
    Joint_SaveAll(out);
}

// Builds the block in memory first, since its size has to precede it. With polycollision off or
// physics not open the size is 0, which Load accepts.
void Save() {
    ByteWriter block;
    if (ev::enable_polycollision && Phys_IsOpen()) WriteBlock(block);
    SaveBuf_Writer().U32(static_cast<uint32_t>(block.Size()));
    SaveBuf_Writer().Append(block.Data());
}

bool ReadHeader(ByteReader& in) {
    const Vec3 gravity = in.Read<Vec3>();
    const float linear = in.F32(), angular = in.F32(), time = in.F32();
    const int32_t steps = in.I32();
    const float erp = in.F32(), cfm = in.F32(), accumulator = in.F32();
    // No setting reaches the world until all of them have passed.
    for (float value : {gravity.x, gravity.y, gravity.z, linear, angular, time, erp, cfm, accumulator}) {
        if (!std::isfinite(value)) in.Fail();
    }
    if (!in.Ok() || steps < 0 || linear < 0 || angular < 0 || time < 0) return false;
    Phys_SetGravity(gravity);
    // The steps come before the time here, but after it in the block.
    Phys_SetAutoDisable(linear, angular, static_cast<float>(steps), time);
    Phys_SetWorldCorrections(erp, cfm);
    Phys_SetAccumulator(accumulator);
    return true;
}

/// A record whose entity is not in the game is left out.
bool ReadContainers(ByteReader& in) {
    // All records are read before the first is used, so one that is skipped does not shift what
    // follows.
    const std::vector<ContainerRecord> records = Phys_ReadContainers(in);
    if (!in.Ok()) return false;
    for (const ContainerRecord& record : records) {
        ENTITY* entity = Obj_Find(record.handle);
        if (!entity || Ent_IsRemoved(*entity)) continue;
        if (!entity->shape) Phys_OpenEntity(*entity);
        if (entity->shape && !entity->body) entity->shape->Load(record);
    }
    return true;
}

/// A body whose container did not come back is left out.
bool ReadBodies(ByteReader& in) {
    const int32_t count = in.I32();
    if (count < 0 || !in.Require(count, kLeastBodySize)) return false;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t kind = in.I32();
        std::unique_ptr<PhysicsBody> body;
        if (kind == static_cast<int32_t>(BodyKind::kWave)) {
            body = std::make_unique<Wave>();
        } else if (kind == static_cast<int32_t>(BodyKind::kRigid)) {
            body = std::make_unique<Body>();
        } else {
            // An unknown kind fails the whole block, since the length of its record cannot be
            // known.
            return false;
        }
        const bool made = body->Load(in);
        // The number is read even for a body that was not made, so that the next entry starts in
        // the right place.
        const uint32_t identity = in.U32();
        if (!in.Ok()) return false;
        if (!made) {
            body->Orphan();
            continue;
        }
        body_map[identity] = body.get();
        Phys_AddBody(std::move(body));
    }
    return true;
}

// The order matters: bodies look for their containers, and joints for their bodies through the
// map. The first failure stops the chain, but the map is emptied either way, so that it keeps no
// pointer beyond the load.
bool ReadBlock(ByteReader in) {
    const bool read = ReadHeader(in) && ReadContainers(in) && ReadBodies(in) && Joint_LoadAll(in, MapBody);
    body_map.clear();
    return read && in.Ok();
}

bool Load() {
    ByteReader& in = SaveBuf_Reader();
    const uint32_t size = in.U32();
    // The block is split off before the tests below, so a section that is not used is still
    // consumed.
    const ByteReader block = in.Sub(size);
    if (!in.Ok()) return false;
    if (size == 0 || !ev::enable_polycollision || !Phys_IsOpen()) return true;
    return size >= kHeaderSize && ReadBlock(block);
}

bool Check() {
    ByteReader& in = SaveBuf_Reader();
    in.Skip(in.U32());
    return in.Ok();
}

}  // namespace

SaveSection Phys_SaveSection() { return {SV_PHYSICS, Save, Load, Check}; }

}  // namespace tesmar
