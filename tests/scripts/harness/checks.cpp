// One member of Checker for each checking directive, with its grammar above it.
#include "checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "base/text.h"
#include "picture.h"

namespace tesmar {
namespace {

// Takes the arguments of the directives, compares them with the outcome of a finished run and
// reports a mismatch at the directive's own line. ApplyChecks finds the member for a keyword in
// kHandlers and calls it on one Checker, which remembers the log position, the boxes and log lines
// named so far and the images already decoded. The two closing checks use this memory, so they
// must come after the directives.
constexpr int kDefaultTolerance = 8;

using testing::PrintToString;

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != text.npos; }

// Braces evaluate from left to right, so the numbers are taken as red, green, blue; plain call
// arguments have no such order.
Rgb ReadColor(Directive& directive) { return {directive.Number(), directive.Number(), directive.Number()}; }

class Checker {
public:
    explicit Checker(const Outcome& outcome) : outcome_(outcome) {}

    // log TEXT
    void Log(Directive& directive) {
        const std::string text = directive.Text();
        // The search starts behind the previous match, so log directives must stand in the order
        // of the log.
        const size_t at = outcome_.log.find(text, log_position_);
        if (at == text.npos) {
            return directive.Fail((Contains(outcome_.log, text) ? "too early in the log: " : "not in the log: ") +
                                  text);
        }
        log_position_ = at + text.size();
        // Notes where the matched line starts, for CheckNothingElseWasReported. In "\nA\nError E1"
        // the text "Error" is found at 3 and the newline before it at 2, which gives 3; "\nError"
        // is found at 2, begins with that newline itself and gives 3 as well.
        lines_named_.push_back(outcome_.log.rfind('\n', text.starts_with('\n') ? at : at - 1) + 1);
    }

    // no-log TEXT
    void NoLog(Directive& directive) {
        if (const std::string text = directive.Text(); Contains(outcome_.log, text)) directive.Fail("logged: " + text);
    }

    // box (ok | cancel) TEXT
    void Box(Directive& directive) {
        if (!directive.Accept("ok") && !directive.Accept("cancel")) return directive.Fail("say 'ok' or 'cancel' first");
        if (boxes_named_ == outcome_.boxes.size()) return directive.Fail("this box did not appear");
        // The box counts as named even if its text is wrong, so it is not reported again as
        // unexpected.
        const std::string& box = outcome_.boxes[boxes_named_++];
        if (!Contains(box, directive.Text())) directive.Fail("the box said: " + box);
    }

    // status NUMBER
    void Status(Directive& directive) { expected_status_ = directive.Number(); }

    // file NAME (exists | absent | is TEXT | has TEXT | lacks TEXT)
    void File(Directive& directive) {
        const std::string name = directive.Word();
        const std::optional<std::string> content = outcome_.folder.Read(name);
        const std::string test = directive.Word();
        // Both sides are equal when an existing file should be absent, or when a missing one is
        // given any other test. Past this line, *content is only read for a file that exists.
        if (content.has_value() == (test == "absent"))
            return directive.Fail(name + (content ? " exists" : " is missing"));
        const bool holds = test == "exists" || test == "absent" || (test == "is" && *content == directive.Text()) ||
                           (test == "has" && Contains(*content, directive.Text())) ||
                           (test == "lacks" && !Contains(*content, directive.Text()));
        if (!holds) directive.Fail(name + " holds " + PrintToString(content->substr(0, 1000)));
    }

    // size IMAGE WIDTH HEIGHT
    void Size(Directive& directive) {
        const Picture& picture = ReadImage(directive);
        if (std::pair{directive.Number(), directive.Number()} != std::pair{picture.width, picture.height}) {
            directive.Fail(Str_Format("the size is %d %d", picture.width, picture.height));
        }
    }

    // pixel IMAGE X Y RED GREEN BLUE [TOLERANCE]
    void Pixel(Directive& directive) {
        const Picture& picture = ReadImage(directive);
        const int x = directive.Number();
        const Rgb found = picture.At(x, directive.Number());
        const Rgb expected = ReadColor(directive);
        if (found.DistanceTo(expected) > directive.Number(kDefaultTolerance)) {
            directive.Fail("the pixel is " + PrintToString(found));
        }
    }

    // area IMAGE X Y WIDTH HEIGHT (all | some | none) RED GREEN BLUE [TOLERANCE]
    void Area(Directive& directive) {
        const Picture& picture = ReadImage(directive);
        const auto [x, y, width, height] =
            std::array{directive.Number(), directive.Number(), directive.Number(), directive.Number()};
        // Count treats pixels outside the picture as no match, so without this "none" could hold
        // for a rectangle beyond the edge.
        if (x + width > picture.width || y + height > picture.height) return directive.Fail("outside the image");
        const std::string share = directive.Word();
        const Rgb color = ReadColor(directive);
        const int count = picture.Count(x, y, width, height, color, directive.Number(kDefaultTolerance));
        // With 16 of 16 pixels matching, both "all" and "some" hold; with 5 only "some", with 0
        // only "none". An unknown word never holds.
        const bool holds = share == "all" ? count == width * height : share == (count > 0 ? "some" : "none");
        if (!holds) directive.Fail(Str_Format("%d of %d pixels have that colour", count, width * height));
    }

    void CheckEnding(const Place& script) const {
        if (!outcome_.exit_status) return script.Fail("the time ran out");
        // Without a status directive the run must exit with 0 and log its normal exit; with one,
        // even "status 0", the number alone decides.
        if (*outcome_.exit_status != expected_status_.value_or(0)) {
            script.Fail(Str_Format("the exit status is %#x", *outcome_.exit_status));
        } else if (!expected_status_ && !Contains(outcome_.log, "\nNormal exit at")) {
            script.Fail("the engine did not exit normally");
        }
    }

    void CheckNothingElseWasReported(const Place& script) const {
        if (boxes_named_ < outcome_.boxes.size()) script.Fail("unexpected box: " + outcome_.boxes[boxes_named_]);
        std::istringstream lines(outcome_.log);
        size_t start = 0;
        // getline drops the newline, so 1 is added to keep start comparable with the offsets in
        // lines_named_.
        for (std::string line; std::getline(lines, line); start += line.size() + 1) {
            if (!line.starts_with("Error E") && !line.starts_with("Malfunction W")) continue;
            // For "Error E1: text" the caption is "Error E1:". A box that begins so is already
            // held against the box directives, so the log line needs no directive of its own.
            const std::string caption = line.substr(0, line.find(':') + 1);
            const bool boxed = std::ranges::any_of(outcome_.boxes, [&](auto& box) { return box.starts_with(caption); });
            if (!boxed && !std::ranges::count(lines_named_, start))
                return script.Fail("unexpected in the log: " + line);
        }
    }

private:
    const Picture& ReadImage(Directive& directive) {
        const std::string name = directive.Word();
        // A failed load stays in the map as an empty picture, so an unreadable file is reported
        // once per name.
        auto [picture, is_new] = pictures_.try_emplace(name);
        if (is_new) picture->second = Picture::Load(outcome_.folder.Path(name)).value_or(Picture{});
        if (is_new && picture->second.pixels.empty()) directive.Fail("cannot read the image " + name);
        return picture->second;
    }

    const Outcome& outcome_;
    size_t log_position_ = 0;
    std::vector<size_t> lines_named_;  ///< Where the lines start in which a "log" directive matched.
    size_t boxes_named_ = 0;
    std::optional<uint32_t> expected_status_;
    std::map<std::string, Picture> pictures_;
};

const std::map<std::string, void (Checker::*)(Directive&)> kHandlers = {
    {"log", &Checker::Log},   {"no-log", &Checker::NoLog}, {"box", &Checker::Box},     {"status", &Checker::Status},
    {"file", &Checker::File}, {"size", &Checker::Size},    {"pixel", &Checker::Pixel}, {"area", &Checker::Area},
};

}  // namespace

bool IsCheck(const Directive& directive) { return kHandlers.contains(directive.Keyword()); }

void ApplyChecks(std::vector<Directive> directives, const Outcome& outcome, const Place& script) {
    Checker checker(outcome);
    // at() throws for an unknown keyword, so this must only be given directives for which IsCheck
    // is true.
    for (Directive& directive : directives) (checker.*kHandlers.at(directive.Keyword()))(directive);
    checker.CheckEnding(script);
    checker.CheckNothingElseWasReported(script);
}

}  // namespace tesmar
