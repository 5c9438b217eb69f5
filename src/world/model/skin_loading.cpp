// Turns the skins of a model or terrain file into bitmaps and materials.
#include <bit>

#include "base/path.h"
#include "base/text.h"
#include "core/diag/errors.h"
#include "core/objects/engine_vars.h"
#include "formats/model/skin_reader.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/image_file.h"
#include "gfx/material/effect.h"
#include "gfx/material/material.h"
#include "world/model/mesh_assembly.h"
#include "world/model/model_import.h"
#include "world/model/model_memory.h"
#include "world/model/model_table.h"
#include "world/model/skins.h"

namespace tesmar {
namespace {

// Gives each imported skin a bitmap and, where it has colours or an effect, a material, in two
// arrays of the mesh that share one numbering. Mesh_LoadSkins goes through the skins in order and
// has Model_LoadSkin choose a loader by their kind: the sprite of another file, an image file held
// in memory, or plain texels. Skins that refer to another skin are filled in only after that.
// Mesh_PrepareSkins needs those finished arrays; it decides which skins want generated mipmaps and
// collects the model's translucent and opaque flags.
constexpr int kStoredMipLevels = 3;

BMAP* BitmapOfImage(const ModelRecord& model, const Image& image) {
    return Model_AddBitmap(model, image.width, image.height, image.format, image.flags, image.pixels);
}

/// The picture is shared with the sprite of that name, and so with other models.
BMAP* LoadExternalSkin(const ModelRecord& model, std::string_view name) {
    // The file name is put in upper case before the test, so the case of its letters does not
    // matter.
    if (!Model_IsImageName(Str_Upper(Path_FileName(name)))) return nullptr;
    const ModelRecord* const sprite = Model_Load(name, kLoadReportMissing);
    // The next line reads the sprite's flags without another check, so this test must also stop a
    // sprite that failed to load.
    if (Model_SpriteFrames(sprite).empty()) return nullptr;
    // Sharing is fine unless the model is permanent and the sprite is not. A level model may take
    // any sprite's frame, and a permanent model that of a permanent sprite.
    if (!(model.flags & kModelPermanent) || (sprite->flags & kModelPermanent)) return sprite->sprite->frames[0];

    // A permanent model that is loaded within a level would outlive the sprite.
    const std::optional<Image> image = Image_LoadFile(sprite->file_name);
    return image ? BitmapOfImage(model, *image) : nullptr;
}

BMAP* LoadImageFileSkin(const ModelRecord& model, ByteSpan file) {
    if (const std::optional<Image> image = Image_DescribeFile(file)) return BitmapOfImage(model, *image);
    // Bytes that are no readable image raise an error under the model's name and leave the skin
    // null. LoadExternalSkin raises none itself.
    Err_Raise(kErrBadModel, model.file_name);
    return nullptr;
}

BMAP* LoadTexelSkin(const ModelRecord& model, const ImportedSkin& skin) {
    const uint32_t texel_size = Skin_BytesPerTexel(skin.kind);
    uint32_t flags = skin.kind == SkinKind::kArgb4444 || skin.kind == SkinKind::kArgb8888 ? kBmapAlpha : 0u;
    size_t size = skin.width * skin.height * texel_size;
    if (skin.has_mips) {
        // The number of stored levels is put into the flags themselves, next to the bit that
        // announces them.
        flags |= kBmapStoredMips | kStoredMipLevels;
        // Each stored level has half the width and height of the one before, so a quarter of its
        // size. A skin of 64 by 64 texels with 2 bytes each takes 8192 + 2048 + 512 + 128 = 10880
        // bytes.
        size += size / 4 + size / 16 + size / 64;
    }
    return Model_AddBitmap(model, skin.width, skin.height, texel_size, flags, skin.data, size);
}

BMAP* Model_LoadSkin(const ModelRecord& model, const ImportedSkin& skin) {
    if (skin.data.empty()) return nullptr;
    if (skin.kind == SkinKind::kExternal) return LoadExternalSkin(model, AsText(skin.data));
    BMAP* const bitmap =
        skin.kind == SkinKind::kImageFile ? LoadImageFileSkin(model, skin.data) : LoadTexelSkin(model, skin);
    // External skins have returned above, so a bitmap shared with a sprite is not renamed here.
    if (bitmap && !skin.name.empty()) bitmap->name = Model_CopyText(model, skin.name);
    return bitmap;
}

// Reverses the order of the first three components, scales them by 255 and drops the fourth: {1,
// 0.5, 0, 1} becomes {0, 127.5, 255}.
COLOR ScriptColor(const std::array<float, 4>& rgba) {
    return {Var_FromFloat(rgba[2] * 255), Var_FromFloat(rgba[1] * 255), Var_FromFloat(rgba[0] * 255)};
}

/// The skin's colours go into the script's fields as well, since every update of the material rebuilds the device's
/// colours from those; the alphas but the diffuse one become opaque then.
void GiveColors(MATERIAL& material, const SkinColors& colors) {
    // Without this mark Skin_IsTranslucent pays no attention to the material's alpha.
    material.flags |= kMtlOnSkin;
    // The cast copies the bytes as they are, so SkinColors must keep the size and the field order
    // of DeviceMaterial. A different size fails to compile, but a different order would go
    // unnoticed.
    material.colors = std::bit_cast<DeviceMaterial>(colors);
    material.diffuse = ScriptColor(colors.diffuse);
    material.ambient = ScriptColor(colors.ambient);
    material.specular = ScriptColor(colors.specular);
    material.emissive = ScriptColor(colors.emissive);
    // The script's alpha is scaled by 100 and not by 255 like the colours: 0.5 becomes 50.
    material.alpha = Var_FromFloat(colors.diffuse[3] * 100);
    material.power = Var_FromFloat(colors.power);
}

MATERIAL* LoadMaterial(const ModelRecord& model, const ImportedSkin& skin) {
    // An effect counts even if its text is empty: the skin then gets a material, but nothing is
    // compiled for it.
    MATERIAL* const material = skin.colors || skin.effect ? Model_AddMaterial(model) : nullptr;
    if (!material) return nullptr;
    if (skin.colors) GiveColors(*material, *skin.colors);
    if (skin.effect && !skin.effect->empty()) {
        // The source has to be in place first, since Effect_Compile is given nothing but the
        // material.
        Mtl_SetEffectSource(material, *skin.effect);
        Effect_Compile(material);
    }
    return material;
}

/// One set of texture coordinates serves two skins only if they fill the same share of their textures.
bool SidesAgree(uint32_t a, uint32_t b) { return a == b || (std::has_single_bit(a) && std::has_single_bit(b)); }

}  // namespace

bool Mesh_LoadSkins(ModelRecord& model, MeshData& mesh, std::span<const ImportedSkin> skins) {
    mesh.skins = Model_AllocArray<BMAP*>(model, skins.size());
    mesh.skin_materials = Model_AllocArray<MATERIAL*>(model, skins.size());
    const BMAP* first = nullptr;
    // The abort state is checked before each skin, so no further skin is loaded once the engine is
    // aborting.
    for (size_t i = 0; i < skins.size() && !Engine_Aborting(); ++i) {
        const BMAP* const bitmap = mesh.skins[i] = Model_LoadSkin(model, skins[i]);
        mesh.skin_materials[i] = LoadMaterial(model, skins[i]);
        if (!bitmap) continue;
        // The first skin with a bitmap is the yardstick for the sizes of the later ones; missing
        // skins are passed over.
        if (!first) first = bitmap;
        // Sides of 256 and 512 agree, as both are powers of two, and so do 300 and 300, but 256
        // and 300 do not. The bitmap stays in its slot either way.
        if (ev::warn_level > 0 &&
            !(SidesAgree(bitmap->width, first->width) && SidesAgree(bitmap->height, first->height))) {
            Err_Raise(kErrBadTextureSize, model.file_name);
        }
    }
    if (Engine_Aborting()) return false;

    // A second pass lets a skin refer to one that comes after it. Only the bitmap is taken over;
    // the material remains the skin's own.
    for (size_t i = 0; i < skins.size(); ++i) {
        if (skins[i].kind == SkinKind::kReference) mesh.skins[i] = mesh.skins[skins[i].referenced_skin];
    }
    return true;
}

void Mesh_PrepareSkins(ModelRecord& model, const MeshData& mesh) {
    for (size_t i = 0; i < mesh.skins.size(); ++i) {
        BMAP* const skin = mesh.skins[i];
        if (!skin) continue;
        // The wanted number includes the full picture, hence the + 1. With three stored levels a
        // setting of 4 is met, while 5 calls for generated mipmaps.
        const bool enough_levels = (skin->flags & kBmapStoredMips) && Var_ToInt(ev::mip_levels) <= kStoredMipLevels + 1;
        if (ev::mip_sprites && !enough_levels) skin->flags |= kBmapMipmaps;
        // A plain texture layer without a material has no say in this. The flags add up, so a
        // model with both solid and translucent skins ends up with both.
        if ((skin->flags & kBmapSubsetSkin) || mesh.skin_materials[i]) {
            model.flags |= Skin_IsTranslucent(skin, mesh.skin_materials[i]) ? kModelTranslucent : kModelOpaque;
        }
    }
}

// Skips the slots that have no bitmap, so the answer need not be skin 0; null if all are empty.
const BMAP* Mesh_ReferenceSkin(const MeshData& mesh) {
    const auto found = std::find_if(mesh.skins.begin(), mesh.skins.end(), [](const BMAP* skin) { return skin; });
    return found == mesh.skins.end() ? nullptr : *found;
}

}  // namespace tesmar
