// Object functions given a small number in place of an object, an object of another kind, or an object that was
// removed: each refuses with its numbered error, and the game goes on.
//@ box ok Empty pointer in main
//@ box ok Empty pointer in main
//@ box ok Empty pointer in main
//@ box ok Empty pointer in main
//@ box ok Empty pointer in main
//@ box ok Empty pointer in main
//@ box ok Invalid arguments
//@ box ok Invalid arguments
//@ box ok Invalid arguments
//@ box ok Invalid arguments
//@ box ok Invalid arguments
//@ log done
#include "expect.h"

var number = 3;

void main() {
    PANEL* panel = pan_create("", 1);
    // Null stays a quiet no-op.
    expect(pan_remove(NULL), 1);
    expect(mtl_remove(NULL), 1);
    expect(ptr_remove(NULL), 0);
    expect(layer_sort(NULL, 2), 0);
    expect(pan_setevent(NULL, 3, 1, main), 0);
    expect(layer_sort(panel, 2), 1);

    expect(pan_remove((PANEL*)5), 0);
    expect(ptr_remove((void*)5), 0);
    expect(layer_sort((void*)5, 2), 0);
    expect(pan_setevent((PANEL*)5, 3, 1, main), 0);
    expect(mtl_remove((MATERIAL*)5), 0);
    expect(draw_obj((void*)5), 0);
    expect(pan_setevent((PANEL*)&number, 3, 1, main), 0);

    BMAP* bitmap = bmap_createblack(8, 8, 32);
    TEXT* text = txt_create(2, 1);
    FONT* font = font_create("Arial#12");
    expect(bmap_width(bitmap), 8);
    bmap_remove(bitmap);
    txt_remove(text);
    pan_remove(panel);
    font_remove(font);
    expect(bmap_width(bitmap), 0);
    expect(txt_addstring(text, "gone"), 0);
    expect(pan_setpos(panel, 3, 1, vector(1, 1, 0)), 0);
    expect(str_width("gone", font), 0);
    diag("\ndone");
    sys_exit(NULL);
}
