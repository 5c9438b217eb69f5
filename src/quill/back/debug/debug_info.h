// What the debugger knows of a program. Every line of the listing (a "position") begins with a slot of no-operations
// that can be patched into a call of the debugger; this record says where the slots are, which source line each
// belongs to, and where control can go from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quill/back/module/xml.h"
#include "quill/listing/instruction.h"

namespace tesmar::quill {

constexpr uint32_t kDebugSlotSize = 6;
constexpr uint8_t kNop = 0x90;

enum class MarkType : uint32_t { None, Jump, ConditionalJump, Call, Return };

/// How control leaves a position.
struct DbgMark {
    MarkType type = MarkType::None;
    uint32_t target = 0;  ///< a position; for `Return` the first of the function that ends here

    friend bool operator==(const DbgMark&, const DbgMark&) = default;
};

struct DebugLine {
    uint32_t slot = 0;  ///< from the start of the code
    SourcePosition source;
    DbgMark mark;

    friend bool operator==(const DebugLine&, const DebugLine&) = default;
};

struct DebugInfo {
    std::vector<DebugLine> lines;    ///< by position, and so in the order of their slots
    std::vector<std::string> files;  ///< paths by file index; the main source has an empty one
    int32_t main_position = -1;

    /// Adds the "DebugInfo" element.
    void WriteXml(XmlWriter& xml) const;
    /// Reads the "DebugInfo" child of `root`; without one the record is empty.
    static DebugInfo ReadXml(XmlElement root);
};

}  // namespace tesmar::quill
