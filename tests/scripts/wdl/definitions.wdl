// The preprocessor, includes, and the definitions of variables, strings and pointers.
//@ options -d FROM_OUTSIDE=7
//@ write ai.common.wdl var included = 3; function from_include() { return (4); }
//@ log Compiling MAIN.WDL
//@ log printed while compiling
include <expect.wdl>;
include <ai.common.wdl>;

print "printed while compiling";
bind <unused.pcx>;
window winstart { size 10, 10; }

define LIMIT, 5;
define GREETING, "hello there";
define HEIGHT, position.z;
define FLAG;
define ON, 9;  // the engine's own stay as they are

ifdef FLAG;
    ifndef FLAG;
        function broken() { this is not read; }
        ifdef FLAG; var branch = 1; ifelse; var branch = 2; endif;
    ifelse;
        var branch = 3;
    endif;
ifelse;
    var branch = 4;
endif;
undef FLAG;
ifndef FLAG; var forgotten = 1; endif;

var fps_max = 60;
var position[3] = 1, /* the second */ -2.5, 3;
var sized[LIMIT];
var_info kept;

string quoted = "a \"b\"\n\\ // c";
string cut = "ab\tcd";
string defined = GREETING;
string blanks = "#3";
string three[3];
string grows;
string* chosen = defined;
text listed { string = "first", "second"; }

function* handler = from_include;
entity* myself = my;

function hides_a_define(LIMIT) {
    return (LIMIT);
}

function main() {
    expect(included + from_include(), 7);
    expect(FROM_OUTSIDE, 7);
    expect(branch * 10 + forgotten, 31);
    expect(ON, 1);
    expect(fps_max, 60);
    expect(position.y + sized.length, 2.5);
    HEIGHT += 1;
    expect(position[2], 4);
    expect(hides_a_define(1) + LIMIT, 6);

    expect(kept.info * 10 + kept.nsave, 10);
    kept.nsave = ON;
    kept.info = OFF;
    expect(kept.info * 10 + kept.nsave, 1);

    expect(str_len(quoted), 12);
    expect_str(cut, "ab");
    expect_str(blanks, "   ");
    expect_str(chosen, GREETING);
    expect_str(str_cpy(three, "abcdef"), "abc");
    expect(str_len(str_cpy(grows, "forty characters, which is more than 32.")), 40);
    chosen = cut;
    chosen.invisible = ON;
    expect(cut.invisible * 10 + defined.invisible, 10);

    // A text shows as many of its strings as STRINGS says, and the next one added takes the slot after them.
    listed.strings = 1;
    expect(txt_addstring(listed, "added"), 2);

    expect(handler(), 4);
    on_cuu = hides_a_define;
    expect(on_cuu(8), 8);
    you = cut;
    myself = you;
    expect_true(me == cut);
    sys_exit(NULL);
}
