// VIEW blocks: their numbers, flags joined by + and |, a PORTAL named before, and the defaults of what is left out.
//@ log done
include <expect.wdl>;

VIEW left_eye {
    pos_x = 0;
    size_x = 320;
    arc = 90;
    layer = 1;
    flags = VISIBLE + SHOW;
}

VIEW right_eye {
    pos_x = 320;
    portal = left_eye;
    lod = 2;
    flags = NOSHADOW | NOSKY;
}

function main() {
    expect(left_eye.arc, 90);
    expect(left_eye.size_x, 320);
    expect(left_eye.visible, on);
    expect(left_eye.layer, 1);
    expect_true(right_eye.portal == left_eye);
    expect(right_eye.noshadow, on);
    expect(right_eye.nosky, on);
    expect(right_eye.visible, off);
    expect_near(right_eye.fog_start, 100.2178, 0.0001);
    expect_near(right_eye.clip_far, 50000.2178, 0.001);
    expect_near(right_eye.pnormal_z, 0.00098, 0.00001);
    expect(right_eye.aspect, 1);
    diag("\ndone");
    sys_exit(NULL);
}
