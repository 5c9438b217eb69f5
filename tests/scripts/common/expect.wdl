// Expectations for WDL test scripts: include <expect.wdl>;
//
// The harness writes the line number into each call as its first argument. It reads the log afterwards, and fails the
// test for every expectation that did not hold or was never reached.

var_nsave expect_logged[2000];

function expect_held(_line) {
    if (expect_logged[_line] == 0) {
        diag_var("\n[held %.0f]", _line);
    }
    expect_logged[_line] = 1;
}

function expect_near(_line, _actual, _expected, _tolerance) {
    if (_actual >= _expected - _tolerance && _actual <= _expected + _tolerance) {
        expect_held(_line);
    } else {
        diag_var("\n[failed %.0f]", _line);
        diag_var("got %.3f", _actual);
        diag_var(", expected %.3f\n", _expected);
    }
}

function expect(_line, _actual, _expected) {
    expect_near(_line, _actual, _expected, 0);
}

function expect_true(_line, _condition) {
    expect(_line, _condition != 0, 1);
}

function expect_vec(_line, &_actual, &_expected, _tolerance) {
    expect_near(_line, _actual[0], _expected[0], _tolerance);
    expect_near(_line, _actual[1], _expected[1], _tolerance);
    expect_near(_line, _actual[2], _expected[2], _tolerance);
}

function expect_str(_line, _actual, _expected) {
    if (str_cmp(_actual, _expected)) {
        expect_held(_line);
    } else {
        diag_var("\n[failed %.0f]got '", _line);
        diag(_actual);
        diag("'\n");
    }
}

// For a place that the script must not get to.
function fail(_reason) {
    diag("\n[failed 0]");
    diag(_reason);
}
