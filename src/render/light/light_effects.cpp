// What an effect is told of the lights: the sun, and up to eight lights of the object's list or of the view, each as
// arrays of position, colour, direction and position in the view, so that a shader can loop over them.
#include <d3dx9.h>

#include <algorithm>

#include "base/matrix.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "gfx/bitmap/texture.h"
#include "gfx/draw/frame.h"
#include "render/light/light_list.h"
#include "render/light/lights.h"
#include "world/model/mesh_data.h"
#include "world/model/model_record.h"

namespace tesmar {
namespace {

using Float4 = std::array<float, 4>;

// An effect without the parameter has a null handle and is left alone.
void SetVector(ID3DXEffect* effect, EffectHandle handle, const Float4& value) {
    if (handle) effect->SetVector(handle, reinterpret_cast<const D3DXVECTOR4*>(value.data()));
}

}  // namespace

// Sends the sun first, then gathers at most eight lights into `slots` and sends them as arrays; an
// effect that asks for none of the arrays costs no gathering.
void Light_EffectConstants(const DrawContext& object, ID3DXEffect* effect, const EffectConstants& c) {
    if (!effect) return;
    const SunValues& sun = Light_Sun();
    const bool sunny = ev::sun_light > 0;
    const Vec3 object_position = object.entity ? object.entity->float_pos : object.position;
    const Vec3 sun_at = Vec_SwapYZ(object_position + sun.position);
    SetVector(effect, c.vecSunDir, {sun.direction.x, sun.direction.y, sun.direction.z, 0});
    SetVector(effect, c.vecSunColor, {sun.red, sun.green, sun.blue, 1});
    // The fourth component is a flag here: 1 while the sun shines, -1 while SUN_LIGHT is 0 or
    // less.
    SetVector(effect, c.vecSunPos, {sun_at.x, sun_at.y, sun_at.z, sunny ? 1.0f : -1.0f});
    if (!c.vecLightPos && !c.vecLightColor && !c.vecLightDir && !c.vecLightViewPos) return;

    // The object's own list; without an entity, the view's nearest lights.
    std::span<const int16_t> list;
    int16_t view_list[kViewLightCount] = {};
    const MeshData* mesh = Model_Mesh(object.model);
    if (mesh && (object.model->flags & kModelOwnLights)) {
        list = mesh->lights;
    } else if (object.entity) {
        list = object.entity->lighting.lights;
    } else {
        // Called to bring the view's list up to date, its result being unused; the list is then
        // copied because its entries are unsigned and the span's are signed.
        View_ToLight(&object.view, nullptr, 0, 0);
        std::copy(std::begin(object.view.view->lights), std::end(object.view.view->lights), view_list);
        list = view_list;
    }

    EffectLight slots[kViewLightCount] = {};
    int used = 0;
    // With the sun shining, one place of the eight stays free for it.
    const int wanted = sunny ? kObjectLights : kViewLightCount;
    const bool skip_dark = ev::compatibility >= Var_FromInt(4);
    for (int i = 0; i < wanted && used < kViewLightCount; ++i) {
        const auto light = Light_ForEffect(i, i < static_cast<int>(list.size()) ? list[i] : 0);
        // From compatibility 4 on, empty lights are left out and the rest close up; below it each
        // keeps its place as zeros. With two lights in the list and a shining sun, the sun lands
        // in slot 2 in the first case and in slot 7 in the second.
        if (skip_dark && (!light || !(light->position[3] > 0))) continue;
        slots[used++] = light.value_or(EffectLight{});
    }
    if (sunny && used < kViewLightCount) {
        // Either way the range is five times the light's distance: a sun 1000 away is put 200 from
        // the entity with range 1000, or without one 1000 from the origin with range 5000.
        const float distance = Var_ToFloat(ev::sun_angle.roll);
        const Vec3 at =
            object.entity ? Vec_SwapYZ(object.entity->float_pos + sun.position * 0.2f) : Vec_SwapYZ(sun.position);
        slots[used++] = {{at.x, at.y, at.z, object.entity ? distance : 5 * distance},
                         {sun.red, sun.green, sun.blue, 1},
                         {sun.direction.x, sun.direction.y, sun.direction.z, 0}};
    }

    Float4 positions[kViewLightCount], colors[kViewLightCount], directions[kViewLightCount], seen[kViewLightCount] = {};
    for (int i = 0; i < kViewLightCount; ++i) {
        positions[i] = slots[i].position;
        colors[i] = slots[i].color;
        directions[i] = slots[i].direction;
        // Unused slots keep a view position of all zeros, while a used one has 1 as its fourth
        // component.
        if (i < used && engine.matView) {
            const Vec3 p = Mat4_TransformPoint({positions[i][0], positions[i][1], positions[i][2]}, *engine.matView);
            seen[i] = {p.x, p.y, p.z, 1};
        }
    }
    auto set_array = [effect](EffectHandle handle, const Float4* values) {
        if (handle) effect->SetVectorArray(handle, reinterpret_cast<const D3DXVECTOR4*>(values), kViewLightCount);
    };
    set_array(c.vecLightPos, positions);
    set_array(c.vecLightColor, colors);
    set_array(c.vecLightDir, directions);
    set_array(c.vecLightViewPos, seen);
    // D3D_LINES with its 2.0 bit shows the light alone: the skin becomes white.
    if (used > 0 && Render_ShowsLightOnly() && c.entSkin1) {
        if (IDirect3DBaseTexture9* white = Bmap_GetTexture(Bmap_Fallback())) effect->SetTexture(c.entSkin1, white);
    }
}

}  // namespace tesmar
