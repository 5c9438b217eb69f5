// Rounding and overflow of the fixed-point operations.
#include "base/var.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/text.h"

namespace tesmar {
namespace {

TEST(Var, FloatsAreTruncatedAndWholePartsFloored) {
    // A var counts 1024ths: 1.9999 is 2047.9 of them, and the fraction is dropped towards zero for
    // either sign.
    EXPECT_EQ(Var_FromFloat(1.9999f), 2047);
    EXPECT_EQ(Var_FromFloat(-1.9999f), -2047);
    EXPECT_EQ(Var_ToInt(-1), -1);
    EXPECT_EQ(Var_ToInt(-1024), -1);
    EXPECT_EQ(Var_ToInt(-1025), -2);
}

TEST(Var, ProductsRoundHalvesUpAndQuotientsTruncate) {
    EXPECT_EQ(Var_Mul(1, 512), 1);
    // Minus one half rounds up to 0, not away from zero to -1.
    EXPECT_EQ(Var_Mul(-1, 512), 0);
    // The raw product is about -2.1e12 before it is divided by 1024, so it needs 64 bits on the
    // way.
    EXPECT_EQ(Var_Mul(Var_FromInt(1000), Var_FromInt(-2000)), Var_FromInt(-2000000));
    EXPECT_EQ(Var_Div(1024, 3072), 341);
    EXPECT_EQ(Var_Div(-1024, 3072), -341);
    EXPECT_EQ(Var_Div(Var_FromInt(2000000), Var_FromInt(1000)), Var_FromInt(2000));
}

TEST(Var, NoInputIsUndefined) {
    EXPECT_EQ(Var_Div(5, 0), kVarMax);
    EXPECT_EQ(Var_Div(-5, 0), kVarMin);
    EXPECT_EQ(Var_Div(0, 0), 0);
    EXPECT_EQ(Var_Div(kVarMin, -1), kVarMax);
    // A real number beyond the range is its nearest end, however far beyond.
    EXPECT_EQ(Var_FromFloat(2097152), kVarMax);
    // This is 2^32 + 1024 in raw units, which would wrap to a harmless-looking 1.0 if it were cut
    // to 32 bits.
    EXPECT_EQ(Var_FromFloat(4194305), kVarMax);
    EXPECT_EQ(Var_FromFloat(1e30), kVarMax);
    EXPECT_EQ(Var_FromFloat(-2097152.5), kVarMin);
    EXPECT_EQ(Var_FromFloat(-INFINITY), kVarMin);
    EXPECT_EQ(Var_FromFloat(NAN), 0);
    EXPECT_EQ(Var_Add(kVarMax, 1), kVarMin);
    EXPECT_EQ(Int_Abs(kVarMin), kVarMin);
    // In plain C++ the remainder of the smallest int by -1 is undefined, so this pair needs a case
    // of its own.
    EXPECT_EQ(Int_ModPositive(kVarMin, -1), -1);
}

TEST(Var, IntegerHelpers) {
    // A negative multiple gives the divisor itself, not 0: the divisor is added to the remainder
    // of any negative number.
    EXPECT_EQ(Int_ModPositive(-6, 3), 3);
    EXPECT_EQ(Int_ModPositive(-7, 3), 2);
    EXPECT_EQ(Int_ModPositive(7, 3), 1);
    EXPECT_EQ(Int_Log2(1), 0);
    EXPECT_EQ(Int_Log2(1023), 9);
    EXPECT_EQ(Int_Log2(1024), 10);
}

TEST(Var, AsText) {
    const std::pair<var, const char*> cases[] = {{2048, "2"},      {1536, "1.500"}, {-512, "-0.500"},
                                                 {64, "0.063"},    {1023, "0.999"}, {kVarMin, "-2097152"},
                                                 {-1025, "-1.001"}};
    // Whole values have no decimals, others three, rounded: 64 / 1024 = 0.0625 becomes 0.063. The
    // sign of -512 must survive although its whole part is 0.
    for (const auto& [value, text] : cases) EXPECT_EQ(Var_ToText(value), text);
}

}  // namespace
}  // namespace tesmar
