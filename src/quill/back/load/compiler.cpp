// The compiler's entry points, and the little of Windows that the front end needs.
#include "quill/back/load/compiler.h"

#include <windows.h>

#include "quill/back/load/runtime_table.h"
#include "quill/back/module/text_file.h"
#include "quill/front/front_end.h"

namespace tesmar::quill {
namespace {

// Connects the front end, the linker and a loaded module with the embedding program. Source text
// becomes a listing, the listing becomes an image, and binding gives a loaded module its import
// addresses. Messages pass through one output method, whose abort flag is shared by the compile
// and build steps. Without a message hook, text goes to a message box and standard output, and
// cannot cause an abort.
void ShowWithoutHook(const std::string& text) {
    MessageBoxA(nullptr, text.c_str(), "OutputString", MB_OK);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), text.size(), &written, nullptr);
}

}  // namespace

std::string HostExecutablePath() {
    char path[MAX_PATH];
    return {path, GetModuleFileNameA(nullptr, path, sizeof path)};
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    TextFile file;
    const long length = file.Open(path, TextFile::kBinary) ? file.GetLength() : -1;
    if (length < 0) return std::nullopt;
    std::string bytes(length, '\0');
    // A short read counts as failure, so a caller never gets a partly filled buffer.
    if (file.Read(bytes) != bytes.size()) return std::nullopt;
    return bytes;
}

Compiler::Compiler(const CompilerHooks& hooks) : hooks_(hooks) {
    // The print hook is one variable for the whole process, not a part of this object.
    Runtime_SetPrintHook(hooks.print);
    api_def_.Load(GetExeDirectory() + "api.def");
}

Compiler::~Compiler() { Runtime_SetPrintHook(nullptr); }

std::optional<Listing> Compiler::CompileSource(std::string_view text, std::string_view prelude) {
    // Only this step clears the flag. An abort during the front end therefore still stops a
    // following `BuildModule` at its first progress call.
    aborted_ = false;
    return CompileToListing(text, "", *this, {}, prelude);
}

std::optional<Bytes> Compiler::BuildModule(const Listing& listing, CodeOptions options) {
    // The meaning is inverted here: `OutputString` returns true to abort, while `progress` returns
    // true to go on. A callback that the caller put in `options` is replaced.
    options.progress = [this] { return !OutputString("."); };
    std::variant<Bytes, BuildError> built = Linker_BuildImage(listing, api_def_, options);
    if (const auto* error = std::get_if<BuildError>(&built)) {
        // An error without a message ends the build silently.
        if (error->message.empty()) return std::nullopt;
        for (const std::string& text : listing.files.ErrorText(error->position, error->message)) OutputString(text);
        return std::nullopt;
    }
    return std::get<Bytes>(std::move(built));
}

void Compiler::RegisterFunction(std::string_view name, void* address, int overload) {
    // Overload 0 keeps the plain name, and overload 2 of `foo` is stored as `foo@2`. Registering
    // the same key again replaces the address.
    functions_[std::string(name) + (overload ? '@' + std::to_string(overload) : "")] = address;
}

void Compiler::Bind(Module& module) {
    module.Bind([this](const std::string& name, const std::string& library_export) {
        return reinterpret_cast<uintptr_t>(ResolveImport(name, library_export));
    });
}

void* Compiler::ResolveImport(const std::string& name, const std::string& library_export) const {
    // Registered functions come first, so they can replace a run-time function of the same name. A
    // null registration counts as none and the search goes on.
    if (const auto found = functions_.find(name); found != functions_.end() && found->second) return found->second;
    if (void* function = Runtime_FindImport(name, library_export)) return function;
    return hooks_.resolve ? hooks_.resolve(name.c_str()) : reinterpret_cast<void*>(Runtime_FunctionError);
}

bool Compiler::RunDataChecker(Module& module, void (*placing)(const Location* place)) {
    const std::optional<std::string> error = module.RunDataChecker(registry_, placing);
    if (error) OutputString(*error);
    return !error;
}

bool Compiler::OutputString(std::string_view text) {
    if (!hooks_.message) {
        ShowWithoutHook(std::string(text));
    } else if (hooks_.message(text)) {
        // The flag is only ever set here, so a later message for which the hook returns false does
        // not undo an abort.
        aborted_ = true;
    }
    return aborted_;
}

std::optional<std::string> Compiler::LoadSourceFile(const std::string& path) { return ReadWholeFile(path); }

std::string Compiler::FullPath(const std::string& path) {
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    // Windows returns 0 on failure and the needed size when the buffer is too small. In both cases
    // the path is handed back as it came.
    return length == 0 || length >= sizeof full ? path : std::string(full, length);
}

std::string Compiler::GetExeDirectory() {
    const std::string path = HostExecutablePath();
    const size_t cut = path.rfind('\\');
    // Keeps the trailing backslash, so that a file name can be appended directly.
    return cut == std::string::npos || cut == 0 ? "" : path.substr(0, cut + 1);
}

bool Compiler::Pragma(std::string_view name, std::string_view value) {
    if (hooks_.pragma) hooks_.pragma(name, value);
    return hooks_.pragma != nullptr;
}

FrontEndHost::ObjectKind Compiler::ObjectType(std::string_view name) {
    // The qualified name is needed because this method hides the type `ObjectType` inside the
    // class.
    const quill::ObjectType* type = registry_.Find(name);
    return !type ? ObjectKind::kNone : type->parse ? ObjectKind::kText : ObjectKind::kFields;
}

}  // namespace tesmar::quill
