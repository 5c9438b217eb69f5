// The texts being read. The main source lies at the bottom; an include or a macro expansion interrupts the text on top
// and is popped when it has been read to its end.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "quill/listing/instruction.h"

namespace tesmar::quill {

/// What reading a character gives when there is none left. Characters themselves are 0 to 255.
constexpr int kEndOfText = -1;

/// One text on the stack.
struct ScanBuffer {
    std::string_view text;
    SourcePosition position;
    size_t offset = 0;
    /// No string or character constant that opens before these offsets is ever closed. Remembering that keeps a text
    /// full of stray quotes from being searched once for each of them.
    size_t unclosed_strings_end = 0;
    size_t unclosed_characters_end = 0;
};

class SourceStack {
public:
    /// Stores a text until the compilation ends. Tokens and names are views of such texts.
    std::string_view KeepText(std::string text) { return kept_.emplace_back(std::move(text)); }

    /// Goes on reading in a kept text, which messages place at `position`.
    void PushText(std::string_view text, SourcePosition position) { buffers_.push_back({text, position}); }

    /// The unread part of the topmost text that has one; finished texts are popped. Empty at the end of all input.
    std::string_view Rest();
    /// Consumes and returns the first `count` characters of `Rest`.
    std::string_view Take(size_t count);

    /// Consumes one character, of whichever text has the next.
    int GetChar();
    /// Gives back the character that `GetChar` has just returned.
    void UngetChar();

    ScanBuffer& current() { return buffers_.back(); }
    SourcePosition position() const { return buffers_.back().position; }
    /// The number of texts that wait below the current one.
    size_t depth() const { return buffers_.size() - 1; }

private:
    std::deque<std::string> kept_;
    std::vector<ScanBuffer> buffers_;
};

}  // namespace tesmar::quill
