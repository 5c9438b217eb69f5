// Drawing from system memory, and the shared vertex buffer in which screen triangles wait to be drawn together.
//
// Queued triangles are drawn with the states under which they were queued: every change of a cached state, and every
// `D3D_GetDevice`, draws them first. So a caller sets its states and queues, over and over, and runs of equal state
// become one draw call by themselves. It only has to end with `D3D_DrawPrimitive`, before anything that reaches the
// device another way: an effect pass, a mesh, a script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tesmar {

/// A vertex in pixels of the render target.
struct ScreenVertex {
    float x, y;
    float z;  ///< depth, 0 to 1
    float rhw;
    uint32_t color;  ///< ARGB
    float u, v;
    float u2, v2;
};
static_assert(sizeof(ScreenVertex) == 36);

/// D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX2
inline constexpr uint32_t kScreenVertexFormat = 0x244;

/// The most triangles that can be queued in one call.
inline constexpr size_t kMaxQueuedTriangles = 2048;

/// Sets the screen vertex format and makes room for `count` triangles, whose vertices the caller fills at once.
std::span<ScreenVertex> D3D_QueueTriangles(size_t count);

/// Queues the two triangles of a quad, whose corners come in strip order.
void D3D_QueueQuad(const ScreenVertex& top_left, const ScreenVertex& top_right, const ScreenVertex& bottom_left,
                   const ScreenVertex& bottom_right);

/// Draws the queued triangles.
void D3D_DrawPrimitive();

/// Whether triangles are waiting; if so, no cached state has changed since they were queued.
bool D3D_HasQueuedTriangles();

/// These draw `count` vertices of `stride` bytes at once, in the vertex format that the caller has set.
void D3D_DrawListUP(const void* vertices, size_t count, size_t stride);
void D3D_DrawStripUP(const void* vertices, size_t count, size_t stride);
void D3D_DrawFanUP(const void* vertices, size_t count, size_t stride);
void D3D_DrawLineStripUP(const void* vertices, size_t count, size_t stride);

}  // namespace tesmar
