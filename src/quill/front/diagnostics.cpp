// Sends errors to the host, and ends the parse when the host answers with an abort.
#include "quill/front/diagnostics.h"

namespace tesmar::quill {

void Diagnostics::ErrorAt(SourcePosition position, std::string_view message) {
    failed_ = true;
    bool abort = false;
    for (const std::string& text : files_.ErrorText(position, message)) abort |= host_.OutputString(text);
    if (abort) throw Abandoned{};
}

void Diagnostics::Fail(std::string_view message) {
    Error(message);
    throw Abandoned{};
}

void Diagnostics::Print(std::string_view text) {
    if (host_.OutputString(text)) throw Abandoned{};
}

}  // namespace tesmar::quill
