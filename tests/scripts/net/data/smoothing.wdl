// A server moves an entity at a steady speed and sends it at the update rate `update_rate` (ticks; 0 leaves the
// default), with time stamps at `ping_rate`. It spins it by `turn_rate` degrees a tick, keeping its pan below 360,
// and sends it at once every `send_now_frames` frames (0 for never). Every `stall_frames` frames (0 for never) the
// client is held up for `stall_ms` milliseconds, as a busy machine holds it, so that updates come in late, and
// together; the server likewise every `server_stall_frames` frames for `server_stall_ms`. Where `server_smooths` is 0
// the server's own `dplay_smooth` is 0. `crowd` other entities walk beside it, made after it, so that the updates of
// each broadcast fill several packets and its own comes in the last. The test puts these in front of this file. In between the client carries the
// entity on from its last two updates, so that it moves in every frame (where `always_moving` is set) and at the
// server's speed, and never leaps; it steps back only as far as positions rounded to 1/8 unit, carried over a few
// intervals, may make it. Then the server stops sending where the entity is, while it goes on moving it, or, where
// `stops` is set, stops it: the client's copy comes to rest, and stays there, or where the server's stands.
// A post of the level that the server never sends stands where the level puts it. Where `from_rest` is set the
// entity first stands for a while, as it does from its creation, and where `jumps` is set it is put 300 units further
// on while it moves: after the start or the jump the copy moves again within a few frames, and goes on without leaping
// to catch up. The client writes what it saw, frame by frame, into figures.txt.
//@ fixture post_room.wmb
//@ fixture cube.mdl
//@ fixture green_cube.mdl
//@ fixture white_cube.mdl
//@ timeout 120
include <expect.wdl>;

var joined;
var reports;
var report;
var told_x;     // where the server said its entity was, in the last frame that it said so
var told_at;    // when the client heard it, in ticks
var lead;       // how far the copy ran ahead of the server's entity
entity* mover;
var last_place[3];
var rest_x;  // where the server stopped the entity
var started;  // set by the server as the entity starts to move, or jumps

define speed, 0.5;  // units a tick

action post { my.nosend = on; }

function walk() {
    while (1) {
        my.x += speed * time_step;
        wait(1);
    }
}

function server_event(object, id) {
    if (event_type == event_var) { reports += 1; }
}

function client_event(object) {
    if (event_type == event_join) { joined = 1; }
}

function serve() {
    fps_max = 50;
    on_server = server_event;
    if (update_rate != 0) { dplay_entrate = update_rate; }
    if (ping_rate != 0) { dplay_pingrate = ping_rate; }
    if (server_smooths == 0) { dplay_smooth = 0; }
    level_load("post_room.wmb");
    mover = ent_create("cube.mdl", vector(0, 0, 0), NULL);
    var walker = 0;
    while (walker < crowd) {
        ent_create("white_cube.mdl", vector(-300, -400 + 10 * walker, 20), walk);
        walker += 1;
    }
    mover.pan = 360 - 40 * turn_rate;  // so that it comes round past north while the client watches
    diag("\nready");
    while (reports < 1) { wait(1); }
    var until;
    until = total_ticks + maxv(update_rate, 16);
    while (from_rest != 0 && total_ticks < until) { wait(1); }
    if (jumps == 0) {
        started = 1;
        send_var(started);
    }
    var client_done = 0;
    var unsent = 0;
    var server_frames = 0;
    var spent;
    while (client_done == 0) {
        server_frames += 1;
        if (server_stall_frames != 0 && server_frames % server_stall_frames == 0) {
            spent = 0;
            timer();
            while (spent < server_stall_ms * 1000) { spent += timer(); }
        }
        if (reports >= 2 && stops == 0) { mover.nosend_origin = on; }
        if (reports >= 2 && stops != 0) {
            if (rest_x == 0) {
                rest_x = mover.x;
                send_var(rest_x);
            }
        } else {
            mover.pan += turn_rate * time_step;
            if (mover.pan >= 360) { mover.pan -= 360; }
            mover.x += speed * time_step;
            mover.skill1 = mover.x;  // so that the client knows where the entity is, and not only where it was
            send_skill(mover.skill1, send_all + send_unreliable);
        }
        if (started == 0 && total_ticks >= until) {
            mover.x += 300;
            started = 1;
            send_var(started);
        }
        unsent += 1;
        if (send_now_frames != 0 && unsent >= send_now_frames) { ent_sendnow(mover); unsent = 0; }
        client_done = file_open_read("client_done.txt");
        wait(1);
    }
    file_close(client_done);
    diag("\nserver done");
    sys_exit(NULL);
}

function play() {
    fps_max = 50;
    on_client = client_event;
    dplay_diag = 1;
    var interval;
    interval = maxv(update_rate, 0.5);
    var until;  // a called function that waits would let this one go on at once
    while (joined == 0) { wait(1); }
    level_load(level_name);
    while (dplay_status < 6) { wait(1); }
    you = ent_for_file("cube.mdl");
    expect_true(you != NULL);
    report = 1;
    send_var(report);
    // The start of the motion goes out at once, and again soon after: the copy stands only until it has those two.
    while (started == 0) { wait(1); }
    var start_held = 0;  // frames without movement after the start
    var start_leap = 0;  // the longest step beyond what the frame's own time moves it
    var moved;
    vec_set(last_place, you.x);
    until = total_ticks + 2 * interval + 8;
    while (total_ticks < until) {
        wait(1);
        moved = vec_dist(you.x, last_place);
        if (moved == 0) { start_held += 1; }
        if (moved < 50) { start_leap = maxv(start_leap, moved - speed * time_step); }
        vec_set(last_place, you.x);
    }

    var frames = 0;
    var held = 0;
    var backwards = 0;
    var retreat = 0;  // the longest step back
    var ticks = 0;
    var start_x;  // the speed is how far the copy got, whatever small steps back it took on the way
    // A frame that a busy machine makes long moves the copy far, and rightly: a leap is a step beyond what the frame's
    // own time moves it, and likewise a swing.
    var leap = 0;
    var swing = 0;
    var step;
    var last_pan;
    vec_set(last_place, you.x);
    start_x = you.x;
    last_pan = you.pan;
    var spent;
    while (ticks < maxv(4 * interval, 48)) {
        wait(1);
        if (stall_frames != 0 && frames % stall_frames == 0) {
            spent = 0;
            timer();
            while (spent < stall_ms * 1000) { spent += timer(); }
        }
        ticks += time_step;
        frames += 1;
        // The server's entity has gone on from where it last said it was for at least as long as the client has known
        // that. The copy may be a frame and some rounding further on, and no more, though the client was held up. A
        // server that is held up holds up both what it says and its entity.
        if (you.skill1 != told_x) {
            told_x = you.skill1;
            told_at = total_ticks;
        }
        lead = maxv(lead, you.x - told_x - speed * (total_ticks - told_at));
        step = vec_dist(you.x, last_place);
        if (step == 0) { held += 1; }
        if (you.x < last_place.x) {
            backwards += 1;
            retreat = maxv(retreat, last_place.x - you.x);
        }
        leap = maxv(leap, step - speed * time_step);
        swing = maxv(swing, abs(ang(you.pan - last_pan)) - turn_rate * time_step);
        vec_set(last_place, you.x);
        last_pan = you.pan;
    }
    var covered;
    covered = (you.x - start_x) / ticks;
    if (server_stall_frames == 0) { expect_true(lead < 1); }

    // The server goes on moving the entity but sends its place no more, or stops it: after the updates that were on
    // their way and a little longer, the client's copy stands, where the server's does if that stopped.
    report = 2;
    send_var(report);
    until = total_ticks + 3 * interval + 16;
    while (total_ticks < until) { wait(1); }
    vec_set(last_place, you.x);
    until = total_ticks + maxv(interval, 16);
    while (total_ticks < until) { wait(1); }
    var crept;
    crept = vec_dist(you.x, last_place);

    var figures;
    figures = file_open_write("figures.txt");
    file_var_write(figures, frames);
    file_var_write(figures, held);
    file_var_write(figures, backwards);
    file_var_write(figures, retreat);
    file_var_write(figures, covered);
    file_var_write(figures, leap);
    file_var_write(figures, swing);
    file_var_write(figures, crept);
    file_var_write(figures, start_held);
    file_var_write(figures, start_leap);
    file_close(figures);

    // It may fall behind while its samples start afresh, and then catch up, but never runs far ahead. A server that a
    // busy machine holds back for longer than the copy is carried on, a quarter second and at most four intervals,
    // leaves it standing for a frame or so.
    if (always_moving) { expect_true(held <= frames / 50); }
    expect_near(covered, speed, 0.1);
    expect_true(retreat < allowed_retreat);
    expect_true(leap < speed * (interval + 4));
    expect_true(swing < turn_rate * (interval + 4) + 1);
    expect(crept, 0);
    if (stops) { expect_near(you.x, rest_x, 0.25); }
    you = ent_for_name("post");
    expect(you.x, 40);
    expect(you.y, 30);
    if (from_rest || jumps) {
        expect_true(start_held <= 4);
        expect_true(start_leap < speed * 4);
    }
    sys_exit(NULL);
}

function main() {
    if (connection == connect_client) { play(); } else { serve(); }
}
