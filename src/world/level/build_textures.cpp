// A level's pictures: lightmaps, textures, and the surfaces that show them.
//
// Their pixels stay in the level arena, so that a texture can be made again after a device reset, and so that a machine
// without a device can still ask what a trace has hit. Map entities may share the textures of levels loaded before.
#include <vector>

#include "base/text.h"
#include "core/diag/errors.h"
#include "core/diag/log.h"
#include "core/objects/engine_vars.h"
#include "gfx/bitmap/texture.h"
#include "gfx/device/device.h"
#include "gfx/material/material.h"
#include "world/level/level_parts.h"
#include "world/level/level_reader.h"
#include "world/level/sky.h"
#include "world/model/mesh_data.h"

namespace tesmar {
namespace {

// Makes bitmaps of a level's lightmaps and textures, links animation frames and normal maps, and
// fills in the surfaces that use them. Level_BuildTextures prepares everything in memory;
// Level_LoadTextures later makes the device textures, guided by flags that the surfaces have left
// on their textures. New textures also enter a list shared by all loaded levels, from which map
// entities may borrow. Wmb_ReleaseTextures takes a level's textures off that list again.
constexpr size_t kMaxSharedTextures = 4096;

// Pointers into the level arena, in the order of loading. They have to be erased before that
// memory is given back.
std::vector<LevelTexture*> shared_textures;

void BuildLightmaps(const LevelBuild& build) {
    const LevelFile& file = build.file;
    LevelRecord& level = build.level;
    const auto size = static_cast<int>(level.lightmap_size = file.lightmap_size);
    // All pages lie in one block, page n starting n * size * size * kLightmapTexelSize bytes in.
    // BuildFaces relies on this when it adds a face's offset to the first page.
    uint8_t* pixels = Level_CopyArray(file.lightmap_data).data();
    level.lightmaps = Level_NewArray<BMAP>(file.lightmap_pages);
    for (BMAP& page : level.lightmaps) {
        Bmap_Init(&page, size, size, kLightmapTexelSize, pixels, kBmapLightmap);
        pixels += size * size * kLightmapTexelSize;
    }

    // One slot for each entity record, under the same index, which is how CreateEntity finds an
    // entity's lightmap.
    level.entity_lightmaps = Level_NewArray<BMAP*>(level.entities.size());
    for (const LevelFileEntityLightmap& map : file.entity_lightmaps) {
        // The binary search needs the entity records in ascending order of object number.
        const auto entity =
            std::ranges::lower_bound(level.entities, map.object_number, {}, &LevelEntityRecord::object_number);
        // The search gives the next higher number if there is no match: among 3, 7 and 9, a map
        // for 8 finds 9. Such a map is skipped.
        if (entity == level.entities.end() || entity->object_number != map.object_number) continue;
        BMAP* bitmap = Level_NewArray<BMAP>(1).data();
        Bmap_Init(bitmap, map.width, map.height, kLightmapTexelSize, Level_CopyArray(map.pixels).data(), kBmapLightmap);
        level.entity_lightmaps[entity - level.entities.begin()] = bitmap;
    }
    const size_t count = level.lightmaps.size() + file.entity_lightmaps.size();
    if (count > 0) Diag_Printf(" %zu lmaps", count);
}

// Name and size must both agree, the name to the letter, so that a different picture of the same
// name but another size is not borrowed.
LevelTexture* FindShared(const LevelFileTexture& source) {
    const auto found = std::ranges::find_if(shared_textures, [&](const LevelTexture* texture) {
        return texture->name == source.name && texture->bitmap.width == static_cast<int32_t>(source.width) &&
               texture->bitmap.height == static_cast<int32_t>(source.height);
    });
    return found == shared_textures.end() ? nullptr : *found;
}

LevelTexture* NewTexture(const LevelFileTexture& source, const ModelRecord& model) {
    if (shared_textures.size() >= kMaxSharedTextures) Level_Complain(kErrTextureOverflow, model.file_name);
    LevelTexture* texture = Level_NewArray<LevelTexture>(1).data();
    Str_Copy(texture->name, source.name);
    // For pixels stored in the level the number of mip levels is merged into the flags; an image
    // file is only marked as one.
    const uint32_t flags =
        kBmapStretched | (source.image_file ? uint32_t{kBmapFileImage} : kBmapStoredMips | source.mip_levels);
    Bmap_Init(&texture->bitmap, source.width, source.height, source.texel_size, Level_CopyArray(source.pixels).data(),
              flags);
    texture->bitmap.name = texture->name;
    if (ev::d3d_automaterial) texture->material = Mtl_ForName(texture->name);
    shared_textures.push_back(texture);
    return texture;
}

void BuildTextureList(const LevelBuild& build) {
    constexpr size_t kNamesInALine = 6;
    const auto& sources = build.file.textures;
    build.level.textures = Level_NewArray<LevelTexture*>(sources.size());
    for (size_t i = 0; i < sources.size(); ++i) {
        // The slot is left in place, because surfaces, subsets and animation frames refer to
        // textures by index.
        if (!sources[i]) continue;
        if (ev::diag_mode & kDiagLevelDetails)
            Diag_Printf(i % kNamesInALine ? "%s " : "\n%s ", sources[i]->name.c_str());
        // The main level makes textures of its own even when sharing is on; only other levels look
        // for one to borrow.
        LevelTexture* shared = ev::tex_share && !build.is_main ? FindShared(*sources[i]) : nullptr;
        build.level.textures[i] = shared ? shared : NewTexture(*sources[i], build.model);
    }
    if (!sources.empty()) Diag_Printf(" %zu textures", sources.size());
}

/// Links the frames of animations, and the normal maps. A shared texture keeps the links of its own level.
void LinkTextures(const LevelBuild& build) {
    const std::span<LevelTexture*> textures = build.level.textures;
    NoCaseMap<LevelTexture*> by_name;
    for (LevelTexture* texture : textures) {
        // Upper and lower case count as equal here, and of several textures with the same name the
        // first one stays.
        if (texture) by_name.emplace(texture->name, texture);
    }
    for (size_t i = 0; i < textures.size(); ++i) {
        LevelTexture* texture = textures[i];
        if (!texture) continue;
        const LevelFileTexture& source = *build.file.textures[i];
        // The index refers to this level's list. A borrowed texture that already has a next frame
        // is not redirected into it.
        if (source.next_frame != kNoIndex && !texture->next_frame) {
            texture->frame = source.frame;
            texture->frame_count = source.frame_count;
            texture->next_frame = textures[source.next_frame];
        }
        // A texture called brick takes brick_N from the same level as its normal map, in whatever
        // case it is written.
        const auto normal_map = by_name.find(source.name + "_N");
        if (normal_map != by_name.end() && !texture->normal_map) texture->normal_map = &normal_map->second->bitmap;
    }
}

MATERIAL* FindMaterial(const std::string& name) {
    // An undefined name simply means no material, and raises no complaint.
    if (!Name_IsDefined(name)) return nullptr;
    MATERIAL* material = Mtl_ForName(name.c_str());
    if (!material && EngVar_WarnLevel(2) && Engine_InMode(MODE_WDL | MODE_QUILL)) Level_Complain(kErrNotFound, name);
    return material;
}

void BuildSurfaces(const LevelBuild& build) {
    constexpr uint32_t kTextureFlags = SurfaceFlag::kOverlay | SurfaceFlag::kSky | SurfaceFlag::kTurbulent;
    LevelRecord& level = build.level;
    level.surfaces = Level_NewArray<LevelSurface>(build.file.surfaces.size());
    for (size_t i = 0; i < level.surfaces.size(); ++i) {
        const LevelFileSurface& source = build.file.surfaces[i];
        LevelTexture* texture = source.texture == kNoIndex ? nullptr : level.textures[source.texture];
        level.surfaces[i] = {{source.axes[0], source.axes[1]},
                             texture,
                             FindMaterial(source.material),
                             source.flags,
                             source.ambient,
                             source.fog};
        if (!texture) continue;
        // Flags gather from all surfaces that show the texture, so one sky or overlay surface
        // marks it for the rest too. In an overlay level each texture in use is marked.
        // Level_LoadTextures reads these flags, which is why surfaces are built before it runs.
        texture->flags |= (source.flags & kTextureFlags) | (build.overlay ? SurfaceFlag::kOverlay : 0);
        // Turbulence rewrites the texels, so they must not be compressed.
        if (source.flags & SurfaceFlag::kTurbulent) texture->bitmap.flags |= kBmapBlank;
        if (source.flags & SurfaceFlag::kSky) level.has_sky = true;
    }
}

template <class Visit>
void ForEachLightmap(LevelRecord& level, Visit visit) {
    for (BMAP& page : level.lightmaps) visit(&page);
    for (BMAP* bitmap : level.entity_lightmaps) {
        if (bitmap) visit(bitmap);
    }
}

}  // namespace

void Level_BuildTextures(const LevelBuild& build) {
    BuildLightmaps(build);
    // Linking and the surfaces look textures up by index, so the list has to be complete before
    // either.
    BuildTextureList(build);
    LinkTextures(build);
    BuildSurfaces(build);
}

void Level_LoadTextures(const LevelBuild& build) {
    const bool has_device = D3D_HasDevice();
    if (has_device) ForEachLightmap(build.level, [](BMAP* bitmap) { Bmap_GetTexture(bitmap); });
    for (LevelTexture* texture : build.level.textures) {
        // This covers empty slots as well as textures that came without pixels.
        if (!texture || !texture->bitmap.pixels) continue;
        // Stands before the device check, so the sky is tried without a device too. Once a texture
        // has become the sky, no ordinary texture is made from it.
        if (build.is_main && (texture->flags & SurfaceFlag::kSky) && Level_SkyFromTexture(texture->bitmap)) continue;
        if (!has_device) continue;
        // Overlay textures take their transparency from a colour key, the others keep the alpha
        // they have.
        Bmap_GetTexture(&texture->bitmap, texture->flags & SurfaceFlag::kOverlay ? kAlphaColorKey : kAlphaAsIs);
        texture->bitmap.flags |= kBmapAlphaDone;
    }
    // Checked after the loop, so an abort takes effect only when all textures have been gone
    // through.
    if (Engine_Aborting()) throw LevelAbandoned{};
}

// Surfaces, textures and mesh subsets each hold their own copy of the pointer, since
// ChooseMaterial picks it once at build time. Clearing only one of the three would leave the
// others pointing at the material.
void Wmb_ForgetMaterial(LevelRecord& level, const MATERIAL* material) {
    const auto forget = [&](MATERIAL*& place) {
        if (place == material) place = nullptr;
    };
    for (LevelSurface& surface : level.surfaces) forget(surface.material);
    for (LevelTexture* texture : level.textures) {
        if (texture) forget(texture->material);
    }
    for (ModelRecord* mesh : level.meshes) {
        for (LevelSubset& subset : mesh->mesh->subsets) forget(subset.material);
    }
}

// Unlike FindShared, this ignores case and size, and gives the first match in loading order, or
// null.
BMAP* Wmb_FindSharedTexture(std::string_view name) {
    for (LevelTexture* texture : shared_textures) {
        if (Str_EqualNoCase(texture->name, name)) return &texture->bitmap;
    }
    return nullptr;
}

void Wmb_ReleaseTextures(LevelRecord& level) {
    ForEachLightmap(level, [](BMAP* bitmap) { Tex_Release(bitmap); });
    for (LevelTexture* texture : level.textures) {
        if (!texture) continue;
        Tex_Release(&texture->bitmap);
        // From here on neither FindShared nor Wmb_FindSharedTexture can hand the texture out.
        std::erase(shared_textures, texture);
    }
}

}  // namespace tesmar
