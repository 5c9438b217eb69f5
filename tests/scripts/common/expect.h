// Expectations for Quill test scripts: #include "expect.h"
//
// The harness writes the line number into each call as its first argument. It reads the log afterwards, and fails the
// test for every expectation that did not hold or was never reached.
#include <default.c>

long sprintf(char* buffer, char* format, ...);

char expect_logged_n[2000];

void expect_held(int line) {
    if (expect_logged_n[line] == 0) diag_var("\n[held %.0f]", line);
    expect_logged_n[line] = 1;
}

void expect_near(int line, double actual, double expected, double tolerance) {
    char report[400];
    if (actual >= expected - tolerance && actual <= expected + tolerance) {
        expect_held(line);
    } else {
        sprintf(report, "\n[failed %d]got %.10g, expected %.10g\n", line, actual, expected);
        diag(report);
    }
}

void expect(int line, double actual, double expected) { expect_near(line, actual, expected, 0); }

// Takes a comparison: a pointer or a fraction would not survive the way to an int.
void expect_true(int line, int condition) { expect(line, condition != 0, 1); }

void expect_vec(int line, VECTOR* actual, VECTOR* expected, double tolerance) {
    expect_near(line, actual->x, expected->x, tolerance);
    expect_near(line, actual->y, expected->y, tolerance);
    expect_near(line, actual->z, expected->z, tolerance);
}

void expect_str(int line, void* actual, void* expected) {
    if (actual != NULL) {
        if (strcmp(_chr(actual), _chr(expected)) == 0) {
            expect_held(line);
            return;
        }
    }
    diag_var("\n[failed %.0f]got '", line);
    if (actual != NULL) diag(actual);
    diag("'\n");
}

// For a place that the script must not get to.
void fail(char* reason) {
    diag("\n[failed 0]");
    diag(reason);
}
