// Everything the front end needs from the program that embeds it. The front end opens no file and prints nothing by
// itself, so it runs unchanged inside the engine, in a test and under the fuzzer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tesmar::quill {

/// The embedding program, as the front end sees it. Paths are written with backslashes.
class FrontEndHost {
public:
    virtual ~FrontEndHost() = default;

    /// Shows an error line, a quoted source line or a progress dot. Returns true to abort the compilation.
    virtual bool OutputString(std::string_view text) = 0;

    /// The bytes of a file on disk, or nothing if it is missing or unreadable.
    virtual std::optional<std::string> LoadSourceFile(const std::string& path) = 0;

    /// The absolute path that the system finds `path` by, against the current folder; `path` itself for a host that
    /// has no such folder. It lets the includes tell when two names lead to one file.
    virtual std::string FullPath(const std::string& path) = 0;

    /// The folder of the host program's executable, with its closing backslash; may be empty.
    virtual std::string GetExeDirectory() = 0;

    /// Receives a `PRAGMA_` define or `#pragma` that the compiler does not handle alone. Returns false if the host
    /// has no pragma hook, which makes such a define an ordinary macro.
    virtual bool Pragma(std::string_view name, std::string_view value) = 0;

    /// Receives the "name;library!export" text of a `PRAGMA_API` define or `#pragma API`.
    virtual void ApiDef_AddLine(std::string_view line) = 0;

    /// Whether a structure name is a registered engine object type, and how its definitions are read.
    enum class ObjectKind {
        kNone,    ///< an ordinary structure
        kFields,  ///< an engine object without a parse function: its block holds member settings
        kText,    ///< an engine object with a parse function: its block is captured as text
    };
    virtual ObjectKind ObjectType(std::string_view name) = 0;
};

}  // namespace tesmar::quill
