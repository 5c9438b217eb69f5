// Which library export stands behind a prototype: lines of the form "name;library!export", from the file `api.def`
// and from PRAGMA_API.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tesmar::quill {

class ApiDef {
public:
    /// Adds the lines of a file; a missing one has none.
    void Load(const std::string& path);
    /// Enters or replaces a name. A line without ";" is ignored.
    void AddLine(std::string_view line);
    /// What follows the name's ";"; empty for an unknown name.
    std::string Lookup(std::string_view name) const;

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace tesmar::quill
