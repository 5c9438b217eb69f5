// The statement reader, and the parameter functions of params.h on top of it.
#include "script/text/reader.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "base/text.h"
#include "core/diag/script_errors.h"
#include "core/objects/strings.h"
#include "script/text/defines.h"

namespace tesmar {
namespace {

// Reads a text statement by statement and hands the tokens of the current one to keyword handlers.
// A WdlReader makes itself current when constructed and puts the outer one back when destroyed, so
// nested readers must end in reverse order. ReadStatement has to come first: it fills the
// statement and takes the keyword, after which the Wdl_ functions pull parameters from the
// innermost reader, mostly replacing defines on the way. What goes through Wdl_Reader needs a live
// reader, whereas Wdl_IsReading and Wdl_ErrorPosition also work without one.
WdlReader* current_reader = nullptr;

// Counts across all parses, since the error display tells statements apart by their number.
int statements_read = 0;

int NextStatementNumber() { return statements_read = (statements_read + 1) & INT32_MAX; }

void ReportSpelling(const Statement& statement) {
    if (statement.error == TokenError::kTooManyTokens) Err_Script(kTooManyParameters);
    if (statement.error == TokenError::kMissingQuote) Err_Script("String -", "missing \" ");
    if (statement.error == TokenError::kStringTooLong) Err_Script(kStringLength, statement.text.substr(0, 80));
}

std::optional<WdlParam> Required(std::optional<WdlParam> param) {
    if (!param) Err_Script(kBadParameter);
    return param;
}

// Null means that the error has been reported already, so callers just pass the failure on.
// Defines are replaced before the check, so a word defined as a number is accepted.
const char* GetNumberText(bool integer_only) {
    const auto param = Wdl_GetParam();
    if (!param) return nullptr;
    if (Str_IsNumber(param->text, integer_only)) return param->text;
    Err_Script("Number syntax", param->text);
    return nullptr;
}

}  // namespace

WdlReader::WdlReader(std::string_view text, const char* file) : outer_(current_reader), tokenizer_(text), file_(file) {
    current_reader = this;
}

WdlReader::~WdlReader() { current_reader = outer_; }

void WdlReader::ReadStatement(bool labels) {
    statement_number_ = NextStatementNumber();
    script_errors.marked_token = 0;
    // Reset before the spelling is reported, so that ErrorPosition(0) names the first token of the
    // new statement and not a place left over from the last one.
    next_token_ = 0;
    tokenizer_.Read(statement_, labels);
    ReportSpelling(statement_);
    // The keyword is taken like a parameter, which leaves next_token_ behind it for the handler.
    // Keeping it as a string of its own protects it from later changes to the defines.
    const auto keyword = Take();
    has_keyword_ = keyword.has_value();
    keyword_ = keyword ? Def_Substitute(*keyword).text : "";
}

// Gives the number of tokens when only punctuation is left. In `size(10 20);` the search after the
// keyword starts at 1, passes over "(" and stops at 2; after the 20 it starts at 4, passes over
// ")" and gives 5, the end.
size_t WdlReader::FindParam() const {
    size_t index = next_token_;
    while (index < statement_.tokens.size() && statement_.tokens[index].kind == TokenKind::kPunctuation) ++index;
    return index;
}

std::optional<WdlParam> WdlReader::Peek() const {
    const size_t index = FindParam();
    if (index == statement_.tokens.size()) return std::nullopt;
    return WdlParam{statement_.tokens[index].text.c_str(), statement_.tokens[index].kind};
}

std::optional<WdlParam> WdlReader::Take() {
    const auto param = Peek();
    // At the end this moves behind trailing punctuation and then stays there, so taking again is
    // harmless.
    next_token_ = FindParam() + (param ? 1 : 0);
    return param;
}

ScriptPosition WdlReader::ErrorPosition(int token) const {
    // Token numbers count from 1, so next_token_, the index of the next token, is also the number
    // of the one taken last. The minimum of 1 covers a statement from which nothing has been
    // taken; a number past the last token gives column 0.
    const size_t number = std::max<size_t>(token > 0 ? token : next_token_, 1);
    const uint32_t column = number <= statement_.tokens.size() ? statement_.tokens[number - 1].column : 0;
    return {Str_View(file_), statement_.text,          statement_number_,
            statement_.line, static_cast<int>(number), static_cast<int>(column)};
}

// Takes a fresh statement number, so the error display sees a statement of its own. The tokens are
// not restored.
void WdlReader::Revisit(const SourcePosition& source) {
    statement_number_ = NextStatementNumber();
    file_ = source.file;
    statement_.text = source.statement;
    statement_.line = source.line;
}

WdlReader& Wdl_Reader() { return *current_reader; }

bool Wdl_IsReading() { return current_reader != nullptr; }

ScriptPosition Wdl_ErrorPosition(int token) {
    return current_reader ? current_reader->ErrorPosition(token) : ScriptPosition{};
}

void Wdl_ErrorAt(const SourcePosition& source, std::string_view title, std::string_view text1, std::string_view text2,
                 std::string_view text3) {
    // This empty reader is current only for the report. The outer one, if any, returns at the end
    // of the scope with its position untouched.
    WdlReader reader({}, nullptr);
    reader.Revisit(source);
    Err_Script(title, text1, text2, text3);
}

// The cast to float comes before the conversion to `var`. Wdl_GetNumber leaves it out, so the two
// can differ slightly for the same text.
var Wdl_LiteralValue(const char* text) { return Var_FromFloat(static_cast<float>(std::atof(text))); }

std::optional<uint32_t> Wdl_ElementNumber(std::string_view word, size_t prefix_length, size_t count) {
    uint32_t number = 0;
    const char* end = word.data() + word.size();
    // The digits must reach the end of the word: "skill12" with a prefix of 5 gives 12 and so
    // element 11, while "skill1x" is reported. A bare prefix or a number too large for 32 bits
    // leaves `number` at 0, which the lower bound rejects.
    if (std::from_chars(word.data() + prefix_length, end, number).ptr == end && number >= 1 && number <= count) {
        return number - 1;
    }
    Err_Script(kOutOfRange, word);
    return std::nullopt;
}

const char* Wdl_Keyword() { return Wdl_Reader().Keyword().c_str(); }

bool Wdl_KeywordIs(std::string_view name) { return Str_EqualNoCase(Wdl_Reader().Keyword(), name); }

std::optional<WdlParam> Wdl_PeekParam() {
    const auto param = Wdl_Reader().Peek();
    return param ? std::optional(Def_Substitute(*param)) : std::nullopt;
}

std::optional<WdlParam> Wdl_NextParam() {
    const auto param = Wdl_Reader().Take();
    return param ? std::optional(Def_Substitute(*param)) : std::nullopt;
}

std::optional<WdlParam> Wdl_GetParam() { return Required(Wdl_NextParam()); }

std::optional<WdlParam> Wdl_GetRawParam() { return Required(Wdl_Reader().Take()); }

std::optional<WdlParam> Wdl_GetFlagParam() {
    const auto param = Wdl_GetParam();
    // A joiner is seen only when it stands as a word of its own, since the tokenizer does not
    // split `a+b`.
    const bool is_joiner = param && (Str_View(param->text) == "+" || Str_View(param->text) == "|");
    return is_joiner ? Wdl_GetParam() : param;
}

std::optional<var> Wdl_GetParamNumber() {
    const char* text = GetNumberText(false);
    return text ? std::optional(Wdl_LiteralValue(text)) : std::nullopt;
}

std::optional<int32_t> Wdl_GetParamInteger() {
    const char* text = GetNumberText(true);
    return text ? std::optional(Var_ToInt(Wdl_LiteralValue(text))) : std::nullopt;
}

std::optional<double> Wdl_GetParamDouble() {
    const char* text = GetNumberText(false);
    return text ? std::optional(std::atof(text)) : std::nullopt;
}

std::optional<var> Wdl_GetNumber() {
    const auto number = Wdl_GetParamDouble();
    return number ? std::optional(Var_FromFloat(*number)) : std::nullopt;
}

std::optional<int32_t> Wdl_GetOptionalIndex() {
    const auto next = Wdl_PeekParam();
    // Peeking first leaves anything but an index in place for the next reader. An index that is no
    // number is taken and reported, and also gives nothing.
    return next && next->kind == TokenKind::kIndex ? Wdl_GetParamInteger() : std::nullopt;
}

void Wdl_SkipParams() {
    while (Wdl_Reader().Take()) continue;
}

bool Wdl_KeywordNumber(std::string_view name, var& destination) {
    if (!Wdl_KeywordIs(name)) return false;
    // A missing or malformed number stores 0 and does not keep the old value; the keyword still
    // counts as handled.
    destination = Wdl_GetParamNumber().value_or(0);
    return true;
}

bool Wdl_KeywordIndexedNumber(std::string_view prefix, std::span<var> destination) {
    // The prefix alone claims the keyword, so a bad number behind it still returns true. In that
    // case the parameter is not taken.
    if (!Str_StartsWith(Wdl_Keyword(), prefix)) return false;
    if (const auto element = Wdl_ElementNumber(Wdl_Keyword(), prefix.size(), destination.size())) {
        destination[*element] = Wdl_GetParamNumber().value_or(0);
    }
    return true;
}

STRING* Str_FromToken(const WdlParam& param) {
    // The kind is tested before the text, so a quoted "NULL" makes a string and only the bare word
    // gives null.
    if (param.kind == TokenKind::kString) return Str_New(param.text, kBlankName);
    if (Str_EqualNoCase(param.text, "NULL")) return nullptr;
    return static_cast<STRING*>(Obj_FindByName(param.text, ObjectKind::kString, true));
}

}  // namespace tesmar
