// The queue lives in system memory, so it outlasts resets and no device buffer is ever locked for it.
#include "gfx/state/draw_call.h"

#include <d3d9.h>

#include <utility>

#include "gfx/device/d3d_error.h"
#include "gfx/device/device.h"
#include "gfx/state/render_state.h"

namespace tesmar {
namespace {

// Collects screen triangles in one fixed array and hands them to the device in one call, and draws
// callers' own vertex arrays at once. `D3D_QueueTriangles` reserves room and counts it as used
// straight away, so the caller must fill it before anything can draw the queue. Both ways end in
// `Draw`, which does nothing without a device.
struct TriangleQueue {
    ScreenVertex vertices[3 * kMaxQueuedTriangles];
    size_t count = 0;  ///< of vertices
};
TriangleQueue queue;

void Draw(D3DPRIMITIVETYPE type, size_t primitives, const void* vertices, size_t stride) {
    if (IDirect3DDevice9* device = D3D_GetDevice()) {
        D3D_CheckDraw(device->DrawPrimitiveUP(type, primitives, vertices, stride));
    }
}

}  // namespace

std::span<ScreenVertex> D3D_QueueTriangles(size_t count) {
    D3D_SetFVF(kScreenVertexFormat);
    // The array holds 6144 vertices: with 6141 queued, a quad's 6 no longer fit, so the queue is
    // drawn and filling starts again at 0.
    if (queue.count + 3 * count > std::size(queue.vertices)) D3D_DrawPrimitive();
    const auto room = std::span(queue.vertices).subspan(queue.count, 3 * count);
    queue.count += room.size();
    return room;
}

void D3D_QueueQuad(const ScreenVertex& top_left, const ScreenVertex& top_right, const ScreenVertex& bottom_left,
                   const ScreenVertex& bottom_right) {
    const std::span<ScreenVertex> room = D3D_QueueTriangles(2);
    room[0] = top_left;
    room[1] = room[4] = top_right;
    room[2] = room[3] = bottom_left;
    room[5] = bottom_right;
}

// The count must be 0 before drawing, because `Draw` calls `D3D_GetDevice`, which draws the queue
// itself and would otherwise come back here without end.
void D3D_DrawPrimitive() { D3D_DrawListUP(queue.vertices, std::exchange(queue.count, 0), sizeof(ScreenVertex)); }

bool D3D_HasQueuedTriangles() { return queue.count != 0; }

void D3D_DrawListUP(const void* vertices, size_t count, size_t stride) {
    if (count >= 3) Draw(D3DPT_TRIANGLELIST, count / 3, vertices, stride);
}

void D3D_DrawStripUP(const void* vertices, size_t count, size_t stride) {
    if (count >= 3) Draw(D3DPT_TRIANGLESTRIP, count - 2, vertices, stride);
}

void D3D_DrawFanUP(const void* vertices, size_t count, size_t stride) {
    if (count >= 3) Draw(D3DPT_TRIANGLEFAN, count - 2, vertices, stride);
}

void D3D_DrawLineStripUP(const void* vertices, size_t count, size_t stride) {
    if (count >= 2) Draw(D3DPT_LINESTRIP, count - 1, vertices, stride);
}

}  // namespace tesmar
