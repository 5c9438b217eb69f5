// Stencil shadows: each SHADOW entity's volume raises the stencil count of the pixels in its shadow, and one quad over
// the view then darkens those pixels in the colour and ALPHA of `mat_shadow`.
#pragma once

#include <array>
#include <optional>

#include "render/draw_context.h"
#include "render/shadow/volume_builder.h"

struct ID3DXMesh;
struct IDirect3DDevice9;

namespace tesmar {

/// How a view shows shadows, by SHADOW_STENCIL: above 0 with a stencil buffer in stencil, below 0 none, else decals.
ShadowMode Shadow_SelectMode(const ViewState& view);

/// Whether SHADOW_STENCIL asks for volumes closed by caps, which stay right with the camera inside them.
bool Shadow_DepthFail();

/// Builds the volume of a mesh for a light in the space of the mesh, and counts it into the stencil buffer. The
/// caller has set the shadow-volume preset and the mesh's world matrix.
void ShadowVolume_Render(IDirect3DDevice9& device, ID3DXMesh* mesh, Vec3 light);

/// The shadow of the object's present mesh (`render_mesh`), cast from the light that Light_ForShadow chooses.
void ShadowVolume_RenderObject(DrawContext& object);

/// Draws a volume that has been built, into the stencil buffer alone.
void ShadowVolume_Draw(IDirect3DDevice9& device, const ShadowVolume& volume);

/// Darkens the pixels of the view that a shadow volume marked. `argb` 0 takes the colour and alpha of `mat_shadow`.
void Shadow_ShadeStencil(const ViewState& view, uint32_t argb = 0);

/// The colour of the shade for a view's alpha (0 to 255): `mat_shadow`'s diffuse colour with ALPHA percent of it.
uint32_t Shadow_Color(int view_alpha);

/// Frees the volume buffer, at the end of a level.
void Shadow_FreeVolumeBuffer();

}  // namespace tesmar
