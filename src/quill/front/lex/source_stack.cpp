// Every text counts its own lines, so popping one restores the file and line of the text below.
#include "quill/front/lex/source_stack.h"

#include <algorithm>

namespace tesmar::quill {

std::string_view SourceStack::Rest() {
    while (depth() > 0 && current().offset == current().text.size()) buffers_.pop_back();
    return current().text.substr(current().offset);
}

std::string_view SourceStack::Take(size_t count) {
    ScanBuffer& buffer = current();
    const std::string_view taken = buffer.text.substr(buffer.offset, count);
    buffer.offset += taken.size();
    buffer.position.line += static_cast<int32_t>(std::count(taken.begin(), taken.end(), '\n'));
    return taken;
}

int SourceStack::GetChar() { return Rest().empty() ? kEndOfText : static_cast<unsigned char>(Take(1)[0]); }

void SourceStack::UngetChar() {
    ScanBuffer& buffer = current();
    if (buffer.text[--buffer.offset] == '\n') --buffer.position.line;
}

}  // namespace tesmar::quill
