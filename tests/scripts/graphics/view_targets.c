// A render target bound while a view draws becomes that view's, so the view switches it back when it ends; bound
// outside any view, it is nobody's.
//@ video
//@ fixture hall.wmb
//@ log done
#include "expect.h"

BMAP* extra;
var bound;

void bind_extra() {
    if (render_view == camera && bound == 0) bound = bmap_rendertarget(extra, 1, 0);
}

void main() {
    level_load("hall.wmb");
    wait(1);
    extra = bmap_createblack(64, 64, 32);
    expect(bmap_rendertarget(extra, 1, 0), 1);
    expect_true(camera->target1 == NULL);
    bmap_rendertarget(NULL, 1, 0);
    render_entities = bind_extra;
    wait(2);
    render_entities = NULL;
    expect(bound, 1);
    expect_true(camera->target1 == extra);
    camera->target1 = NULL;
    wait(1);
    diag("\ndone");
    sys_exit(NULL);
}
