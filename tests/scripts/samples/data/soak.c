// Gem Yard played round after round: F5 opens the yard afresh, F6 resizes the window, which resets the device, and F2
// and F3 save and load as in the game. The engine logs what it holds before every level, so that the first round and
// the last can be compared.
#define main yard_main
#include "main.c"
#undef main

var level_round = 0;
var device_resets = 0;

void device_reset() { device_resets++; }

// The hero of one round; the loop ends when the next round begins.
void play_round(var number) {
    while (number == level_round) {
        read_keys(hero);
        score = hero.points;
        follow(hero);
        count_heroes();
        wait(1);
    }
}

void open_yard() {
    level_round++;
    level_load("yard.wmb");
    ph_setgravity(vector(0, 0, -600));
    hero = ent_create("hero.mdl", vector(-600, 0, 40), hero_move);
    str_cpy(news_line, "Round ");
    str_cat_num(news_line, "%.0f", level_round);
    str_cat_num(news_line, " after %.0f device resets", device_resets);
    announce(_chr(news_line));
    play_round(level_round);
}

// Between the game's own size and a smaller one.
void resize_window() {
    if (screen_size.x == 1024) {
        video_set(800, 600, 0, 0);
    } else {
        video_set(1024, 768, 0, 0);
    }
}

void main() {
    set_up();
    fps_max = 0;  // the tape sets the time step; the frames need not wait for the clock
    on_f5 = open_yard;
    on_f6 = resize_window;
    on_d3d_reset = device_reset;
    open_yard();
    brazier_fire();
}
