// The little XML that a module describes itself in: elements that hold either a text or other elements. The writer
// appends; the reader parses once into records that point into the text. Attributes, comments, processing
// instructions and a DOCTYPE are passed over.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tesmar::quill {

/// Writes one element a line, with CR LF and without indentation.
class XmlWriter {
public:
    void AddElement(std::string_view name, std::string_view text);
    /// A number is eight hexadecimal digits.
    void AddElement(std::string_view name, uint32_t number);
    /// Adds an element whose children are whatever `fill` adds.
    template <typename Fill>
    void AddParent(std::string_view name, Fill fill) {
        const size_t content = Enter(name);
        fill();
        Leave(name, content);
    }

    const std::string& text() const { return text_; }

private:
    size_t Enter(std::string_view name);
    void Leave(std::string_view name, size_t content);

    std::string text_;
};

class XmlDoc;

/// An element of a document, or a missing one, which has no children and no text.
class XmlElement {
public:
    explicit operator bool() const { return index_ != 0; }

    /// The first child of that name.
    XmlElement FindChild(std::string_view name) const;
    /// All children of that name, in order.
    std::vector<XmlElement> Children(std::string_view name) const;
    /// The decoded text of the first child of that name; empty if that has children of its own.
    std::string ChildText(std::string_view name) const;
    /// The hexadecimal number in the first child of that name, or `otherwise`.
    uint32_t ChildNumber(std::string_view name, uint32_t otherwise = 0) const;

private:
    friend class XmlDoc;
    XmlElement(const XmlDoc& doc, uint32_t index) : doc_(&doc), index_(index) {}
    /// The first element of that name among `index` and its later siblings.
    XmlElement FindFrom(uint32_t index, std::string_view name) const;

    const XmlDoc* doc_;
    uint32_t index_;
};

class XmlDoc {
public:
    /// Parses a text, which must outlive the document's use. False if it is not well-formed; the tree then goes as far
    /// as the text made sense, and `error` names the problem.
    bool Load(std::string_view text);

    XmlElement Root() const { return {*this, elements_[0].first_child}; }
    const std::string& error() const { return error_; }

private:
    friend class XmlElement;
    class Parser;

    /// Index 0 is the document, and as a link means none.
    struct Element {
        std::string_view name;
        std::string_view content;
        uint32_t first_child = 0;
        uint32_t next_sibling = 0;
    };

    std::vector<Element> elements_ = {Element()};
    std::string error_ = "Empty document";
};

/// Eight upper-case hexadecimal digits.
std::string HexWord(uint32_t number);

}  // namespace tesmar::quill
