// Gem Yard: a sunny courtyard full of crates to knock over and gems to pick up.
//
//   W and S, or Up and Down       walk           F2    save the game
//   A and D, or Left and Right    turn           F3    load it again
//   Space                         jump           Esc   end the game
//
// A crate that falls over scores 5 points, a gem 10. With -SV this game hosts a session, and a second player joins it
// with -CL (and -IP for a server on another machine): the server moves every hero, and each client sends its keys.
//
// The level, models, pictures and sounds beside this file are made by the build; gem.fx is the gems' shader.

#include <default.c>

// What a hero keeps in its skills. The input skills come from the keyboard of the machine that plays it.
#define input_forward skill1  // -1 to 1
#define input_turn skill2     // -1 to 1
#define input_jump skill3     // 1 while Space is held
#define fall_speed skill4     // downward, in quants per tick
#define stride skill5         // how far through the walk cycle, in percent
#define points skill6         // the hero's score
#define points_sent skill7    // what the server last sent of it to the hero's client

// And what a crate keeps: who pushed it last, and whether it has been counted.
#define pusher skill1
#define toppled skill2

#define KIND_HERO 1
#define KIND_CRATE 2
#define kind skill20

var score = 0;  // of the hero on this machine, for the panel
var heroes_seen = 0;
ENTITY* hero = NULL;

SOUND* knock_sound = "knock.wav";
SOUND* chime_sound = "chime.wav";
SOUND* whoosh_sound = "whoosh.wav";
BMAP* spark_map = "spark.tga";

MATERIAL* gem_glow = {
    effect = "gem.fx";
}

FONT* score_font = "Arial#22b";
FONT* help_font = "Arial#16";

PANEL* score_panel = {
    pos_x = 16;
    pos_y = 16;
    bmap = "plate.tga";
    digits(22, 18, "Score  %.0f", score_font, 1, score);
    flags = SHOW | TRANSLUCENT;
}

TEXT* help_text = {
    pos_x = 16;
    pos_y = 88;
    font = help_font;
    string("W S  walk     A D  turn     Space  jump     F2  save     F3  load");
    flags = SHOW | OUTLINE;
}

TEXT* news_text = {
    pos_x = 300;
    pos_y = 24;
    font = score_font;
    string("");
    flags = OUTLINE;
}

// ---------------------------------------------------------------------------------------------------------------------
// Messages

var news_count = 0;
STRING* news_line = "";

// Shows a line at the top of the screen for two seconds, unless another follows, and writes it to the log of -DIAG.
void announce(char* line) {
    str_cpy(txt_str(news_text, 0), line);
    news_text.flags |= SHOW;
    diag("\n");
    diag(line);
    var number = ++news_count;
    proc_mode = PROC_GLOBAL;  // a gem that announces itself is gone before the line is
    wait(-2);
    if (number == news_count) news_text.flags &= ~SHOW;
}

// Announces where the hero is and its score: "saved at 12 -40 with 15 points".
void announce_hero(char* what) {
    str_cpy(news_line, what);
    str_cat_num(news_line, " at %.0f", integer(hero.x));  // whole quants, and no "-0"
    str_cat_num(news_line, " %.0f", integer(hero.y));
    str_cat_num(news_line, " with %.0f points", hero.points);
    announce(_chr(news_line));
}

// ---------------------------------------------------------------------------------------------------------------------
// Particles

// Sparks rise, drift and fade.
void spark_fade(PARTICLE* p) {
    p.alpha -= 4 * time_step;
    p.size -= 0.2 * time_step;
    if (p.alpha <= 0 || p.size <= 0) p.lifespan = 0;
}

// A spark of the brazier's fire: yellow to red, rising with a little spread.
void fire_spark(PARTICLE* p) {
    vec_set(p.vel_x, vector(random(2) - 1, random(2) - 1, 2 + random(3)));
    p.red = 255;
    p.green = 120 + random(120);
    p.blue = 40;
    p.bmap = spark_map;
    p.size = 6 + random(6);
    p.alpha = 70 + random(30);
    p.flags |= BRIGHT | MOVE | TRANSLUCENT;
    p.gravity = -0.05;
    p.function = spark_fade;
}

// A burst of dust and splinters where a crate lands, or of sparkle where a gem was.
void burst_spark(PARTICLE* p) {
    vec_set(p.vel_x, vector(random(8) - 4, random(8) - 4, random(6)));
    p.bmap = spark_map;
    p.size = 4 + random(4);
    p.alpha = 100;
    p.flags |= BRIGHT | MOVE | TRANSLUCENT;
    p.gravity = 0.6;
    p.function = spark_fade;
}

void gem_spark(PARTICLE* p) {
    burst_spark(p);
    p.red = 80;
    p.green = 255;
    p.blue = 230;
}

void dust_spark(PARTICLE* p) {
    burst_spark(p);
    p.red = 220;
    p.green = 190;
    p.blue = 140;
    p.flags &= ~BRIGHT;
}

// The brazier in the middle of the yard burns for ever.
void brazier_fire() {
    while (1) {
        effect(fire_spark, maxv(1, 2 * time_step), vector(random(40) - 20, random(40) - 20, 40), vector(0, 0, 0));
        wait(1);
    }
}

// ---------------------------------------------------------------------------------------------------------------------
// Crates and gems, which the level places with these actions

// A crate is a physics body. Once it lies on its side, has fallen off its stack or has been shoved well away from its
// place, it scores for the hero that pushed it last. On a client the server moves the crates, so they need no body
// there.
void crate() {
    my.kind = KIND_CRATE;
    my.flags |= SHADOW;
    if (connection == CONNECT_CLIENT) return;
    phent_settype(my, PH_RIGID, PH_BOX);
    phent_setmass(my, 3, PH_BOX);
    phent_setfriction(my, 60);
    phent_setelasticity(my, 20, 10);
    VECTOR place;
    vec_set(&place, my.x);
    while (!my.toppled) {
        if (abs(my.tilt) > 40 || abs(my.roll) > 40 || my.z < place.z - 20 || vec_dist(my.x, &place) > 40) {
            my.toppled = 1;
            ent_playsound(my, knock_sound, 400);
            effect(dust_spark, 20, my.x, vector(0, 0, 0));
            if (my.pusher) {  // not one that another crate knocked down
                ENTITY* by = ptr_for_handle(my.pusher);
                by.points += 5;
                announce("A crate falls: 5 points");
            }
        }
        wait(1);
    }
}

// A gem turns and bobs where it floats, until a hero comes close enough to take it.
void gem() {
    my.material = gem_glow;
    my.flags |= SHADOW;
    var base_z = my.z;
    var phase = random(360);
    while (1) {
        my.pan += 4 * time_step;
        phase += 12 * time_step;
        my.z = base_z + 4 * sin(phase);
        if (connection != CONNECT_CLIENT) {
            for (you = ent_next(NULL); you; you = ent_next(you)) {
                if (you.kind == KIND_HERO && vec_dist(you.x, my.x) < 40) break;
            }
            if (you) {
                you.points += 10;
                announce("A gem: 10 points");
                ent_playsound(you, chime_sound, 300);
                effect(gem_spark, 40, my.x, vector(0, 0, 0));
                ent_remove(me);
                return;
            }
        }
        wait(1);
    }
}

// ---------------------------------------------------------------------------------------------------------------------
// Heroes

// How far it is from the hero's middle down to the floor, or a long way when there is none.
var floor_distance() {
    var below = c_trace(my.x, vector(my.x, my.y, my.z - 400), IGNORE_ME | IGNORE_PASSABLE | USE_BOX);
    if (below == 0) return 400;
    return below;
}

// Gives a crate that the hero walks into a shove in the hero's direction, and remembers who it was.
void push(ENTITY* crate) {
    VECTOR shove;
    vec_for_angle(&shove, vector(my.pan, 0, 0));
    vec_scale(&shove, 60 * my.input_forward);
    phent_addvelcentral(crate, &shove);
    crate.pusher = handle(me);
}

// Walks the hero by its input skills: it turns, walks and glides along walls, falls and jumps, pushes crates and plays
// its walk cycle. This runs where the hero is at home: here, or on the server for a client's hero.
void hero_move() {
    my.kind = KIND_HERO;
    my.flags |= SHADOW;
    vec_set(my.min_x, vector(-10, -10, -28));
    vec_set(my.max_x, vector(10, 10, 28));
    while (1) {
        my.pan -= 9 * my.input_turn * time_step;

        var ground = floor_distance() - 28;
        if (ground > 2) {
            my.fall_speed += 3 * time_step;
        } else {
            my.fall_speed = minv(my.fall_speed, 0);
            if (ground < -1) my.z -= ground;  // stand on a ramp as it rises
            if (my.input_jump && my.fall_speed == 0) {
                my.fall_speed = -18;
                ent_playsound(my, whoosh_sound, 200);
            }
        }
        var drop = minv(my.fall_speed * time_step, maxv(ground, 0));
        if (my.fall_speed < 0) drop = my.fall_speed * time_step;

        var walked = c_move(my, vector(10 * my.input_forward * time_step, 0, 0), vector(0, 0, -drop),
                            IGNORE_PASSABLE | GLIDE);
        if (walked < 0.1 * time_step && my.fall_speed < 0) my.fall_speed = 0;  // a ceiling

        // What the hero walked into. Quill evaluates both sides of && and ||, so a pointer is tested on its own
        // before its fields are read.
        if (you) {
            if (you.kind == KIND_CRATE && my.input_forward != 0) push(you);
        }

        if (my.input_forward != 0) {
            my.stride += 7 * my.input_forward * time_step;
            ent_animate(my, "walk", my.stride, ANM_CYCLE);
        } else {
            ent_animate(my, "stand", 0, 0);
        }
        wait(1);
    }
}

// The keys of this machine, as the input skills of a hero.
void read_keys(ENTITY* who) {
    who.input_forward = (key_w || key_cuu) - (key_s || key_cud);
    who.input_turn = (key_d || key_cur) - (key_a || key_cul);
    who.input_jump = key_space;
}

// The camera follows the hero from behind and a little above; a wall between them pulls it closer.
void follow(ENTITY* who) {
    VECTOR behind;
    vec_for_angle(&behind, vector(who.pan, -18, 0));
    vec_scale(&behind, -230);
    vec_add(&behind, who.x);
    behind.z += 50;
    me = who;
    if (c_trace(who.x, &behind, IGNORE_ME | IGNORE_PASSABLE | IGNORE_MODELS)) {
        vec_lerp(&behind, who.x, target, 0.9);
    }
    vec_set(camera.x, &behind);
    camera.pan = who.pan;
    camera.tilt = -14;
}

// Counts the heroes in the yard, and says when someone arrives or leaves.
void count_heroes() {
    var count = 0;
    for (you = ent_next(NULL); you; you = ent_next(you)) {
        if (str_cmpi(you.type, "hero.mdl")) count++;  // a client knows the others by their model
    }
    if (count != heroes_seen) {
        heroes_seen = count;
        str_cpy(news_line, "Heroes in the yard: ");
        str_cat_num(news_line, "%.0f", count);
        announce(_chr(news_line));
    }
}

// ---------------------------------------------------------------------------------------------------------------------
// Saving and loading

void save_game() {
    if (connection) return;  // a session's world belongs to the server and its players
    if (game_save("yard", 1, SV_ALL)) announce_hero("saved");
}

void load_game() {
    if (connection) return;
    game_load("yard", 1);
}

// After a load every global and function is as it was at the save, so this sees the saved hero.
void loaded() { announce_hero("loaded"); }

// ---------------------------------------------------------------------------------------------------------------------
// The game

// A client: join the server's level, ask it for a hero, then send it the keys and follow it.
void play_as_client() {
    while (dplay_status < 6) wait(1);
    hero = ent_create("hero.mdl", vector(-600, -80, 40), hero_move);
    while (1) {
        read_keys(hero);
        send_skill(&hero.input_forward, SEND_VEC | SEND_UNRELIABLE | SEND_RATE);
        score = hero.points;
        follow(hero);
        count_heroes();
        wait(1);
    }
}

// Alone, or as the server: play a hero of this machine's own, and keep each client's score up to date there.
void play_at_home() {
    hero = ent_create("hero.mdl", vector(-600, 0, 40), hero_move);
    while (1) {
        read_keys(hero);
        score = hero.points;
        follow(hero);
        count_heroes();
        wait(1);
    }
}

void greet(void* name, long id) {
    str_cpy(news_line, _chr(name));
    if (event_type == EVENT_JOIN) announce(_chr(str_cat(news_line, " comes into the yard")));
    if (event_type == EVENT_LEAVE) announce(_chr(str_cat(news_line, " leaves the yard")));
}

// A client learns the server's level when it has joined.
var level_told = 0;
void joined(void* object) {
    if (event_type == EVENT_JOIN) level_told = 1;
    if (event_type == EVENT_LEAVE) sys_exit(NULL);  // the server has gone
}

// The points of a client's hero are counted on the server; they go to the client whenever they change.
void send_scores() {
    ENTITY* it;
    while (1) {
        for (it = ent_next(NULL); it; it = ent_next(it)) {
            if (it.kind == KIND_HERO && it != hero && it.points_sent != it.points) {
                it.points_sent = it.points;
                send_skill(&it.points, 0);
            }
        }
        wait(1);
    }
}

// The window, the light of the sky and the keys of a game alone.
void set_up() {
    video_mode = 8;  // 1024 by 768
    fps_max = 60;
    shadow_stencil = 1;
    sun_light = 100;
    vec_set(sun_color, vector(140, 150, 160));
    vec_set(sky_color, vector(200, 160, 110));
    on_f2 = save_game;
    on_f3 = load_game;
    on_load = loaded;
}

void main() {
    set_up();
    on_server = greet;

    if (connection == CONNECT_CLIENT) {
        on_client = joined;
        while (!level_told) wait(1);
        level_load(level_name);
        wait(1);
        play_as_client();
    } else {
        level_load("yard.wmb");
        ph_setgravity(vector(0, 0, -600));  // the physics world opens with the level
        wait(1);
        brazier_fire();
        if (connection) send_scores();
        play_at_home();
    }
}
