// What a module says about itself: its globals and structures, so that the engine can find them by name, and the
// engine objects that the program defines.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "quill/back/layout/symbol_map.h"
#include "quill/back/module/xml.h"

namespace tesmar::quill {

/// A global, or a member of a structure.
struct VarInfo_Item {
    std::string name;
    Type type;
    uint32_t offset = 0;  ///< in the data area, or in the structure
    uint32_t size = 0;
    std::string initial = {};
    bool calls = false;  ///< it holds the address of a function, which its type `long` does not tell
};

using VarInfo_Map = std::map<std::string, VarInfo_Item, std::less<>>;

struct StructInfo {
    std::string name;
    VarInfo_Map members;
};

/// One engine object that the program defines.
struct CheckerItem {
    std::string name;  ///< of its pointer variable
    std::string type;
    std::string initial;  ///< the members that the definition sets, as the listing writes them
    Location location;
    std::string mask;  ///< for each byte of the structure, '1' if the definition sets it and '0' if not
    std::string source;
    uint32_t slot = 0;  ///< the pointer's offset in the data area
};

struct ModuleMetadata {
    std::vector<CheckerItem> objects;  ///< in name order
    std::map<uint32_t, StructInfo> structures;
    VarInfo_Map variables;  ///< the named globals, the slots of functions among them
    /// Whether the members that hold a function carry their mark. A module written before there was a mark does not
    /// say which of its `long` members hold one.
    bool marks_calls = true;
    /// Code offsets where a suspended function can go on (MachineCode::resume_points). A module written before there
    /// was this list has none, and cannot tell where its functions may have stopped.
    std::optional<std::vector<uint32_t>> resume_points;

    static ModuleMetadata Describe(const Listing& listing, const CMachineSymbolMap& map);

    /// Adds the elements "DataChecker", "StructInfo" and "VarInfo_Map", and "ResumePoints" if there is a list.
    void WriteXml(XmlWriter& xml) const;
    /// Reads those children of `root`; a missing one is empty.
    static ModuleMetadata ReadXml(XmlElement root);
};

}  // namespace tesmar::quill
