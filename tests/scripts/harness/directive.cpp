// Finds the directives and the expectations in a script.
#include "directive.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/text.h"

namespace tesmar {
namespace {

// Goes through a script once, line by line, collects what follows "//@" as directives and writes
// line numbers into the calls of the expect functions. A Directive then hands out its arguments
// from the front of rest_, so the order in which a handler reads them matters.
constexpr std::string_view kDirectiveMark = "//@";
constexpr std::string_view kExpectCalls[] = {"expect(", "expect_near(", "expect_true(", "expect_str(", "expect_vec("};

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    return first == text.npos ? "" : text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

/// Neither language has __LINE__, so the number is written into the calls. Tells whether there was one.
bool NumberCalls(std::string& line, std::string_view call, int number) {
    bool found = false;
    // Calls behind "//" are left alone. Its position is looked up anew each time because an
    // insertion moves it.
    for (size_t at = 0; (at = line.find(call, at)) < line.find("//"); at += call.size()) {
        if (at > 0 && (Char_IsLetter(line[at - 1]) || line[at - 1] == '_')) continue;
        line.insert(at + call.size(), std::to_string(number) + ", ");
        found = true;
    }
    return found;
}

}  // namespace

void Place::Fail(const std::string& reason) const { ADD_FAILURE_AT(file.c_str(), line) << reason; }

Directive::Directive(std::string_view text, Place place) : rest_(Trim(text)), place_(std::move(place)) {
    // Word reads rest_, which is constructed after keyword_, so this cannot move into the
    // initialiser list.
    keyword_ = Word();
}

std::string Directive::Word() {
    std::string word = rest_.substr(0, rest_.find(' '));
    rest_ = std::string(Trim(std::string_view(rest_).substr(word.size())));
    return word;
}

// A copy looks ahead, so a word that differs stays in place; the second Word takes a match.
bool Directive::Accept(std::string_view word) { return Directive(*this).Word() == word && !Word().empty(); }

int Directive::Number(std::optional<int> fallback) {
    if (rest_.empty() && fallback) return *fallback;
    const std::string word = Word();
    char* end;
    // Base 0 reads 0x10 as 16 and 010 as 8. After a failure, the part that could be read is still
    // returned.
    const long number = std::strtol(word.c_str(), &end, 0);
    if (word.empty() || *end) Fail("'" + word + "' is not a number");
    return number;
}

std::string Directive::Text() {
    const std::string text = std::exchange(rest_, {});
    if (text.empty()) Fail("a text is missing");
    return text.starts_with('"') ? Str_Unescape(Str_StripQuotes(text)) : text;
}

ScannedScript ScanScript(std::string_view text, const Place& start) {
    ScannedScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (const size_t mark = line.find(kDirectiveMark); mark != line.npos) {
            script.directives.emplace_back(line.substr(mark + kDirectiveMark.size()),
                                           Place{start.file, start.line + number - 1});
        }
        bool expects = false;
        for (std::string_view call : kExpectCalls) expects |= NumberCalls(line, call, number);
        if (expects) script.expectation_lines.push_back(number);
        script.text += line + '\n';
    }
    return script;
}

}  // namespace tesmar
