// The metadata's way from the listing into XML and back. Element names are part of the module format, their spelling
// included.
#include "quill/back/module/metadata.h"

#include <algorithm>
#include <charconv>

#include "quill/listing/listing_text.h"

namespace tesmar::quill {
namespace {

uint32_t SizeOf(const Listing& listing, Type type, uint32_t count) {
    return static_cast<uint32_t>(listing.SizeOf(type, count));
}

/// The static structure that a definition's pointer starts out on; null if it has been declared again as something
/// else.
const Symbol* StorageOf(const Listing& listing, const Symbol& pointer) {
    if (!pointer.InData() || !pointer.type.IsPointer() || pointer.initial.empty()) return nullptr;
    const Constant& value = pointer.initial[0].value;
    if (value.form != Constant::Form::Address || !listing[value.symbol].type.IsStruct()) return nullptr;
    return &listing[value.symbol];
}

std::string MaskOf(const Listing& listing, const Symbol& storage) {
    const Structure& structure = listing.structures[storage.type.structure()];
    std::string mask(structure.size, '0');
    for (const Initializer& item : storage.initial) {
        if (const Member* member = structure.Find(item.member)) {
            std::fill_n(mask.begin() + member->offset, SizeOf(listing, member->type, member->count), '1');
        }
    }
    return mask;
}

std::vector<CheckerItem> DescribeObjects(const Listing& listing, const CMachineSymbolMap& map) {
    std::map<std::pair<std::string_view, SymbolId>, const ObjectDefinition*> latest;
    for (const ObjectDefinition& object : listing.objects)
        latest[{listing[object.pointer].name, object.pointer}] = &object;

    std::vector<CheckerItem> items;
    for (const auto& [key, object] : latest) {
        const Symbol& pointer = listing[object->pointer];
        const Symbol* storage = StorageOf(listing, pointer);
        if (!storage) continue;
        items.push_back({pointer.name, object->type, InitialText(listing, *storage), object->location,
                         MaskOf(listing, *storage), object->source, map.Offset(object->pointer)});
    }
    return items;
}

void WriteObject(XmlWriter& xml, const CheckerItem& item) {
    xml.AddElement("strName", item.name);
    xml.AddElement("strType", item.type);
    xml.AddElement("strInitString", item.initial);
    xml.AddElement("strFileInfo", item.location.place);
    xml.AddElement("strErrLine", item.location.line_text);
    xml.AddElement("strMask", item.mask);
    xml.AddElement("strSourceCode", item.source);
    xml.AddElement("dwDataPos", item.slot);
}

CheckerItem ReadObject(XmlElement item) {
    return {item.ChildText("strName"),       item.ChildText("strType"),
            item.ChildText("strInitString"), {item.ChildText("strFileInfo"), item.ChildText("strErrLine")},
            item.ChildText("strMask"),       item.ChildText("strSourceCode"),
            item.ChildNumber("dwDataPos")};
}

void WriteVariable(XmlWriter& xml, const VarInfo_Item& item) {
    xml.AddElement("Name", item.name);
    xml.AddElement("Type", item.type.OuterWord());
    xml.AddElement("PType", item.type.Element().Text());
    xml.AddElement("Pos", item.offset);
    xml.AddElement("Init", item.initial);
    xml.AddElement("Size", item.size);
    // Only the members and globals that hold a function carry the mark, so a module written without it reads as before.
    if (item.calls) xml.AddElement("Call", 1);
}

void WriteVariables(XmlWriter& xml, const VarInfo_Map& variables) {
    xml.AddParent("VarInfo_Map", [&] {
        for (const auto& entry : variables) xml.AddParent("VarInfo_Item", [&] { WriteVariable(xml, entry.second); });
    });
}

VarInfo_Map ReadVariables(XmlElement parent) {
    VarInfo_Map variables;
    for (XmlElement item : parent.FindChild("VarInfo_Map").Children("VarInfo_Item")) {
        const std::string name = item.ChildText("Name");
        const std::string element = item.ChildText("PType");
        const std::string type = item.ChildText("Type") + (element.empty() ? "" : '(' + element + ')');
        variables.insert_or_assign(
            variables.end(), name,
            VarInfo_Item{name, Type::Parse(type).value_or(Type()), item.ChildNumber("Pos"), item.ChildNumber("Size"),
                         item.ChildText("Init"), item.ChildNumber("Call") != 0});
    }
    return variables;
}

/// One "P" for each structure, with its type text as "F" and whatever `fill` adds.
template <typename Fill>
void WritePairs(XmlWriter& xml, const std::map<uint32_t, StructInfo>& structures, Fill fill) {
    for (const auto& entry : structures) {
        xml.AddParent("P", [&] {
            xml.AddElement("F", Type::Struct(entry.first).Text());
            fill(entry.second);
        });
    }
}

uint32_t StructureOfPair(XmlElement pair) { return Type::Parse(pair.ChildText("F")).value_or(Type()).structure(); }

// A long program has a resume point for every few instructions, so they share one element, as words apart.
std::string ResumePointsText(const std::vector<uint32_t>& points) {
    std::string text;
    for (uint32_t point : points) text += (text.empty() ? "" : " ") + HexWord(point);
    return text;
}

std::vector<uint32_t> ReadResumePoints(std::string_view text) {
    std::vector<uint32_t> points;
    for (const char* next = text.data(); next < text.data() + text.size(); ++next) {
        uint32_t point;
        const auto [end, error] = std::from_chars(next, text.data() + text.size(), point, 16);
        if (error != std::errc()) break;
        points.push_back(point);
        next = end;
    }
    std::ranges::sort(points);
    return points;
}

}  // namespace

ModuleMetadata ModuleMetadata::Describe(const Listing& listing, const CMachineSymbolMap& map) {
    ModuleMetadata metadata;
    metadata.objects = DescribeObjects(listing, map);

    for (uint32_t number = 0; number < listing.structures.size(); ++number) {
        StructInfo& info = metadata.structures[number];
        info.name = listing.structures[number].name;
        for (const Member& member : listing.structures[number].members) {
            info.members[member.name] = {member.name,
                                         member.type,
                                         member.offset,
                                         SizeOf(listing, member.type, member.count),
                                         {},
                                         member.signature.has_value()};
        }
    }
    for (const std::vector<SymbolId>* group : {&map.functions(), &map.globals()}) {
        for (SymbolId id : *group) {
            const Symbol& symbol = listing[id];
            if (symbol.name.empty() || symbol.name[0] == '@') continue;
            metadata.variables[symbol.name] = {symbol.name,
                                               symbol.type,
                                               map.Offset(id),
                                               SizeOf(listing, symbol.type, symbol.count),
                                               InitialText(listing, symbol),
                                               symbol.signature.has_value()};
        }
    }
    return metadata;
}

void ModuleMetadata::WriteXml(XmlWriter& xml) const {
    xml.AddParent("DataChecker", [&] {
        for (const CheckerItem& item : objects) xml.AddParent("CheckerItem", [&] { WriteObject(xml, item); });
    });
    xml.AddParent("StructInfo", [&] {
        xml.AddParent("StrcutNameMap", [&] {
            WritePairs(xml, structures, [&](const StructInfo& info) { xml.AddElement("S", info.name); });
        });
        xml.AddParent("Structs", [&] {
            WritePairs(xml, structures, [&](const StructInfo& info) { WriteVariables(xml, info.members); });
        });
        xml.AddElement("CallMarks", marks_calls ? 1u : 0u);
    });
    WriteVariables(xml, variables);
    if (resume_points) xml.AddElement("ResumePoints", ResumePointsText(*resume_points));
}

ModuleMetadata ModuleMetadata::ReadXml(XmlElement root) {
    ModuleMetadata metadata;
    for (XmlElement item : root.FindChild("DataChecker").Children("CheckerItem")) {
        metadata.objects.push_back(ReadObject(item));
    }
    const XmlElement info = root.FindChild("StructInfo");
    for (XmlElement pair : info.FindChild("StrcutNameMap").Children("P")) {
        metadata.structures[StructureOfPair(pair)].name = pair.ChildText("S");
    }
    for (XmlElement pair : info.FindChild("Structs").Children("P")) {
        metadata.structures[StructureOfPair(pair)].members = ReadVariables(pair);
    }
    metadata.marks_calls = info.ChildNumber("CallMarks") != 0;
    metadata.variables = ReadVariables(root);
    if (root.FindChild("ResumePoints")) metadata.resume_points = ReadResumePoints(root.ChildText("ResumePoints"));
    return metadata;
}

}  // namespace tesmar::quill
