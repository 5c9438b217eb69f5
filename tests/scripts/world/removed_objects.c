// Whatever holds an object that a script removes lets go of it, and shows what it shows without that object, long
// after the object's memory has gone to new objects of its kind: a number display that reads a variable inside a removed
// panel, text, view, entity, layer entity or material reads 0, one whose format STRING is removed shows the number as if
// it had been given no format, and one whose STRING is removed shows nothing. Fields that hold a removed object read
// NULL, a material that was given a removed STRING as its effect compiles none, and a removed sound stops where an
// entity or the level plays it.
//@ video
//@ without -NS
//@ fixture cube.mdl
//@ fixture tone.wav
//@ fixture sound_room.wmb
//@ log done
//@ no-log W1550
#include "expect.h"

var zero = 0;
var number = 12345;
STRING* shown_text = "12345";
PANEL* by_definition = { pos_x = 10; digits(0, 0, "%s", *, 1, shown_text); flags = SHOW; }
SOUND* defined_tone = "tone.wav";
BMAP* shot;

// The rows of the screen, 20 pixels apart: first what a display shows without its object, then one case a row.
#define ZERO_ROW 0
#define DEFAULT_ROW 1
#define BLANK_ROW 2
#define FIRST_CASE 3

// Number displays of a variable inside an object, then those of a STRING.
#define IN_PANEL 0
#define IN_TEXT 1
#define IN_VIEW 2
#define IN_ENTITY 3
#define IN_LAYER_ENTITY 4
#define IN_MATERIAL 5
#define FORMAT_STRING 6
#define VALUE_STRING 7
#define CASES 8

int shown_without[CASES] = {ZERO_ROW, ZERO_ROW, ZERO_ROW, ZERO_ROW, ZERO_ROW, ZERO_ROW, DEFAULT_ROW, BLANK_ROW};
void* held[CASES];

var row_y(int row) { return 40 + 20 * row; }

// A function that waits lets its caller run on, so this is a macro.
#define CAPTURE wait(1); bmap_for_screen(shot, 1, 0); wait(2)

// Whether two rows of the last capture are alike pixel by pixel.
int alike(int row, int other) {
    int differ = 0;
    bmap_lock(shot, 0);
    var i, j;
    for (j = 0; j < 16; j++) {
        for (i = 0; i < 400; i++) {
            if (pixel_for_bmap(shot, 10 + i, row_y(row) + j) != pixel_for_bmap(shot, 10 + i, row_y(other) + j)) differ++;
        }
    }
    bmap_unlock(shot);
    return differ == 0;
}

void show(int row, void* format, var* value) {
    PANEL* panel = pan_create("flags = SHOW;", 1);
    panel->pos_x = 10;
    panel->pos_y = row_y(row);
    pan_setdigits(panel, 0, 0, 0, format, NULL, 1, value);
}

// An object of the case's kind whose variable holds `value`, and the place of that variable.
var* made_field;
void* make(int kind, var value) {
    if (kind == IN_PANEL) {
        PANEL* panel = pan_create("", 1);
        panel->pos_x = value;
        made_field = &panel->pos_x;
        return panel;
    }
    if (kind == IN_TEXT) {
        TEXT* text = txt_create(1, 1);
        text->pos_x = value;
        made_field = &text->pos_x;
        return text;
    }
    if (kind == IN_VIEW) {
        VIEW* view = view_create(1);
        view->arc = value;
        made_field = &view->arc;
        return view;
    }
    ENTITY* entity;
    if (kind == IN_ENTITY || kind == IN_LAYER_ENTITY) {
        if (kind == IN_ENTITY) entity = ent_create("cube.mdl", vector(0, 0, 0), NULL);
        if (kind == IN_LAYER_ENTITY) entity = ent_createlayer("cube.mdl", 0, 1);
        entity->skill[0] = value;
        made_field = &entity->skill[0];
        return entity;
    }
    if (kind == IN_MATERIAL) {
        MATERIAL* material = mtl_create();
        material->skill[0] = value;
        made_field = &material->skill[0];
        return material;
    }
    if (kind == FORMAT_STRING) return str_create("%5.0f");
    return str_create("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
}

void hold_and_remove_displayed() {
    show(ZERO_ROW, "%8.0f", &zero);
    show(DEFAULT_ROW, NULL, &number);
    int kind;
    for (kind = 0; kind < VALUE_STRING; kind++) {
        held[kind] = make(kind, 555);
        if (kind == FORMAT_STRING) {
            show(FIRST_CASE + kind, held[kind], &number);
        } else {
            show(FIRST_CASE + kind, "%8.0f", made_field);
        }
    }
    held[VALUE_STRING] = shown_text;
    by_definition->pos_y = row_y(FIRST_CASE + VALUE_STRING);
}

void remove_displayed() {
    int kind, i;
    for (kind = 0; kind < CASES; kind++) {
        expect(ptr_remove(held[kind]), 1);
        for (i = 0; i < 200; i++) make(kind, 777);
    }
}

// Fields that name a STRING or a view read NULL once it is removed.
ENTITY* placed;
ENTITY* layered;
MATERIAL* effect_given;
void hold_and_remove_named() {
    placed = ent_create("cube.mdl", vector(100, 0, 0), NULL);
    layered = ent_createlayer("cube.mdl", 0, 1);
    STRING* names[4];
    int i;
    for (i = 0; i < 4; i++) names[i] = str_create("technique t { pass p { ZWriteEnable = true; } }");
    placed->string1 = names[0];
    layered->string2 = names[1];
    level_ent->string1 = names[2];
    effect_given = mtl_create();
    effect_given->effect = names[3];
    VIEW* stage = view_create(1);
    camera->stage = stage;
    for (i = 0; i < 4; i++) str_remove(names[i]);
    ptr_remove(stage);
    for (i = 0; i < 200; i++) str_create("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    placed->material = effect_given;
}

void check_named() {
    expect_true(placed->string1 == NULL);
    expect_true(layered->string2 == NULL);
    expect_true(level_ent->string1 == NULL);
    expect_true(effect_given->effect == NULL);
    expect_true(camera->stage == NULL);
}

// A loaded game removes the entities that it brings back and puts them back in their records: a display of a skill of
// one shows its saved value, and a display of an entity that the load removes and does not bring back shows 0.
#define RESTORED_ROW (FIRST_CASE + CASES)
#define HERO_ROW (RESTORED_ROW + 1)
#define LATER_ROW (RESTORED_ROW + 2)
#define LEVEL_ROW (RESTORED_ROW + 3)
var restored = 321;
void save_and_load_displayed() {
    ENTITY* hero = ent_create("cube.mdl", vector(0, 100, 0), NULL);
    hero->skill[0] = restored;
    show(RESTORED_ROW, "%8.0f", &restored);
    show(HERO_ROW, "%8.0f", &hero->skill[0]);
    PANEL* later_shown = pan_create("flags = SHOW;", 1);
    later_shown->pos_x = 10;
    later_shown->pos_y = row_y(LATER_ROW);
    pan_setdigits(later_shown, 0, 0, 0, "%8.0f", NULL, 1, &zero);
    expect(game_save("displayed", 1, SV_ALL), 1);
    hero->skill[0] = 5;
    ENTITY* later = ent_create("cube.mdl", vector(0, -100, 0), NULL);
    later->skill[0] = 555;
    later->emask |= ENABLE_FRAME;
    pan_setdigits(later_shown, 1, 0, 0, "%8.0f", NULL, 1, &later->skill[0]);
    expect(game_load("displayed", 1), 1);
}

void main() {
    level_load(NULL);
    wait(1);
    shot = bmap_createblack(screen_size.x, screen_size.y, 32);
    hold_and_remove_displayed();
    CAPTURE;
    int kind;
    for (kind = 0; kind < CASES; kind++) expect_true(!alike(FIRST_CASE + kind, shown_without[kind]));
    remove_displayed();
    CAPTURE;
    for (kind = 0; kind < CASES; kind++) expect_true(alike(FIRST_CASE + kind, shown_without[kind]));

    save_and_load_displayed();
    CAPTURE;
    expect_true(alike(HERO_ROW, RESTORED_ROW));
    expect_true(alike(LATER_ROW, ZERO_ROW));

    // A material compiles its effect when it is first drawn.
    hold_and_remove_named();
    wait(3);
    check_named();

    // The level entity goes with its level, and the next one is another.
    level_ent->skill[0] = 555;
    show(LEVEL_ROW, "%8.0f", &level_ent->skill[0]);
    level_load(NULL);
    level_ent->skill[0] = 777;
    CAPTURE;
    expect_true(alike(LEVEL_ROW, ZERO_ROW));

    // The level's sounds and an entity's loop stop, and nothing plays the sounds that take their memory.
    level_load("sound_room.wmb");
    wait(8);
    expect(num_sounds, 4);
    SOUND* newest = ptr_first(defined_tone);
    while (newest != defined_tone) {
        snd_remove(newest);
        newest = ptr_first(defined_tone);
    }
    ENTITY* speaker = ent_create("cube.mdl", vector(50, 0, 0), NULL);
    SOUND* tone = snd_create("tone.wav");
    var loop = ent_playloop(speaker, tone, 50);
    wait(2);
    expect(num_sounds, 1);
    snd_remove(tone);
    int i;
    for (i = 0; i < 200; i++) snd_create("tone.wav");
    wait(8);
    expect(num_sounds, 0);
    expect(snd_playing(loop), 0);
    diag("\ndone");
    sys_exit(NULL);
}
