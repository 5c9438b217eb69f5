// The entity's field table. The first match for a word wins.
#include "world/entity/entity_fields.h"

#include "world/entity/entity.h"

namespace tesmar {
namespace {

// Scripts reach an entity through words, and this code ties each word to a place in the ENTITY
// record: a byte offset with a type, and for flags also a bit. The macros build the rows whose
// word is spelled like its constant; the other rows name word and bit apart, which allows several
// words for one field, as X, POS and the particle's own words show. Ent_WdlFields hands the table
// out as a view. Because a particle shares the offsets, one place can carry two meanings: offset
// 64 is SKIN for an entity and SKILL_Z for a particle. Ent_ForgetString works on the record
// itself, without the table.
#define AT(field) offsetof(ENTITY, field)
// The word is the constant's own spelling, turned into text by the # operator. Renaming a constant
// in entity_flags.h therefore renames the word in the script language, and existing scripts would
// no longer find it. DECAL and METAL are two words for the one bit 0x400000, so setting either
// sets both.
#define FLAG(name) FlagField(#name, AT(flags), EntFlag::name)
// Not to be confused with the word FLAG2, which is bit 0x2 of `flags`. These rows address the
// separate word `flags2` at offset 568.
#define FLAG2(name) FlagField(#name, AT(flags2), EntFlag2::name)
// The event mask also holds kBlockReported, which collision keeps for itself; it has no row, so no
// word of its own reaches it.
#define EVENT(name) FlagField(#name, AT(emask), EntEvent::name)
// Most of these bits are the engine's notes, hence the ReadOnly around the rows. NARROW and FAT
// stay writable, because a script may choose the hull: setting both gives 0x3, which is kOwnHull,
// the entity's own box.
#define STATE(name) FlagField(#name, AT(eflags), EntState::name)
// The engine's bits kSendNow and kReset lie in the same word but have no row here.
#define SEND(name) FlagField(#name, AT(smask), EntSend::name)

// clang-format off
constexpr WdlFieldDesc kEntityFields[] = {
    VarField("POS", AT(pos.x)), VarField("X", AT(pos.x)), VarField("Y", AT(pos.y)), VarField("Z", AT(pos.z)),
    VarField("ANGLE", AT(angle.pan)), VarField("PAN", AT(angle.pan)), VarField("TILT", AT(angle.tilt)),
    VarField("ROLL", AT(angle.roll)), VarField("TEX_SCALE", AT(angle.roll)),
    VarField("SCALE_X", AT(scale.x)), VarField("SCALE_Y", AT(scale.y)), VarField("SCALE_Z", AT(scale.z)),
    VarField("U", AT(u)), VarField("SPEED_U", AT(u)), VarField("V", AT(v)), VarField("SPEED_V", AT(v)),
    VarField("FRAME", AT(frame)), VarField("CYCLE", AT(frame)), VarField("NEXT_FRAME", AT(next_frame)),
    VarField("POSE", AT(pose)), VarField("SKIN", AT(skin)),
    VarField("AMBIENT", AT(ambient)), VarField("ALBEDO", AT(albedo)), VarField("ALPHA", AT(alpha)),
    VarField("LIGHTRANGE", AT(lightrange)),
    VarField("RED", AT(color.red)), VarField("LIGHTRED", AT(color.red)),
    VarField("GREEN", AT(color.green)), VarField("LIGHTGREEN", AT(color.green)),
    VarField("BLUE", AT(color.blue)), VarField("LIGHTBLUE", AT(color.blue)), VarField("RADIANCE", AT(color.blue)),
    VarField("TRIGGER_RANGE", AT(trigger_range)), VarField("FLOOR_DIST", AT(floor_dist)), VarField("PUSH", AT(push)),
    VarField("MIN_X", AT(hull_min.x)), VarField("MIN_Y", AT(hull_min.y)), VarField("MIN_Z", AT(hull_min.z)),
    VarField("MAX_X", AT(hull_max.x)), VarField("MAX_Y", AT(hull_max.y)), VarField("MAX_Z", AT(hull_max.z)),

    // The words of a particle. Its skills must come before the array, whose name is a prefix of theirs.
    VarField("LIFESPAN", AT(model_file)), VarField("SIZE", AT(scale.x)), VarField("GRAVITY", AT(ambient)),
    VarField("VEL_X", AT(angle.pan)), VarField("VEL_Y", AT(angle.tilt)), VarField("VEL_Z", AT(angle.roll)),
    PointerField("BMAP", AT(scale.y), WdlType::kBmap), PointerField("FUNCTION", AT(scale.z), WdlType::kFunction),
    FlagField("STREAK", AT(flags), EntFlag::INVISIBLE), FlagField("BEAM", AT(flags), EntFlag::PASSABLE),
    VarField("SKILL_X", AT(frame)), VarField("SKILL_Y", AT(next_frame)), VarField("SKILL_Z", AT(skin)),
    VarField("SKILL_A", AT(emask)), VarField("SKILL_B", AT(eflags)),
    VarField("SKILL_C", AT(hull_min.x)), VarField("SKILL_D", AT(hull_min.y)),
    ArrayField("SKILL", AT(skill), kEntitySkills),

    FlagField("FLAG1", AT(flags), 0x1), FlagField("FLAG2", AT(flags), 0x2), FlagField("FLAG3", AT(flags), 0x4),
    FlagField("FLAG4", AT(flags), 0x8), FlagField("FLAG5", AT(flags), 0x10), FlagField("FLAG6", AT(flags), 0x20),
    FlagField("FLAG7", AT(flags), 0x40), FlagField("FLAG8", AT(flags), 0x80),
    FLAG(INVISIBLE), FLAG(PASSABLE), FLAG(TRANSLUCENT), FLAG(MOVE), FLAG(OVERLAY), FLAG(ZNEAR), FLAG(NOFILTER),
    FLAG(UNLIT), FLAG(SHADOW), FLAG(LIGHT), FLAG(NOFOG), FLAG(BRIGHT), FLAG(METAL), FLAG(DECAL), FLAG(CAST),
    FLAG(POLYGON),
    FlagField("TRANSPARENT", AT(flags), EntFlag::TRANSLUCENT), FlagField("FLARE", AT(flags), EntFlag::TRANSLUCENT),
    FlagField("NEAR", AT(flags), EntFlag::ZNEAR), FlagField("BLEND", AT(flags), EntFlag::BRIGHT),

    FLAG2(SHOW), FlagField("VISIBLE", AT(flags2), EntFlag2::SHOW), FLAG2(UNTOUCHABLE), FLAG2(SPOTLIGHT),

    EVENT(DYNAMIC), EVENT(ENABLE_BLOCK), EVENT(ENABLE_ENTITY), EVENT(ENABLE_STUCK), EVENT(ENABLE_IMPACT),
    EVENT(ENABLE_PUSH), EVENT(ENABLE_DETECT), EVENT(ENABLE_SCAN), EVENT(ENABLE_SHOOT), EVENT(ENABLE_TRIGGER),
    EVENT(ENABLE_SONAR), EVENT(ENABLE_FRICTION), EVENT(ENABLE_FRAME), EVENT(ENABLE_TOUCH), EVENT(ENABLE_RELEASE),
    EVENT(ENABLE_CLICK), EVENT(ENABLE_RIGHTCLICK), EVENT(ENABLE_DISCONNECT), EVENT(ENABLE_RECEIVE),

    STATE(NARROW), STATE(FAT), ReadOnly(STATE(CLIENT)), ReadOnly(STATE(LOCAL)), ReadOnly(STATE(NATIVE)),
    ReadOnly(STATE(LOD0)), ReadOnly(STATE(LOD1)), ReadOnly(STATE(CLIPPED)),

    SEND(NOSEND_TYPE), SEND(NOSEND_SCALE), SEND(NOSEND_ORIGIN), SEND(NOSEND_ANGLES), SEND(NOSEND_FRAME),
    SEND(NOSEND_SKIN), SEND(NOSEND_FLAGS), SEND(NOSEND_AMBIENT), SEND(NOSEND_ALPHA), SEND(NOSEND_LIGHT),
    SEND(NOSEND_COLOR), SEND(NOSEND_UV), SEND(NOSEND_SOUND), SEND(NOSEND_ATTACH), SEND(NOSEND),

    PointerField("PARENT", AT(parent), WdlType::kEntity),
    PointerField("STRING1", AT(string1), WdlType::kString), PointerField("STRING2", AT(string2), WdlType::kString),
    PointerField("MATERIAL", AT(material), WdlType::kMaterial), PointerField("EVENT", AT(event), WdlType::kFunction),
};
// clang-format on

}  // namespace

// The array has static storage, so the view stays valid for the whole run, and its length follows
// from the rows. Their order is part of the result, as a search has to meet the longer words
// before SKILL.
std::span<const WdlFieldDesc> Ent_WdlFields() { return kEntityFields; }

// Handles a single entity, so the caller has to go through all that may hold the string before the
// string is removed.
void Ent_ForgetString(ENTITY& entity, const STRING* string) {
    // Walks over the addresses of the two fields, so that the assignment reaches the record. Both
    // are looked at, since a script may have put the same STRING in each.
    for (const void** field : {&entity.string1, &entity.string2}) {
        // Compares addresses, not characters: another STRING with equal text stays, and so does a
        // pointer to characters in the level's entity record.
        if (*field == string) *field = nullptr;
    }
}

}  // namespace tesmar
