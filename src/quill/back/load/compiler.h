// The compiler as one object for the program that embeds it: source text to a listing, the listing to an image, and
// a loaded image to a runnable module. It talks back through four hooks.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "quill/back/load/module.h"
#include "quill/back/module/linker.h"
#include "quill/front/host.h"

namespace tesmar::quill {

/// Any of these may be null.
struct CompilerHooks {
    /// Shows an error or a progress dot; returns true to abort.
    bool (*message)(std::string_view text) = nullptr;
    /// Supplies an import that nothing else does.
    void* (*resolve)(const char* name) = nullptr;
    /// Shows the text of a script's `printf`.
    void (*print)(const char* text) = nullptr;
    /// Carries out a pragma that concerns the embedding program.
    void (*pragma)(std::string_view name, std::string_view value) = nullptr;
};

class Compiler final : public FrontEndHost {
public:
    /// Reads `api.def` from the folder of the process's executable.
    explicit Compiler(const CompilerHooks& hooks);
    ~Compiler() override;

    /// Runs the front end on the main source, after the lines of `prelude`. Nothing after an error or an abort.
    std::optional<Listing> CompileSource(std::string_view text, std::string_view prelude = {});
    /// Runs the back end. Nothing after an error or an abort.
    std::optional<Bytes> BuildModule(const Listing& listing, CodeOptions options);

    /// Offers a function to `Bind`. Overload k is the k-th further prototype of its name.
    void RegisterFunction(std::string_view name, void* address, int overload = 0);
    /// Binds each import to a registered function, a run-time function, an `api.def` export or what the hook supplies.
    void Bind(Module& module);
    /// Makes the program's engine objects; false after reporting an error. `placing` is told where each definition
    /// stands, as `Module::RunDataChecker` tells it.
    bool RunDataChecker(Module& module, void (*placing)(const Location* place) = nullptr);

    Registry& registry() { return registry_; }

    bool OutputString(std::string_view text) override;
    std::optional<std::string> LoadSourceFile(const std::string& path) override;
    std::string FullPath(const std::string& path) override;
    std::string GetExeDirectory() override;
    bool Pragma(std::string_view name, std::string_view value) override;
    void ApiDef_AddLine(std::string_view line) override { api_def_.AddLine(line); }
    ObjectKind ObjectType(std::string_view name) override;

private:
    void* ResolveImport(const std::string& name, const std::string& library_export) const;

    CompilerHooks hooks_;
    bool aborted_ = false;  ///< stays set until the next compilation
    ApiDef api_def_;
    Registry registry_;
    std::unordered_map<std::string, void*> functions_;
};

/// The full path of the process's executable.
std::string HostExecutablePath();

/// The bytes of a file on disk; nothing if it cannot be read whole.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace tesmar::quill
