// One small function for each set-up directive, with its grammar above it.
#include "setup.h"

#include <windows.h>

#include <map>

#include "base/path.h"
#include "base/text.h"
#include "fixtures.h"

namespace tesmar {
namespace {

// Passed by value, but made of references: handlers change the caller's launch, and each word they
// read moves the directive on for the next read.
struct Setup {
    Directive& directive;
    const RunFolder& folder;
    Launch& launch;
};

void RemoveOption(Setup setup, const std::string& option) {
    // The added space lets the last option be found like the others, and makes the match end where
    // the option ends: "-N" is not found in "-NV". Only the option itself is erased; the spaces
    // stay, and do no harm between arguments.
    std::string& options = setup.launch.options += ' ';
    const size_t at = options.find(option + ' ');
    if (at == options.npos) return setup.directive.Fail(option + " is not among the options");
    options.erase(at, option.size());
}

// without OPTION...
void Without(Setup setup) {
    for (std::string option; !(option = setup.directive.Word()).empty();) RemoveOption(setup, option);
}

// video
void Video(Setup setup) {
    // Fails the test if -NV is already gone, for instance after "without -NV" in the same run.
    RemoveOption(setup, "-NV");
    setup.launch.options += " -WND";
}

// Call it after the directive's own name has been read, because "as" is looked for at the current
// position.
std::string TargetName(Directive& directive, std::string_view name) {
    return directive.Accept("as") ? directive.Text() : std::string(name);
}

// copy FILE [as NAME]
void Copy(Setup setup) {
    const std::string name = setup.directive.Word();
    const auto content = ReadWholeFile(setup.launch.data_folder / name);
    if (!content) return setup.directive.Fail("there is no data/" + name);
    setup.folder.Write(TargetName(setup.directive, Path_FileName(name)), *content);
}

// fixture NAME [as NAME]
void AddFixture(Setup setup) {
    const std::string name = setup.directive.Word();
    const auto content = Fixture_Build(name);
    if (!content) return setup.directive.Fail("no fixture is named " + name);
    setup.folder.Write(TargetName(setup.directive, name), *content);
}

// plugin NAME [as PATH]
void Plugin(Setup setup) {
    const std::string name = setup.directive.Word();
    // An empty target makes AddPlugin choose its usual place under tesmar_plugins/.
    setup.folder.AddPlugin(name, TargetName(setup.directive, ""));
}

// write NAME TEXT
void Write(Setup setup) {
    // Read in a statement of its own: C++ leaves the order of a call's arguments open, and the
    // name has to be taken before the text.
    const std::string name = setup.directive.Word();
    setup.folder.Write(name, setup.directive.Text());
}

// delete NAME
void Delete(Setup setup) {
    // remove_all returns how many entries it removed, so zero means there was nothing by that
    // name. Folders go with their contents.
    if (!std::filesystem::remove_all(setup.folder.Path(setup.directive.Text()))) setup.directive.Fail("no such file");
}

unsigned VirtualKey(Directive& directive) {
    static const NoCaseMap<unsigned> kNamedKeys = {
        {"Esc", VK_ESCAPE},  {"Tab", VK_TAB},      {"Enter", VK_RETURN}, {"Space", VK_SPACE},   {"Backspace", VK_BACK},
        {"Left", VK_LEFT},   {"Right", VK_RIGHT},  {"Up", VK_UP},        {"Down", VK_DOWN},     {"Home", VK_HOME},
        {"End", VK_END},     {"PgUp", VK_PRIOR},   {"PgDn", VK_NEXT},    {"Insert", VK_INSERT}, {"Delete", VK_DELETE},
        {"Shift", VK_SHIFT}, {"Ctrl", VK_CONTROL}, {"Alt", VK_MENU}};
    const std::string name = Str_Upper(directive.Word());
    if (auto key = kNamedKeys.find(name); key != kNamedKeys.end()) return key->second;
    // VkKeyScanA puts the shift state in the high byte. The name is in upper case by now, so a
    // letter would bring Shift along; LOBYTE leaves just the key.
    if (name.size() == 1) return LOBYTE(VkKeyScanA(name[0]));
    // "F5" gives VK_F1 + 5 - 1, which is VK_F5. A lone "F" has been taken as the letter above.
    if (name.starts_with('F') && Char_IsDigit(name[1])) return VK_F1 + std::stoi(name.substr(1)) - 1;
    directive.Fail("unknown key '" + name + "'");
    return 0;
}

// at FRAME (press KEY | release KEY | tap KEY | type TEXT | close | post MESSAGE [WPARAM [LPARAM]])
void At(Setup setup) {
    Directive& directive = setup.directive;
    const int frame = directive.Number();
    // Adds one line to the host's plan. "at 5 press Right" becomes "post 5 256 39 5046273": the
    // frame, WM_KEYDOWN, VK_RIGHT, and scan code 77 in the high word over a repeat count of 1.
    auto post = [&](unsigned message, unsigned wparam, int lparam) {
        setup.launch.host_plan += Str_Format("post %d %u %u %d\n", frame, message, wparam, lparam);
    };
    const std::string action = directive.Word();
    if (action == "press" || action == "release" || action == "tap") {
        const unsigned key = VirtualKey(directive);
        const int key_data = MAKELONG(1, MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
        if (action != "release") post(WM_KEYDOWN, key, key_data);
        // A key-up message carries two more bits: the key was down before, and is now being
        // released. "tap" passes both conditions, so its down and up fall in the same frame.
        if (action != "press") post(WM_KEYUP, key, key_data | MAKELONG(0, KF_UP | KF_REPEAT));
    } else if (action == "type") {
        // Unsigned, so that characters from 128 up stay 128 to 255 instead of turning negative and
        // then into huge values.
        for (unsigned char character : directive.Text()) post(WM_CHAR, character, 1);
    } else if (action == "close") {
        post(WM_CLOSE, 0, 0);
    } else if (action == "post") {
        // A braced list is evaluated from left to right, which function arguments need not be, so
        // message, WPARAM and LPARAM are read in the order they are written.
        const int numbers[] = {directive.Number(), directive.Number(0), directive.Number(0)};
        post(numbers[0], numbers[1], numbers[2]);
    } else {
        directive.Fail("unknown action '" + action + "'");
    }
}

// ScriptTest::Start fails a directive that is neither here nor a check. That is why "desktop" has
// an entry that does nothing.
const std::map<std::string, void (*)(Setup)> kHandlers = {
    {"options", [](Setup setup) { setup.launch.options += ' ' + setup.directive.Text(); }},
    {"without", Without},
    {"video", Video},
    {"main", [](Setup setup) { setup.launch.main_file = setup.directive.Text(); }},
    {"program", [](Setup setup) { setup.launch.program = setup.directive.Text(); }},
    {"timeout", [](Setup setup) { setup.launch.seconds_allowed = setup.directive.Number(); }},
    {"desktop", [](Setup) {}},  // Seen to by tools/run-script-test, before this program starts.
    {"copy", Copy},
    {"fixture", AddFixture},
    {"plugin", Plugin},
    {"write", Write},
    {"delete", Delete},
    {"at", At},
    {"box", [](Setup setup) { setup.launch.host_plan += "answer " + setup.directive.Word() + '\n'; }},
};

}  // namespace

// Takes the directive by value, so the words a handler reads are not missing from the caller's
// copy, which may be kept as a check. True means a handler exists, even if it reported a failure.
bool ApplySetup(Directive directive, const RunFolder& folder, Launch& launch) {
    const auto handler = kHandlers.find(directive.Keyword());
    if (handler == kHandlers.end()) return false;
    handler->second({directive, folder, launch});
    return true;
}

}  // namespace tesmar
