// The scene of many render tests: #include "cube_view.h" after "expect.h", and call cube_in_view once the level runs.

/// Puts the camera 100 quants behind the origin, looking along x, and the model at the origin, and returns its entity.
ENTITY* cube_in_view(char* model) {
    vec_set(&camera->x, vector(-100, 0, 0));
    vec_set(&camera->pan, vector(0, 0, 0));
    return ent_create(model, vector(0, 0, 0), NULL);
}
