// Compile errors. Each is shown the moment it is found, and any one of them fails the compilation.
#pragma once

#include <string_view>

#include "quill/front/host.h"
#include "quill/front/lex/source_stack.h"
#include "quill/listing/file_manager.h"

namespace tesmar::quill {

/// Thrown to end the parse once the reason has been shown. It never leaves `CompileToListing`.
struct Abandoned {};

class Diagnostics {
public:
    Diagnostics(FrontEndHost& host, const FileManager& files, const SourceStack& source)
        : host_(host), files_(files), source_(source) {}

    /// Reports an error at the current line. The parse goes on, unless the host asks to abort.
    void Error(std::string_view message) { ErrorAt(position(), message); }
    /// Reports an error at another line.
    void ErrorAt(SourcePosition position, std::string_view message);
    /// Reports an error after which the parse cannot go on.
    [[noreturn]] void Fail(std::string_view message);
    /// Shows a text that is no error.
    void Print(std::string_view text);

    bool failed() const { return failed_; }
    /// The line that the scanner has reached.
    SourcePosition position() const { return source_.position(); }

private:
    FrontEndHost& host_;
    const FileManager& files_;
    const SourceStack& source_;
    bool failed_ = false;
};

}  // namespace tesmar::quill
