// Script functions for materials and their effects.
#include "generated/api/materials.h"

#include <algorithm>

#include "api/arguments.h"
#include "api/video_checks.h"
#include "base/text.h"
#include "core/objects/engine_block.h"
#include "core/objects/strings.h"
#include "gfx/material/effect.h"
#include "gfx/material/material.h"
#include "world/model/skins.h"

namespace tesmar::api {
namespace {

bool ValidMaterial(const MATERIAL* material) { return ValidObject(material, ObjectKind::kMaterial); }

}  // namespace

MATERIAL* mtl_create() { return Mtl_Create(); }

var mtl_remove(MATERIAL* material) {
    if (!ValidOrNull(material)) return 0;
    Mtl_Remove(material);
    return kDone;
}

MATERIAL* ent_mtlset(ENTITY* entity, MATERIAL* material, var skin) {
    if (!ValidEntity(entity) || (material && !ValidMaterial(material))) return nullptr;
    return Skin_SetMaterial(*entity, material, std::max(Var_ToInt(skin) - 1, 0));
}

var effect_load(MATERIAL* material, const void* effect) {
    if (!ValidVideo() || !ValidMaterial(material)) return 0;
    if (const std::string_view source = Str_View(Str_ArgOrNull(effect)); !source.empty()) {
        Mtl_SetEffectSource(material, source);
    } else {
        Mtl_ReleaseEffect(material, false);
    }
    Mtl_Update(material);
    return kDone;
}

var effect_cpy(MATERIAL* target, MATERIAL* source) {
    if (!ValidVideo() || !ValidMaterial(target) || !ValidMaterial(source)) return 0;
    Mtl_ShareEffect(target, source);
    return kDone;
}

float* mat_effect(float* matrix) {
    if (!ValidOrNull(matrix)) return nullptr;
    engine.matEffect = reinterpret_cast<Mat4*>(matrix);
    return matrix;
}

}  // namespace tesmar::api
