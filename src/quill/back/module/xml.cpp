// Writing, parsing and decoding of XML.
#include "quill/back/module/xml.h"

#include <algorithm>
#include <charconv>

namespace tesmar::quill {
namespace {

constexpr size_t kNotFound = std::string_view::npos;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kNotInNames = " \t\r\n<>=\\/?!";

/// Markup that holds no elements.
struct Section {
    std::string_view open, close, title;
};
constexpr Section kCdata = {"<![CDATA[", "]]>", "CDATA Section"};
constexpr Section kComment = {"<!--", "-->", "Comment"};
constexpr Section kInstruction = {"<?", "?>", "Processing instruction"};

struct Entity {
    std::string_view text;
    char character;
};
constexpr Entity kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};

void AppendUtf8(std::string& text, uint32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
        return;
    }
    if (code < 0x800) {
        text += static_cast<char>(0xC0 | code >> 6);
    } else {
        text += static_cast<char>(0xE0 | (code >> 12 & 0x0F));
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    }
    text += static_cast<char>(0x80 | (code & 0x3F));
}

/// Appends what the reference at the start of `rest` stands for and returns its length; 0 if it is none.
size_t DecodeReference(std::string_view rest, std::string& text) {
    for (const Entity& entity : kEntities) {
        if (rest.starts_with(entity.text)) {
            text += entity.character;
            return entity.text.size();
        }
    }
    constexpr size_t kLongestReference = 10;
    const size_t end = rest.substr(0, kLongestReference).find(';');
    if (!rest.starts_with("&#") || end == kNotFound) return 0;

    const bool hexadecimal = rest[2] == 'x';
    uint32_t code = 0;
    const auto read = std::from_chars(&rest[hexadecimal ? 3 : 2], &rest[end], code, hexadecimal ? 16 : 10);
    if (read.ptr != &rest[end] || code == 0) return 0;
    AppendUtf8(text, code);
    return end + 1;
}

/// The same for a comment, which stands for nothing, or a CDATA section.
size_t DecodeSection(std::string_view rest, std::string& text) {
    const bool is_cdata = rest.starts_with(kCdata.open);
    if (!is_cdata && !rest.starts_with(kComment.open)) return 0;
    const Section& section = is_cdata ? kCdata : kComment;
    const size_t end = rest.find(section.close, section.open.size());
    if (end == kNotFound) return 0;
    if (is_cdata) text += rest.substr(section.open.size(), end - section.open.size());
    return end + section.close.size();
}

std::string Decode(std::string_view rest) {
    std::string text;
    while (!rest.empty()) {
        size_t length = rest[0] == '&' ? DecodeReference(rest, text) : rest[0] == '<' ? DecodeSection(rest, text) : 0;
        if (length == 0) text += rest[length++];
        rest.remove_prefix(length);
    }
    return text;
}

std::string At(size_t offset) { return " at offset " + std::to_string(offset); }
std::string Quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

}  // namespace

std::string HexWord(uint32_t number) {
    std::string digits(8, '0');
    for (size_t i = digits.size(); i-- > 0; number >>= 4) digits[i] = "0123456789ABCDEF"[number & 15];
    return digits;
}

void XmlWriter::AddElement(std::string_view name, std::string_view text) {
    text_.append("<").append(name).append(">");
    const size_t content = text_.size();
    for (char character : text) {
        switch (character) {
            case '&': text_ += "&amp;"; break;
            case '<': text_ += "&lt;"; break;
            case '>': text_ += "&gt;"; break;
            default: text_ += character;
        }
    }
    Leave(name, content);
}

void XmlWriter::AddElement(std::string_view name, uint32_t number) { AddElement(name, HexWord(number)); }

size_t XmlWriter::Enter(std::string_view name) {
    return text_.append("<").append(name).append(">").append(kLineEnd).size();
}

void XmlWriter::Leave(std::string_view name, size_t content) {
    if (text_.size() == content) {
        text_.resize(text_.rfind('>'));
        text_.append("/>").append(kLineEnd);
    } else {
        text_.append("</").append(name).append(">").append(kLineEnd);
    }
}

class XmlDoc::Parser {
public:
    Parser(XmlDoc& doc, std::string_view text) : doc_(doc), text_(text) {}

    void Run() {
        for (size_t at = text_.find('<'); at != kNotFound; at = text_.find('<', at)) at = ReadMarkup(at);
        if (open_.size() > 1)
            Report("Element " + Quoted(NameOf(open_.back())) + At(open_.back().offset) + " not ended");
    }

private:
    struct OpenElement {
        uint32_t index = 0;
        uint32_t last_child = 0;
        size_t offset = 0;
        size_t content = 0;
    };

    // Each reader takes the offset of a "<" and returns the offset after the markup.
    size_t ReadMarkup(size_t at) {
        const std::string_view rest = text_.substr(at);
        if (rest.starts_with("</")) return ReadEndTag(at);
        if (!rest.starts_with("<!") && !rest.starts_with("<?")) return ReadStartTag(at);

        for (const Section& section : {kCdata, kComment, kInstruction}) {
            if (!rest.starts_with(section.open)) continue;
            const size_t end = text_.find(section.close, at + section.open.size());
            return end == kNotFound ? Unterminated(section.title, at) : end + section.close.size();
        }
        if (rest.starts_with("<!DOCTYPE")) {
            const size_t end = FindTagEnd(at, true);
            return end == kNotFound ? Unterminated("Doctype", at) : end + 1;
        }
        return Incorrect(rest.starts_with("<!-") ? "comment tag" : "! tag", at);
    }

    size_t ReadStartTag(size_t at) {
        const std::string_view name = NameAt(at + 1);
        if (name.empty()) return Incorrect("tag name character", at);
        const size_t end = FindTagEnd(at + 1 + name.size(), false);
        if (end == kNotFound) return Unterminated("Element tag", at);

        const auto index = static_cast<uint32_t>(doc_.elements_.size());
        doc_.elements_.push_back({name, {}});
        OpenElement& parent = open_.back();
        (parent.last_child ? doc_.elements_[parent.last_child].next_sibling
                           : doc_.elements_[parent.index].first_child) = index;
        parent.last_child = index;
        if (text_[end - 1] != '/') open_.push_back({index, 0, at, end + 1});
        return end + 1;
    }

    size_t ReadEndTag(size_t at) {
        const std::string_view name = NameAt(at + 2);
        const size_t end = text_.find('>', at);
        if (end == kNotFound) return Unterminated("Element end tag", at);

        const auto document = open_.rend() - 1;
        const auto match = std::find_if(open_.rbegin(), document, [&](auto& open) { return NameOf(open) == name; });
        if (match == document) {
            Report("No start tag for end tag " + Quoted(name) + At(at));
            return end + 1;
        }
        if (match != open_.rbegin()) {
            Report("End tag " + Quoted(name) + At(at) + " does not match start tag " + Quoted(NameOf(open_.back())) +
                   At(open_.back().offset));
        }
        doc_.elements_[match->index].content = text_.substr(match->content, at - match->content);
        open_.erase(match.base() - 1, open_.end());
        return end + 1;
    }

    /// The next ">" outside quotes and, if asked, outside square brackets.
    size_t FindTagEnd(size_t at, bool has_brackets) const {
        for (; at < text_.size() && text_[at] != '>'; ++at) {
            const char opener = text_[at];
            if (opener == '"' || opener == '\'') at = text_.find(opener, at + 1);
            if (opener == '[' && has_brackets) at = text_.find(']', at + 1);
            if (at == kNotFound) break;
        }
        return at < text_.size() ? at : kNotFound;
    }

    std::string_view NameAt(size_t at) const {
        size_t end = at;
        while (end < text_.size() && (text_[end] > '\\' || kNotInNames.find(text_[end]) == kNotFound)) ++end;
        return text_.substr(at, end - at);
    }

    std::string_view NameOf(const OpenElement& open) const { return doc_.elements_[open.index].name; }

    size_t Incorrect(std::string_view what, size_t at) {
        Report("Incorrect " + std::string(what) + At(at));
        return at + 1;
    }

    size_t Unterminated(std::string_view what, size_t at) {
        Report(std::string(what) + At(at) + " unterminated");
        return text_.size();
    }

    void Report(std::string problem) {
        if (doc_.error_.empty()) doc_.error_ = std::move(problem);
    }

    XmlDoc& doc_;
    std::string_view text_;
    std::vector<OpenElement> open_ = {OpenElement()};
};

bool XmlDoc::Load(std::string_view text) {
    elements_.assign(1, Element());
    error_.clear();
    Parser(*this, text).Run();

    const uint32_t root = elements_[0].first_child;
    if (root == 0) error_ = text.empty() ? "Empty document" : "No root element";
    if (root != 0 && elements_[root].next_sibling != 0) error_ = "Root element has sibling";
    return error_.empty();
}

XmlElement XmlElement::FindFrom(uint32_t index, std::string_view name) const {
    while (index != 0 && doc_->elements_[index].name != name) index = doc_->elements_[index].next_sibling;
    return {*doc_, index};
}

XmlElement XmlElement::FindChild(std::string_view name) const {
    return FindFrom(index_ ? doc_->elements_[index_].first_child : 0, name);
}

std::vector<XmlElement> XmlElement::Children(std::string_view name) const {
    std::vector<XmlElement> children;
    for (XmlElement child = FindChild(name); child;
         child = FindFrom(doc_->elements_[child.index_].next_sibling, name)) {
        children.push_back(child);
    }
    return children;
}

std::string XmlElement::ChildText(std::string_view name) const {
    const XmlDoc::Element& child = doc_->elements_[FindChild(name).index_];
    return child.first_child ? std::string() : Decode(child.content);
}

uint32_t XmlElement::ChildNumber(std::string_view name, uint32_t otherwise) const {
    const std::string text = ChildText(name);
    std::from_chars(text.data(), text.data() + text.size(), otherwise, 16);
    return otherwise;
}

}  // namespace tesmar::quill
