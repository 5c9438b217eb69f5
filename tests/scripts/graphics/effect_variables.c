// Effect parameters that follow script variables. The script asks the effect itself, as a plugin would.
//@ video
//@ box ok Error in effect
//@ write bound.fx "float3 tint_var, place_var, pointed_var; float2 list_flt; float absent_var = 5;\ntechnique t { pass p { } }"
#include "expect.h"

#define EFFECT_WORD 85
#define GET_FLOAT_ARRAY_SLOT 33

long __stdcall get_float_array(void* effect, char* name, float* values, long count);

COLOR tint;
VECTOR place;
COLOR* pointed;
float list[8];
VECTOR seen;
BMAP* mask = "#4x4";

MATERIAL* bound = {
    effect = "bound.fx";
    skin2 = mask;
    ambient_red = 12;
    flags = TANGENT | OVERRIDE;
}

VECTOR* parameter(MATERIAL* material, char* name, long count) {
    float values[3];
    values[0] = values[1] = values[2] = 0;
    long* words = (long*)material;
    long* object = (long*)words[EFFECT_WORD];
    long* methods = (long*)object[0];
    get_float_array = (void*)methods[GET_FLOAT_ARRAY_SLOT];
    get_float_array(object, name, values, count);
    return vec_set(&seen, vector(values[0], values[1], values[2]));
}

void main() {
    expect(bound->ambient_red, 12);
    expect_true(bound->skin2 == mask);
    expect_true(bound->flags == (TANGENT | OVERRIDE | 0x800000));
    vec_set(&tint, vector(1, 2, 3));
    vec_set(&place, vector(4, 5, 6));
    pointed = &tint;
    list[0] = 0.5;
    list[1] = 7;
    list[2] = 9;
    wait(1);

    MATERIAL* copy = mtl_create();
    effect_cpy(copy, bound);
    expect_vec(parameter(copy, "tint_var", 3), vector(3, 2, 1), 0);
    expect_vec(parameter(copy, "pointed_var", 3), vector(3, 2, 1), 0);
    expect_vec(parameter(copy, "place_var", 3), vector(4, 6, 5), 0);
    expect_vec(parameter(copy, "list_flt", 2), vector(0.5, 7, 0), 0);
    expect_vec(parameter(copy, "absent_var", 1), vector(0, 0, 0), 0);

    effect_load(copy, "technique broken {");
    wait(3);
    bmap_remove(mask);
    expect_true(bound->skin2 == NULL);
    sys_exit(NULL);
}
