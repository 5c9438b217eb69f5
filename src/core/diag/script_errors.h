// Errors found while scripts and their resources are read: shown in the start window with file, line and a caret, and
// counted, so that start-up can fail once everything has been reported.
#pragma once

#include <string>
#include <string_view>

namespace tesmar {

struct ScriptErrors {
    int count = 0;
    bool display = true;      ///< Clear it to drop the next error, which sets it again.
    int pause_limit = 4;      ///< Errors shown between two waits for a key; 0 or less never waits. Set by -E.
    int next_pause_base = 1;  ///< The count at the last wait.
    int last_statement = -1;  ///< The statement that reported last.
    int marked_token = 0;     ///< The token to point at in place of the reader's current one, or 0.
    bool file_begun = false;  ///< Whether this run has written to the error file yet.
    /// While a Quill program's objects are made from its definitions: where the definition stands, as " 'MAIN' line
    /// 3: ", and its line as "< SOUND* s = "a.wav"; >\n". An error that no script reader places is written with them,
    /// as the compiler writes its own.
    std::string definition_place;
    std::string definition_line;
};

inline ScriptErrors script_errors;

/// Reports a script error and returns the message, or nothing if it was dropped. The title defaults to "Warning". While
/// the engine runs an error is only counted.
std::string Err_Script(std::string_view title, std::string_view text1 = {}, std::string_view text2 = {},
                       std::string_view text3 = {}, std::string_view extra = {});

/// With -EQ, appends a message to tsmerr.txt; the first one of a run starts the file afresh.
void Err_LogFile(std::string_view message);

/// If script errors were counted: shows `text`, waits two seconds, frees all script objects and returns true.
bool Err_Abort(std::string_view text);

}  // namespace tesmar
