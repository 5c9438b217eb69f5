// Where the language meets the engine's variables and strings.
#include "expect.h"

STRING* text = "a;b";

double twice(double x) { return 2 * x; }

var with_local_result(var target) {
    // This local shares its name with the engine's variable that main sets to 5. The call must
    // return 8 + 1 = 9 and leave that 5 alone.
    var result = target + 1;
    return result;
}

void main() {
    result = 5;
    expect(with_local_result(8), 9);
    expect(result, 5);

    expect(2 * _sizeof(long), 8);
    expect(str_len(text), 3);
    expect_str(text, "a;b");

    var e = 2;
    expect(e+1, 3);
    int i;
    for (i = 0; i < 10; i++) twice(i);
    expect(twice(1.5), 3);

    ENTITY model;
    my = &model;
    model.y = 12;
    expect((my).y, 12);
    my = NULL;
    sys_exit(NULL);
}
