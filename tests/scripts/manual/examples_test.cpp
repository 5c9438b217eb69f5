// The manual's examples are games: every ```wdl and ```c block of docs/manual/ runs through the engine, and must run
// without an error until the window closes (at frame 40, unless a check closes it later) or the game ends itself. A
// comment line <!-- checks: D; D --> just above a block adds directives (the log shows this, a file holds that);
// <!-- fragment --> marks a block that is not a whole script, and <!-- plugin NAME --> one that the build compiles into
// a plugin, for a check "plugin NAME" to give to a script; <!-- host NAME --> one that becomes a host program, which a
// check "host NAME" runs in place of the test's own. A check "sample yard/crate.mdl" puts a file that ships with the
// samples beside the script, as a reader who copies it would. The check "session" runs a block as a server and as a
// client of it, and a check that begins with "server " or "client " is for that end alone. Links between the chapters
// must lead to a chapter, or to the reference that the build writes beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "../harness/script_test.h"
#include "../net/relay.h"

namespace tesmar {
namespace {

namespace fs = std::filesystem;

fs::path ManualFolder() { return ScriptsFolder() / "../../docs/manual"; }

struct Example {
    std::string chapter;
    int line = 0;
    std::string language;  // "wdl" or "c"
    std::string script;
    std::vector<std::string> checks;

    std::string Name() const {
        std::string name = fs::path(chapter).stem().string() + "_line" + std::to_string(line);
        std::ranges::replace(name, '-', '_');
        return name;
    }
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> Checks(const std::string& comment) {
    static const std::regex kChecks(R"(^<!-- checks: (.*) -->$)");
    std::smatch match;
    std::vector<std::string> checks;
    if (!std::regex_match(comment, match, kChecks)) return checks;
    std::istringstream stream(match[1].str());
    for (std::string check; std::getline(stream, check, ';');) {
        check.erase(0, check.find_first_not_of(' '));
        check.erase(check.find_last_not_of(' ') + 1);
        if (!check.empty()) checks.push_back(check);
    }
    return checks;
}

std::vector<fs::path> Chapters() {
    std::vector<fs::path> chapters;
    for (const auto& entry : fs::directory_iterator(ManualFolder())) {
        if (entry.path().extension() == ".md") chapters.push_back(entry.path());
    }
    std::ranges::sort(chapters);
    return chapters;
}

std::vector<Example> ExamplesOf(const fs::path& chapter) {
    std::vector<Example> examples;
    const std::vector<std::string> lines = Lines(ReadWholeFile(chapter).value_or(""));
    for (size_t at = 0; at < lines.size(); ++at) {
        if (!lines[at].starts_with("```")) continue;
        const std::string language = lines[at].substr(3);
        const size_t start = at;
        std::string script;
        while (++at < lines.size() && !lines[at].starts_with("```")) script += lines[at] + '\n';
        if (language != "wdl" && language != "c") continue;
        const std::string above = start > 0 ? lines[start - 1] : "";
        if (above == "<!-- fragment -->" || above.starts_with("<!-- plugin ") || above.starts_with("<!-- host ")) {
            continue;
        }
        examples.push_back({chapter.filename().string(), static_cast<int>(start + 1), language, script, Checks(above)});
    }
    return examples;
}

std::vector<Example> AllExamples() {
    std::vector<Example> examples;
    for (const fs::path& chapter : Chapters()) std::ranges::move(ExamplesOf(chapter), std::back_inserter(examples));
    return examples;
}

class ManualExample : public testing::TestWithParam<Example> {};

/// Gives an example's checks to `test`; those that begin with "server " or "client " only to that role of a session.
void Apply(const Example& example, ScriptTest& test, std::string_view role) {
    for (std::string check : example.checks) {
        if (check == "session") continue;
        if (check.starts_with("server ") || check.starts_with("client ")) {
            if (role.empty() || !check.starts_with(role)) continue;
            check.erase(0, role.size() + 1);
        }
        if (check.starts_with("host ")) {
            const std::string program = check.substr(5) + ".exe";
            const auto host = ReadWholeFile(StageFolder() / "hosts" / program);
            ASSERT_TRUE(host) << "the build made no host " << program;
            test.folder.Write(program, *host);
            test.With("program " + program);
        } else if (check.starts_with("sample ")) {
            const fs::path file = check.substr(7);
            const auto bytes = ReadWholeFile(StageFolder() / "samples" / file);
            ASSERT_TRUE(bytes) << "no sample ships " << file;
            test.folder.Write(file.filename().string(), *bytes);
        } else {
            test.With(check);
        }
    }
}

/// A session example is one game that both ends run: a server, and a client named Red in another folder, which joins
/// once the server is up. Each ends itself. The files' names differ, so the session is named, as a game's would be.
void RunSession(const Example& example) {
    const std::string main = example.language == "wdl" ? "main.wdl" : "main.c";
    ScriptTest server("server_" + main, example.script), client("client_" + main, example.script);
    const std::string port = " -PORT " + std::to_string(FreeUdpPort());
    Apply(example, server, "server");
    Apply(example, client, "client");
    server.With("options -SV -SN game" + port).Start();
    ASSERT_TRUE(server.WaitForLog("initialized"));
    client.With("options -CL -IP 127.0.0.1 -SN game -PL Red" + port).Run();
    server.Finish();
}

TEST_P(ManualExample, RunsWithoutAnError) {
    const Example& example = GetParam();
    SCOPED_TRACE("docs/manual/" + example.chapter + ":" + std::to_string(example.line));
    if (std::ranges::find(example.checks, "session") != example.checks.end()) return RunSession(example);
    ScriptTest test(example.language == "wdl" ? "main.wdl" : "main.c", example.script);
    const bool closes = std::ranges::any_of(
        example.checks, [](const std::string& check) { return check.starts_with("at ") && check.ends_with(" close"); });
    if (!closes) test.With("at 40 close");
    Apply(example, test, "");
    test.Run();
}

INSTANTIATE_TEST_SUITE_P(Manual, ManualExample, testing::ValuesIn(AllExamples()),
                         [](const testing::TestParamInfo<Example>& info) { return info.param.Name(); });

TEST(Manual, HasExamplesInBothLanguages) {
    const std::vector<Example> examples = AllExamples();
    EXPECT_TRUE(std::ranges::any_of(examples, [](const Example& example) { return example.language == "wdl"; }));
    EXPECT_TRUE(std::ranges::any_of(examples, [](const Example& example) { return example.language == "c"; }));
}

// The anchors that a Markdown viewer gives the headings of a text: lower case, blanks as '-', other punctuation gone,
// and a number behind a title that comes again.
std::set<std::string> Anchors(const std::string& text) {
    std::set<std::string> anchors;
    std::map<std::string, int> seen;
    for (const std::string& line : Lines(text)) {
        if (!line.starts_with('#')) continue;
        std::string anchor;
        for (char c : line.substr(line.find_first_not_of('#'))) {
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')
                anchor += static_cast<char>(std::tolower(c));
            if (c == ' ') anchor += '-';
        }
        anchor.erase(0, anchor.find_first_not_of('-'));
        const int count = seen[anchor]++;
        anchors.insert(count ? anchor + "-" + std::to_string(count) : anchor);
    }
    return anchors;
}

// Links between chapters lead to a chapter, and into the reference only to a heading that it has. The build puts the
// reference beside the chapters, so it is read from what ships.
TEST(Manual, LinksLeadToChaptersAndHeadings) {
    static const std::regex kLink(R"(\]\(([^)#:]*)(#[^)]*)?\))");
    const std::string reference = ReadWholeFile(StageFolder() / "manual/reference.md").value_or("");
    ASSERT_FALSE(reference.empty()) << "the build wrote no manual/reference.md";
    const std::set<std::string> headings = Anchors(reference);
    auto check = [&](const std::string& from, const std::string& text) {
        for (std::sregex_iterator link(text.begin(), text.end(), kLink), end; link != end; ++link) {
            const std::string target = (*link)[1].str(), anchor = (*link)[2].str();
            if (target.empty() || target == "reference.md") {
                if (target.empty() && from != "reference.md") continue;
                EXPECT_TRUE(anchor.empty() || headings.contains(anchor.substr(1))) << from << " links to " << anchor;
            } else {
                EXPECT_TRUE(fs::exists(ManualFolder() / target)) << from << " links to " << target;
            }
        }
    };
    for (const fs::path& chapter : Chapters()) check(chapter.filename().string(), ReadWholeFile(chapter).value_or(""));
    check("reference.md", reference);
}

}  // namespace
}  // namespace tesmar
