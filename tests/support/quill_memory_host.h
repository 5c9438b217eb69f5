// A host for the Quill front end whose files live in a map and which remembers what it is told.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "quill/front/host.h"

namespace tesmar::quill {

struct MemoryHost : FrontEndHost {
    std::map<std::string, std::string> files;
    bool abort_on_message = false;
    bool has_pragma_hook = true;

    std::string output;
    std::vector<std::string> pragmas;  ///< "name=value"
    std::vector<std::string> api_lines;

    bool OutputString(std::string_view text) override {
        output += text;
        return abort_on_message && text != ".";
    }

    std::optional<std::string> LoadSourceFile(const std::string& path) override {
        const auto file = files.find(path);
        return file == files.end() ? std::nullopt : std::optional(file->second);
    }

    /// The files of the map have no current folder to be relative to.
    std::string FullPath(const std::string& path) override { return path; }

    std::string GetExeDirectory() override { return "c:\\game\\"; }

    bool Pragma(std::string_view name, std::string_view value) override {
        if (has_pragma_hook) pragmas.push_back(std::string(name) + "=" + std::string(value));
        return has_pragma_hook;
    }

    void ApiDef_AddLine(std::string_view line) override { api_lines.emplace_back(line); }

    ObjectKind ObjectType(std::string_view name) override {
        if (name == "STRING" || name == "PANEL") return ObjectKind::kText;
        return name == "ENTITY" ? ObjectKind::kFields : ObjectKind::kNone;
    }
};

}  // namespace tesmar::quill
