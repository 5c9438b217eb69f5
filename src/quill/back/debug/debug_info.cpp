// The XML form of the debug information: three lists keyed by position, and the source files.
#include "quill/back/debug/debug_info.h"

namespace tesmar::quill {
namespace {

using Lines = std::vector<DebugLine>;

void WriteMarks(XmlWriter& xml, const Lines& lines) {
    for (uint32_t position = 0; position < lines.size(); ++position) {
        const DbgMark& mark = lines[position].mark;
        if (mark.type == MarkType::None) continue;
        xml.AddParent("M", [&] {
            xml.AddElement("type", static_cast<uint32_t>(mark.type));
            xml.AddElement("pos", position);
            xml.AddElement("jmp", mark.target);
        });
    }
}

void WriteSlots(XmlWriter& xml, const Lines& lines) {
    for (uint32_t position = 0; position < lines.size(); ++position) {
        xml.AddParent("M", [&] {
            xml.AddElement("A", position);
            xml.AddElement("B", lines[position].slot);
        });
    }
}

void WriteFiles(XmlWriter& xml, const std::vector<std::string>& files) {
    for (const std::string& path : files) {
        xml.AddParent("FileInfo", [&] {
            xml.AddElement("_strFileName", "");
            xml.AddElement("_strPathName", path);
        });
    }
}

void WriteSources(XmlWriter& xml, const Lines& lines) {
    for (uint32_t position = 0; position < lines.size(); ++position) {
        const SourcePosition source = lines[position].source;
        if (source.file < 0) continue;
        xml.AddParent("FL", [&] {
            xml.AddElement("N", position);
            xml.AddElement("F", static_cast<uint32_t>(source.file));
            xml.AddElement("L", static_cast<uint32_t>(source.line));
        });
    }
}

}  // namespace

void DebugInfo::WriteXml(XmlWriter& xml) const {
    xml.AddParent("DebugInfo", [&] {
        xml.AddParent("DbgMark", [&] { WriteMarks(xml, lines); });
        xml.AddParent("ICodeToMac", [&] { WriteSlots(xml, lines); });
        xml.AddParent("FileManager", [&] {
            xml.AddParent("FileList", [&] { WriteFiles(xml, files); });
            xml.AddParent("ICodeToSrc", [&] { WriteSources(xml, lines); });
        });
        xml.AddParent("Other", [&] { xml.AddElement("m_nMainICodePos", static_cast<uint32_t>(main_position)); });
    });
}

DebugInfo DebugInfo::ReadXml(XmlElement root) {
    const XmlElement element = root.FindChild("DebugInfo");
    const XmlElement file_manager = element.FindChild("FileManager");
    DebugInfo info;

    const std::vector<XmlElement> slots = element.FindChild("ICodeToMac").Children("M");
    info.lines.resize(slots.size());
    DebugLine unknown;
    const auto line = [&](uint32_t position) -> DebugLine& {
        return position < info.lines.size() ? info.lines[position] : unknown;
    };

    for (XmlElement slot : slots) line(slot.ChildNumber("A")).slot = slot.ChildNumber("B");
    for (XmlElement mark : element.FindChild("DbgMark").Children("M")) {
        line(mark.ChildNumber("pos")).mark = {MarkType{mark.ChildNumber("type")}, mark.ChildNumber("jmp")};
    }
    for (XmlElement source : file_manager.FindChild("ICodeToSrc").Children("FL")) {
        line(source.ChildNumber("N")).source = {static_cast<int32_t>(source.ChildNumber("F")),
                                                static_cast<int32_t>(source.ChildNumber("L"))};
    }
    for (XmlElement file : file_manager.FindChild("FileList").Children("FileInfo")) {
        info.files.push_back(file.ChildText("_strPathName"));
    }
    info.main_position = static_cast<int32_t>(element.FindChild("Other").ChildNumber("m_nMainICodePos", UINT32_MAX));
    return info;
}

}  // namespace tesmar::quill
