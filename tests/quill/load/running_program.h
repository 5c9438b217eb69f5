// A program compiled and loaded into the test's own process, without the engine.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "quill/back/load/compiler.h"

namespace tesmar::quill {

struct RunningProgram {
    static inline std::string output;  ///< errors and `printf`

    /// Compiles, loads and binds; false if any of that fails.
    bool Load(std::string_view source, const CodeOptions& options = {}) {
        output.clear();
        const std::optional<Listing> listing = compiler.CompileSource(source);
        const std::optional<Bytes> image = listing ? compiler.BuildModule(*listing, options) : std::nullopt;
        module = image ? Module::Load(*image) : nullptr;
        if (module) compiler.Bind(*module);
        return module != nullptr;
    }

    template <typename Function>
    Function* Find(std::string_view name) {
        return reinterpret_cast<Function*>(module->FindFunctionByName(name)->start);
    }

    template <typename T>
    T Read(std::string_view path) {
        T value;
        std::memcpy(&value, module->SymbolAddress(path).value().address, sizeof value);
        return value;
    }

    Compiler compiler{{.message = [](std::string_view text) { return text != "." && (output += text, false); },
                       .print = [](const char* text) { output += text; }}};
    std::unique_ptr<Module> module;
};

}  // namespace tesmar::quill
