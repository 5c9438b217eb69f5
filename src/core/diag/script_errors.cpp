// Formats script errors with their place in the source, and paces them so that none scrolls away unread.
#include "core/diag/script_errors.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "core/diag/log.h"
#include "core/hooks.h"
#include "core/keys.h"
#include "core/state.h"
#include "platform/stream.h"

namespace tesmar {
namespace {

constexpr size_t kLongestStatement = 78;
constexpr int kLastCaretOffset = 76;
constexpr DWORD kShutdownPauseMs = 2000;

/// "< statement>", with a caret in front of the failing token, and the file with line and token number below it.
std::string Location(const ScriptPosition& position) {
    const bool in_file = position.statement_number >= 0;
    std::string statement(in_file ? position.statement.substr(0, kLongestStatement) : "");
    // Without a file there is nothing to point into, so the bare statement is returned, which is
    // empty outside a file.
    if (position.file.empty()) return statement;

    // For a statement of nothing but spaces the search gives npos; the minimum turns that into the
    // full length, so that substr below yields an empty text.
    const size_t indent = std::min(statement.find_first_not_of(' '), statement.size());
    statement = "< " + statement.substr(indent);
    const int offset = position.token_offset - static_cast<int>(indent);
    if (position.token_offset >= 1 && position.token_offset <= kLastCaretOffset && offset >= 0) {
        // The "< " in front moves the token to offset + 2, so the character before it is at offset
        // + 1. In "  x = foo;" the token foo has offset 6 and the indent is 2, which gives index 5
        // and "< x =^foo;".
        const auto before_token = static_cast<size_t>(offset + 1);
        if (before_token < statement.size()) statement[before_token] = '^';
    }
    const std::string place = in_file ? Str_Format(" %d:%d", position.line, position.token - 1) : "";
    return statement + ">\n" + std::string(position.file) + place + " ";
}

void PauseIfDue(const ScriptPosition& position) {
    const int limit = script_errors.pause_limit;
    // The count already includes the error about to be shown. With a limit of 4 and a base of 1
    // the first wait comes at count 5, when four messages are on the screen, and the next at 9.
    if (limit <= 0 || script_errors.count - script_errors.next_pause_base < limit) return;
    Key_Wait();
    // Inside a file the key is left for the reader, which stops at Esc.
    if (position.statement_number < 0 && Key_Get() == kKeyEscape) ++script_errors.count;
    // Taken after Esc may have raised the count, so that the next wait is still a full limit away.
    script_errors.next_pause_base = script_errors.count;
    Status_Print("\n");
}

}  // namespace

std::string Err_Script(std::string_view title, std::string_view text1, std::string_view text2, std::string_view text3,
                       std::string_view extra) {
    // Dropping works once: the flag is set again here, and the dropped error is not even counted.
    if (!std::exchange(script_errors.display, true)) return {};
    if (Engine_Running()) {
        ++script_errors.count;
        return {};
    }
    const ScriptPosition position =
        core_hooks.script_position ? core_hooks.script_position(script_errors.marked_token) : ScriptPosition{};
    const int statement = position.statement_number;
    // Only the first error of a statement is reported and counted, as later ones tend to follow
    // from it. Outside a file the number is negative, and last_statement is left alone.
    if (statement >= 0 && std::exchange(script_errors.last_statement, statement) == statement) return {};

    const bool in_definition = position.file.empty() && !script_errors.definition_place.empty();
    std::string message = in_definition ? "\nError in " + script_errors.definition_place
                                        : "\n" + Location(position) + " (" + std::string(extra) + "): ";
    for (std::string_view text : {title.empty() ? "Warning" : title, text1, text2, text3}) (message += text) += ' ';
    message += '\n';
    if (in_definition) message += script_errors.definition_line;

    ++script_errors.count;
    Err_LogFile(message);
    if (engine_state.loading) {
        // The wait comes before the new message, so that the earlier ones can be read before it
        // pushes them up.
        PauseIfDue(position);
        // The message quotes source text, which may contain percent signs, so it must not be the
        // format itself.
        Status_Print("%s", message.c_str());
    } else if (title != "[Esc] pressed") {
        MessageBeep(MB_OK);
    }
    return message;
}

void Err_LogFile(std::string_view message) {
    if (!engine_state.errors_to_file) return;
    // The file is opened and closed for each message, so what was written survives a later crash.
    // Binary mode leaves the line breaks as they are.
    const Stream file = Stream_Open("tsmerr.txt", std::exchange(script_errors.file_begun, true) ? "ab+" : "wb");
    if (file) std::fwrite(message.data(), 1, message.size(), file.get());
}

bool Err_Abort(std::string_view text) {
    if (script_errors.count == 0) return false;
    // A string_view need not end with a zero, which "%s" relies on, hence the copy.
    Status_Print("%s", std::string(text).c_str());
    Status_Print("\nEngine shutdown");
    Sleep(kShutdownPauseMs);
    if (core_hooks.free_script_objects) core_hooks.free_script_objects();
    return true;
}

}  // namespace tesmar
