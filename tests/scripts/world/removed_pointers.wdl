// A pointer whose object is removed reads NULL from then on, also once new objects of its kind have taken the memory;
// another pointer to a live object of the kind keeps it.
// There is no pointer type for texts, sounds and fonts, but a pointer of another type holds them as well.
//@ fixture cube.mdl
//@ fixture tone.wav
//@ log done
include <expect.wdl>;

string defined_string = "DEFINED";
string* to_defined = defined_string;
string* gone_string;
string* kept_string;
view* gone_view;
view* kept_view;
panel* gone_panel;
panel* kept_panel;
bmap* gone_bmap;
material* gone_material;
entity* gone_entity;
entity* gone_layer_entity;
panel* gone_text;
bmap* gone_sound;
view* gone_font;
string* fresh_string;
view* fresh_view;
panel* fresh_panel;
var i;

function main() {
    level_load(NULL);
    wait(1);
    gone_string = str_create("OLD");
    kept_string = str_create("KEPT");
    gone_view = view_create(1);
    gone_view.arc = 77;
    kept_view = view_create(1);
    kept_view.arc = 66;
    gone_panel = pan_create("pos_x = 11;", 1);
    kept_panel = pan_create("pos_x = 22;", 1);
    gone_bmap = bmap_createblack(16, 16, 32);
    gone_material = mtl_create();
    gone_entity = ent_create("cube.mdl", nullvector, NULL);
    gone_layer_entity = ent_createlayer("cube.mdl", 0, 5);
    gone_text = txt_create(1, 1);
    gone_sound = snd_create("tone.wav");
    gone_font = font_create("Arial#12");
    expect_true(to_defined == defined_string);
    expect_true(gone_text != NULL && gone_sound != NULL && gone_font != NULL);
    wait(1);

    str_remove(defined_string);
    ptr_remove(gone_string);
    ptr_remove(gone_view);
    ptr_remove(gone_panel);
    ptr_remove(gone_bmap);
    ptr_remove(gone_material);
    ptr_remove(gone_entity);
    ptr_remove(gone_layer_entity);
    ptr_remove(gone_text);
    ptr_remove(gone_sound);
    ptr_remove(gone_font);
    i = 0;
    while (i < 200) {
        fresh_string = str_create("NEW");
        fresh_view = view_create(1);
        fresh_view.arc = 199;
        fresh_panel = pan_create("pos_x = 99;", 1);
        txt_create(1, 1);
        snd_create("tone.wav");
        i += 1;
    }
    wait(2);

    expect_true(to_defined == NULL);
    expect_true(gone_string == NULL);
    expect_true(gone_view == NULL);
    expect_true(gone_panel == NULL);
    expect_true(gone_bmap == NULL);
    expect_true(gone_material == NULL);
    expect_true(gone_entity == NULL);
    expect_true(gone_layer_entity == NULL);
    expect_true(gone_text == NULL);
    expect_true(gone_sound == NULL);
    expect_true(gone_font == NULL);
    expect_str(kept_string, "KEPT");
    expect(kept_view.arc, 66);
    expect(kept_panel.pos_x, 22);
    diag("\ndone");
    sys_exit(NULL);
}
