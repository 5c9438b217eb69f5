// Options are matched against one table, in its order and without regard to case. One that takes an argument matches
// every word that begins with its name, so "-EXAMPLE" is "-E" with the argument "XAMPLE".
#include "app/command_line.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "base/text.h"
#include "core/diag/script_errors.h"
#include "core/state.h"

namespace tesmar {
namespace {

constexpr size_t kLongestPlainFileName = 123;
constexpr size_t kLongestWord = 255;
constexpr size_t kNameSize = 32;
constexpr int kLargestSizeSetting = 2047;  // Megabytes that still fit a signed 32-bit size.

using Argument = const std::string&;

Options& options = Options_Get();

int Number(Argument text) { return std::strtol(text.c_str(), nullptr, 10); }

void DisableJoysticks(Argument) {
    options.joysticks = false;
    options.input_devices &= ~kInputAnyJoystick;
}

struct Option {
    std::string_view name;
    enum { kSwitch, kWithArgument } form;
    void (*apply)(Argument);
};

constexpr Option kOptions[] = {
    {"EMU", Option::kSwitch, [](Argument) { options.require_vertex_shaders = true; }},
    {"EQ", Option::kSwitch, [](Argument) { engine_state.errors_to_file = true; }},
    {"DEBUG", Option::kSwitch, [](Argument) { engine_state.options |= OPT_DEBUG; }},
    {"EXE", Option::kSwitch, [](Argument) { engine_state.options |= OPT_WRITE_EXE; }},
    {"E", Option::kWithArgument, [](Argument limit) { script_errors.pause_limit = Number(limit); }},
    {"DIR", Option::kWithArgument, [](Argument folder) { Str_Copy(engine_texts.save_dir, folder); }},
    {"SV", Option::kSwitch, [](Argument) { engine_state.net_mode |= kNetServer; }},
    {"CL", Option::kSwitch, [](Argument) { engine_state.net_mode |= kNetClient; }},
    {"PORT", Option::kWithArgument, [](Argument port) { options.port = Number(port); }},
    {"PL", Option::kWithArgument, [](Argument name) { Str_Copy(engine_texts.player_name, name, kNameSize); }},
    {"SN", Option::kWithArgument, [](Argument name) { Str_Copy(engine_texts.session_name, name, kNameSize); }},
    {"IP", Option::kWithArgument, [](Argument name) { Str_Copy(engine_texts.server_name, name, kLongestWord + 1); }},
    {"CC", Option::kSwitch, [](Argument) { engine_state.options |= OPT_COMPILE_ONLY; }},
    {"V3D", Option::kSwitch, [](Argument) { options.small_textures = true; }},
    {"REC", Option::kSwitch, [](Argument) { options.record_demo = true; }},
    {"RPL", Option::kSwitch, [](Argument) { options.replay_demo = true; }},
    {"DIAG", Option::kSwitch, [](Argument) { options.log = true; }},
    {"NX", Option::kWithArgument,
     [](Argument size) { options.size_setting = std::clamp(Number(size), 1, kLargestSizeSetting); }},
    {"NS", Option::kSwitch, [](Argument) { options.sound = false; }},
    {"NV", Option::kSwitch, [](Argument) { engine_state.video = false; }},
    {"NJ", Option::kSwitch, DisableJoysticks},
    {"NM", Option::kSwitch, [](Argument) { options.input_devices &= ~kInputMouse; }},
    {"W3D", Option::kSwitch, [](Argument) { options.no_stencil = true; }},
    {"S3D", Option::kSwitch, [](Argument) { options.software_3d = true; }},
    {"MON", Option::kWithArgument, [](Argument monitor) { options.monitor = Number(monitor); }},
    {"WND", Option::kSwitch, [](Argument) { options.windowed = true; }},
    {"BLACK", Option::kSwitch, [](Argument) { options.black_start_window = true; }},
    {"NWND", Option::kSwitch, [](Argument) { options.hidden_start_window = true; }},
};

class Words {
public:
    explicit Words(std::string_view line) : rest_(line) {}

    /// The next word; empty at the end.
    std::string Next() {
        rest_.remove_prefix(std::min(rest_.find_first_not_of(' '), rest_.size()));
        const std::string_view word = rest_.substr(0, rest_.find(' '));
        rest_.remove_prefix(word.size());
        return std::string(word);
    }

private:
    std::string_view rest_;
};

/// A name in double quotes goes on over the following words.
std::string ReadMainFile(const std::string& word, Words& words) {
    if (!word.starts_with('"')) return Str_Upper(word.substr(0, kLongestPlainFileName));
    std::string name = word.substr(1);
    for (std::string more; !name.ends_with('"') && !(more = words.Next()).empty();) name += ' ' + more;
    return Str_Upper(Str_CutLastChar(name, '"').substr(0, kLongestWord));
}

// name | name=value | name,value
CommandLineDefine ParseDefine(const std::string& word) {
    const size_t separator = word.find_first_of("=,");
    return {word.substr(0, separator), separator != word.npos ? word.substr(separator + 1) : word};
}

void ApplyOption(std::string_view word, Words& words) {
    const auto option = std::ranges::find_if(kOptions, [word](const Option& option) {
        return option.form == Option::kSwitch ? Str_EqualNoCase(word, option.name) : Str_StartsWith(word, option.name);
    });
    if (option == std::end(kOptions)) return;
    if (option->form == Option::kSwitch) return option->apply({});
    const std::string argument =
        word.size() > option->name.size() ? std::string(word.substr(option->name.size())) : words.Next();
    if (!argument.empty()) option->apply(argument);
}

void BecomeDedicatedServer() {
    options.input_devices = 0;
    options.sound = false;
    engine_state.video = false;
    engine_state.console_mode = true;
}

}  // namespace

std::vector<CommandLineDefine> Options_Parse(std::string_view command_line) {
    const DWORD milliseconds = GetTickCount();
    options = {.run_number = static_cast<uint16_t>(HIWORD(milliseconds) ^ LOWORD(milliseconds))};

    std::vector<CommandLineDefine> defines;
    Words words(command_line);
    for (std::string word; !(word = words.Next()).empty();) {
        if (word[0] != '-' && word[0] != '/') {
            options.main_file = ReadMainFile(word, words);
        } else if (!Str_EqualNoCase(word.substr(1), "D")) {
            ApplyOption(word.substr(1), words);
        } else if (const std::string define = words.Next(); !define.empty()) {
            defines.push_back(ParseDefine(define.substr(0, kLongestWord)));
        }
    }
    if (Engine_IsDedicatedServer()) BecomeDedicatedServer();
    return defines;
}

}  // namespace tesmar
