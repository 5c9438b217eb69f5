// BMAP, FONT and MATERIAL definitions, which need no video.
//@ fixture cube.mdl
//@ fixture room.wmb
include <expect.wdl>;

var events = 0;
bmap whole = <tsmfont.pcx>;
bmap cell, <tsmfont.pcx>, 6, 9, 12, 18;
font small, <tsmfont.pcx>, 6, 9;
font large = "Arial", 1, 30;

function count_event() { events += 1; }

material shiny {
    specular_green = 200;
    diffuse_blue = 300;
    diffuse_red = 300;
    alpha = 150;
    skill20 = 1.5;
    skin1 = cell;
    flags = tangent, override;
    event = count_event;
}

function main() {
    expect(bmap_width(whole), 192);
    expect(bmap_height(cell), 18);
    expect(bmap_width(shiny.skin1), 12);

    expect(shiny.specular_green, 200);
    expect(shiny.diffuse_blue, 255);
    expect(shiny.diffuse_red, 300);
    expect(shiny.alpha, 100);
    expect(shiny.skill20, 1.5);
    expect(shiny.tangent, 1);
    expect(shiny.uvmap, 0);
    shiny.matrix23 = 4;
    expect(shiny.matrix23, 4);
    expect(shiny.matrix32, 0);
    expect(mat_shadow.alpha, 50);

    level_load("room.wmb");
    you = ent_create("cube.mdl", nullvector, NULL);
    expect_true(ent_mtlset(you, shiny, 0) == shiny);
    expect_true(ent_mtlset(you, NULL, 1) == shiny);
    expect_true(bmap_for_texture("no such texture") == NULL);
    you.material = shiny;
    wait(2);
    expect(events, 1);
    sys_exit(NULL);
}
