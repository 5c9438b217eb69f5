// The matrices of a view: its camera's place in the view matrix, and the field of view in the projection.
//@ video
#include "expect.h"

float view_matrix[16];
float projection[16];

void main() {
    wait(1);
    camera.x = 0;
    camera.y = 0;
    camera.z = 0;
    camera.pan = 0;
    camera.tilt = 0;
    camera.arc = 90;
    expect_true(view_to_matrix(camera, view_matrix, projection) == view_matrix);
    // With the camera at the origin, the view matrix moves nothing, and an arc of 90 degrees scales x by 1.
    expect_near(view_matrix[12], 0, 0.001);
    expect_near(view_matrix[15], 1, 0.001);
    expect_near(projection[0], 1, 0.01);
    camera.x = 100;
    view_to_matrix(camera, view_matrix, NULL);
    expect_near(view_matrix[12] * view_matrix[12] + view_matrix[13] * view_matrix[13] + view_matrix[14] * view_matrix[14], 10000, 1);
    sys_exit(NULL);
}
