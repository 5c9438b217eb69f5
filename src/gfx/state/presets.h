// The states for each kind of geometry. A preset sets only what its kind depends on.
#pragma once

namespace tesmar {

/// Opaque level geometry, textured on stage 0.
void D3D_StateSolid();

/// The subsets of models and terrains.
void D3D_StateTerrain();

/// Sprite quads.
void D3D_StateTerrainChunked();

/// Sky layers.
void D3D_StateSprite();

/// Shadow volumes: depth is tested, and no colour is written.
void D3D_StateShadowVolume();

/// The translucent screen quad over the pixels in a stencil shadow.
void D3D_StateStencilShade();

void D3D_StateParticles();
void D3D_StateParticlesEnd();

/// Panels, texts and screen quads.
void D3D_State2D();

/// The edges drawn over a mesh, in the vertex or ambient colour.
void D3D_StateDebugLines();

}  // namespace tesmar
