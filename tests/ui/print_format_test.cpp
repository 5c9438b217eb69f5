// Script formats of number displays: only one conversion of the right type reaches printf.
#include "ui/format/print_format.h"

#include <gtest/gtest.h>

#include <string>

namespace tesmar {
namespace {

// Checks that a script's format is used only when it holds one conversion that suits the value,
// and otherwise comes back as plain text. Each pair gives a format and what the number 12.5 must
// look like in it; further tests cover texts and the cut at the length limit.
struct Case {
    const char* format;
    const char* shown;
};

TEST(PrintFormat, ANumberTakesOneFloatingConversion) {
    // 12.5 shows as 12 because printf rounds an exact half to the even digit. "%%" does not count
    // as a conversion, while "%*f" is refused, as the star would take an argument of its own.
    const Case cases[] = {
        {"%4.0f", "  12"},
        {"%04.1f", "12.5"},
        {"score %5.2f%%", "score 12.50%"},
        {"%e", "1.250000e+01"},
        {"%lf", "12.500000"},
        {"no number", "no number"},
        {"%s", "%s"},
        {"%n", "%n"},
        {"%d", "%d"},
        {"%f and %f", "%f and %f"},
        {"%*f", "%*f"},
        {"100%", "100%"},
        {"%ls", "%ls"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format_Number(c.format, 12.5, 1023), c.shown) << c.format;
}

TEST(PrintFormat, ATextTakesOneStringConversion) {
    EXPECT_EQ(Format_Text("name: %s", "Tom", 1023), "name: Tom");
    EXPECT_EQ(Format_Text("%-5s|", "ab", 1023), "ab   |");
    EXPECT_EQ(Format_Text("%f", "ab", 1023), "%f");
    EXPECT_EQ(Format_Text("%s%s", "ab", 1023), "%s%s");
    // A null text shows as nothing instead of reaching printf.
    EXPECT_EQ(Format_Text("%s", nullptr, 1023), "");
}

TEST(PrintFormat, TheOutputIsCutAtTheLimit) {
    // The full result is 37 blanks and "1.0", so the first 8 characters are all blank.
    EXPECT_EQ(Format_Number("%40.1f", 1, 8), "        ");
    EXPECT_EQ(Format_Text("%s", std::string(3000, 'x').c_str(), 1023).size(), 1023u);
    // The limit also holds for a format without any conversion.
    EXPECT_EQ(Format_Number(std::string(200, 'a'), 1, 16), std::string(16, 'a'));
}

}  // namespace
}  // namespace tesmar
