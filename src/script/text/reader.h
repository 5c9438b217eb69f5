// The reader behind the parameter functions: one text, and the position in its current statement. Readers nest with
// their parses; the innermost is the current one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/hooks.h"
#include "script/text/source_position.h"
#include "script/text/tokenizer.h"

namespace tesmar {

// Titles of script errors that several readers share.
inline constexpr char kSyntaxError[] = "WDL syntax error -";
inline constexpr char kScriptError[] = "Script error";
inline constexpr char kBadParameter[] = "Bad or missing WDL parameter";
inline constexpr char kKeywordUnknown[] = "Keyword unknown";
inline constexpr char kParameterUnknown[] = "Parameter unknown";
inline constexpr char kTooManyParameters[] = "Too many WDL parameters";
inline constexpr char kOutOfRange[] = "Range over/underrun";
inline constexpr char kStringLength[] = "String length";
inline constexpr char kFilenameLength[] = "Filename length";
inline constexpr char kWrongType[] = "Wrong typ";
inline constexpr char kReadOnly[] = "Read only";

/// Script files and the file names in instructions are shorter than this.
inline constexpr size_t kFileNameLimit = 32;

class WdlReader {
public:
    /// Becomes the current reader until it is destroyed. `file` may be null.
    WdlReader(std::string_view text, const char* file);
    ~WdlReader();
    WdlReader(const WdlReader&) = delete;
    WdlReader& operator=(const WdlReader&) = delete;

    /// Reads the next statement and its keyword, and reports what is wrong with its spelling.
    void ReadStatement(bool labels);

    const Statement& Current() const { return statement_; }
    const std::string& Keyword() const { return keyword_; }
    bool HasKeyword() const { return has_keyword_; }

    /// The index of the token that the next parameter read starts from.
    size_t NextToken() const { return next_token_; }

    /// The next parameter as written, if there is one.
    std::optional<WdlParam> Peek() const;
    std::optional<WdlParam> Take();

    SourcePosition Source() const { return {file_, statement_.line, statement_.offset, statement_.text}; }
    ScriptPosition ErrorPosition(int token) const;

    /// Makes errors point at an earlier statement.
    void Revisit(const SourcePosition& source);

private:
    size_t FindParam() const;

    WdlReader* outer_;
    Tokenizer tokenizer_;
    const char* file_;
    Statement statement_;
    int statement_number_ = 0;
    std::string keyword_;
    bool has_keyword_ = false;
    size_t next_token_ = 0;
};

/// The current reader; only to be asked for during a parse.
WdlReader& Wdl_Reader();

/// Whether there is a current reader.
bool Wdl_IsReading();

/// The position for a script error at the token of that number, or for 0 at the one read last.
ScriptPosition Wdl_ErrorPosition(int token);

/// Reports a script error for a statement that was read earlier.
void Wdl_ErrorAt(const SourcePosition& source, std::string_view title, std::string_view text1, std::string_view text2,
                 std::string_view text3 = {});

/// A number as a literal gives it: rounded to single precision, then truncated.
var Wdl_LiteralValue(const char* text);

/// The element, from 0, that a word such as "skill12" names behind its prefix. Reports one outside 1 to `count`.
std::optional<uint32_t> Wdl_ElementNumber(std::string_view word, size_t prefix_length, size_t count);

}  // namespace tesmar
