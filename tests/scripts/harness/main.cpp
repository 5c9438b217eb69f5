// script_tests.exe FILE: runs one script, or the tests of one C++ file. FILE is named from tests/scripts/.
#include <gtest/gtest.h>

#include <algorithm>

#include "script_test.h"

namespace tesmar {
namespace {

class ScriptFile : public testing::Test {
public:
    explicit ScriptFile(std::string name) : name_(std::move(name)) {}
    void TestBody() override { ScriptTest(ScriptsFolder() / name_).Run(); }

private:
    std::string name_;
};

/// A GoogleTest filter for the tests that are written in `file`.
std::string FilterFor(const std::string& file) {
    std::string filter;
    const testing::UnitTest& all = *testing::UnitTest::GetInstance();
    for (int s = 0; s < all.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *all.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const testing::TestInfo& test = *suite.GetTestInfo(t);
            if (std::string_view(test.file()).ends_with('/' + file)) {
                filter += std::string(suite.name()) + '.' + test.name() + ':';
            }
        }
    }
    return filter;
}

int Run(const std::string& file) {
    if (!file.ends_with(".cpp")) {
        std::string name = file;
        std::ranges::replace(name, '-', '_');  // A filter reads '-' as "except".
        testing::RegisterTest("script", name.c_str(), nullptr, nullptr, ('/' + file).c_str(), 1,
                              [file] { return new ScriptFile(file); });
    }
    if (GTEST_FLAG_GET(filter) == "*") GTEST_FLAG_SET(filter, FilterFor(file));
    const int failed = RUN_ALL_TESTS();
    return failed || testing::UnitTest::GetInstance()->test_to_run_count() == 0;
}

}  // namespace
}  // namespace tesmar

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc == 2) return tesmar::Run(argv[1]);
    std::cerr << "usage: script_tests FILE [GoogleTest options]\n";
    return 2;
}
