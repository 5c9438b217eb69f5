// A saved game restores the views in the order of the list, and a saved PORTAL names the view that now has its handle.
//@ log done
include <expect.wdl>;

VIEW* mirror;
VIEW* overlay;

function main() {
    mirror = view_create(2);
    overlay = view_create(3);
    camera.portal = mirror;
    camera.x = 11;
    mirror.arc = 45;
    overlay.pos_x = 100;
    overlay.visible = on;
    expect(game_save("views", 1, SV_VIEWS), 1);
    wait(1);

    camera.portal = NULL;
    camera.x = 0;
    mirror.arc = 90;
    overlay.pos_x = 0;
    overlay.visible = off;
    game_load("views", 1);
    wait(2);
    expect(camera.x, 11);
    expect(mirror.arc, 45);
    expect(overlay.pos_x, 100);
    expect(overlay.visible, on);
    expect_true(camera.portal == mirror);
    diag("\ndone");
    sys_exit(NULL);
}
