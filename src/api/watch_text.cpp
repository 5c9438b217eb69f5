// Describes an entity, line by line: what it is, where, how it is drawn, which functions it runs and what it stands on.
#include "api/watch_text.h"

#include <string>

#include "base/text.h"
#include "core/objects/engine_block.h"
#include "core/objects/strings.h"
#include "gfx/material/material.h"
#include "script/function.h"
#include "script/tasks/scheduler.h"
#include "world/entity/entity.h"
#include "world/model/frames.h"
#include "world/model/mesh_data.h"
#include "world/model/model_record.h"

namespace tesmar {
namespace {

constexpr int kScriptFlags = 8;

bool ModelIs(const ENTITY& entity, uint32_t kinds) { return entity.model && entity.model->flags & kinds; }

std::string NameOf(const ENTITY& entity) { return std::string(Str_View(entity.name)); }

std::string Numbers(const char* label, int decimals, std::initializer_list<var> values) {
    std::string text = label;
    for (var value : values) text += Str_Format(" %.*f", decimals, Var_ToDouble(value));
    return text;
}

std::string Identity(const ENTITY& entity) {
    const char* kind = ModelIs(entity, kModelLevel)     ? "Map"
                       : ModelIs(entity, kModelMesh)    ? "Mdl"
                       : ModelIs(entity, kModelSprite)  ? "Spr"
                       : ModelIs(entity, kModelTerrain) ? "Ter"
                                                        : "Void";
    std::string text = Str_Format("%s #%u ", kind, Obj_IndexOf(&entity)) + NameOf(entity);
    if (entity.model && entity.model->file_name[0]) (text += " Fil ") += Str_Field(entity.model->file_name);
    if (entity.parent) text += " Par " + NameOf(*entity.parent);
    return text;
}

std::string Placement(const ENTITY& entity) {
    const EntityLighting& light = entity.lighting;
    return Numbers("\nPos ", 0, {entity.pos.x, entity.pos.y, entity.pos.z}) +
           Numbers(" Ang", 1, {entity.angle.pan, entity.angle.tilt, entity.angle.roll}) +
           Numbers(" Sca", 2, {entity.scale.x, entity.scale.y, entity.scale.z}) +
           Str_Format(" PRV %3d  %3d  %3d ", light.floor_brightness + light.floor_blue,
                      light.floor_brightness + light.floor_green, light.floor_brightness + light.floor_red);
}

std::string Appearance(const ENTITY& entity) {
    std::string text = Numbers("\nAAA", 0, {entity.ambient, entity.albedo, entity.alpha}) +
                       Numbers(" RGB", 0, {entity.color.red, entity.color.green, entity.color.blue});
    if (!ModelIs(entity, kModelMesh | kModelTerrain)) return text + Numbers(" Frm", 2, {entity.frame});
    text += " Frm ";
    if (const MeshFrame* frame = Model_FrameForVar(*entity.model, entity.frame)) text += Str_Field(frame->name);
    return text + Numbers("", 2, {entity.frame}) + Numbers("", 0, {entity.next_frame, entity.skin});
}

std::string Flags(const ENTITY& entity) {
    using namespace EntFlag;
    const std::pair<uint32_t, const char*> names[] = {
        {INVISIBLE, " INV"},     {CAST, " CAST"},   {PASSABLE, " PASS"},
        {TRANSLUCENT, " TRANS"}, {SHADOW, " SHAD"}, {NOFILTER, " NOF"},
        {BRIGHT, " BRI"},        {LIGHT, " LIT"},   {UNLIT, " UNL"},
        {NOFOG, " NFOG"},        {ZNEAR, " ZNEAR"}, {METAL, ModelIs(entity, kModelSprite) ? " DEC" : " MET"},
        {POLYGON, " POLY"},      {OVERLAY, " OVL"}};
    std::string text;
    for (const auto& [flag, name] : names) {
        if (entity.flags & flag) text += name;
    }
    for (int bit = 0; bit < kScriptFlags; ++bit) {
        if (entity.flags >> bit & 1) text += Str_Format(" %d", bit + 1);
    }
    return text.empty() ? text : "\nFlags" + text;
}

std::string Behaviour(const ENTITY& entity) {
    std::string text;
    if (entity.emask & EntEvent::DYNAMIC) {
        text += "\nAct";
        Sched_ForEachTask([&](const TaskRecord& task) {
            if (task.me == &entity) (text += ' ') += Func_Name(task.function);
        });
    }
    if (entity.event || entity.material) text += '\n';
    if (entity.event) text += Str_Format("Evn %s ", Func_Name(entity.event));
    if (entity.material) text += Str_Format("Mtl %s ", Str_View(entity.material->name).data());
    return text;
}

std::string Surroundings(ENTITY& entity) {
    std::string text;
    if (const auto ground = watch_hooks.trace_ground ? watch_hooks.trace_ground(entity) : std::nullopt) {
        text += ground->entity ? "Gnd " + NameOf(*ground->entity) : "Gnd";
        const std::string_view texture = Str_View(Str_ArgOrNull(engine.tex_name));
        if (!texture.empty() && (!ground->entity || ModelIs(*ground->entity, kModelLevel))) {
            text += Str_Format(" Surface %d: %s  ", ground->surface, texture.data());
        }
    }
    if (const ENTITY* other = watch_hooks.take_contact ? watch_hooks.take_contact(entity) : nullptr) {
        text += "Touched: " + (other == engine.level_ent ? "Level" : NameOf(*other));
    }
    return text.empty() ? text : "\n" + text;
}

}  // namespace

WatchHooks watch_hooks;

void Diag_WatchText() {
    ENTITY* entity = engine.watched;
    if (!entity) return String_SetText(engine.watch_str, "");
    String_SetText(engine.watch_str, Identity(*entity) + Placement(*entity) + Appearance(*entity) + Flags(*entity) +
                                         Behaviour(*entity) + Surroundings(*entity));
}

}  // namespace tesmar
