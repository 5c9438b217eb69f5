// A point sprite is lit as an entity that stands outside the level: its colour is its emission and, through its
// material's ambient colour, its ambient light, doubled by the stage. Three sprites of one bitmap and one set of flags
// follow each other in the live list: one with a red ambient, one with mat_particle's grey by default and one with a
// green ambient. Each shows its own material, not that of the sprite drawn before it.
//@ video
//@ fixture hall.wmb
//@ pixel sprites.png 193 300 255 128 128
//@ pixel sprites.png 400 300 178 178 178
//@ pixel sprites.png 607 300 128 255 128
//@ log done
#include "expect.h"

BMAP* white;

MATERIAL* green_ambient = {
    ambient_red = 0;
    ambient_green = 255;
    ambient_blue = 0;
}

MATERIAL* red_ambient = {
    ambient_red = 255;
    ambient_green = 0;
    ambient_blue = 0;
}

void grey_sprite(PARTICLE* p) {
    p->bmap = white;
    p->size = 30;
    p->lifespan = 100;
    p->red = 64;
    p->green = 64;
    p->blue = 64;
}

void green_sprite(PARTICLE* p) {
    grey_sprite(p);
    p->material = green_ambient;
}

void red_sprite(PARTICLE* p) {
    grey_sprite(p);
    p->material = red_ambient;
}

void main() {
    level_load("hall.wmb");
    wait(1);
    white = bmap_createblack(16, 16, 24);
    bmap_fill(white, vector(255, 255, 255), 100);
    vec_set(&camera->x, vector(-400, 0, 128));
    vec_set(&camera->pan, vector(0, 0, 0));
    wait(1);
    // The live list runs from the newest record: red, grey, green.
    effect(green_sprite, 1, vector(-200, -60, 128), vector(0, 0, 0));
    effect(grey_sprite, 1, vector(-200, 0, 128), vector(0, 0, 0));
    effect(red_sprite, 1, vector(-200, 60, 128), vector(0, 0, 0));
    wait(3);
    file_for_screen("sprites.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
