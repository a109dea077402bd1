// French numbers and hexadecimal codes against a table written by hand, under the C locale and
// under a French one, which must change nothing.
#include "french_locale.h"
#include "french_number.h"
#include "hex_text.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>

namespace quarnel::frame {
namespace {

// The narrow no-break space between groups of three digits, in UTF-8.
#define NNBSP "\xE2\x80\xAF"

struct NumberCase {
    const char* name;
    double value;
    int decimals;
    const char* fixed; // frenchNumber(value, decimals)
    const char* upTo;  // frenchNumberUpTo(value, decimals)
};

const NumberCase kNumbers[] = {
    {"zero", 0, 2, "0,00", "0"},
    {"no_decimals", 9600, 0, "9" NNBSP "600", "9" NNBSP "600"},
    {"three_digits_not_grouped", 999, 1, "999,0", "999"},
    {"grouped_with_decimals", 1234.5, 2, "1" NNBSP "234,50", "1" NNBSP "234,5"},
    {"millions", 1e6, 0, "1" NNBSP "000" NNBSP "000", "1" NNBSP "000" NNBSP "000"},
    {"negative_grouped", -1234567.891, 3, "-1" NNBSP "234" NNBSP "567,891",
     "-1" NNBSP "234" NNBSP "567,891"},
    {"decimals_not_grouped", 0.0001234, 7, "0,0001234", "0,0001234"},
    {"bit_time_at_19200", 1e6 / 19200, 3, "52,083", "52,083"},
    // 0.125 and 2.5 are halves exactly: away from zero, not to the even figure.
    {"exact_half_up", 0.125, 2, "0,13", "0,13"},
    {"exact_half_negative", -0.125, 2, "-0,13", "-0,13"},
    {"exact_half_to_a_whole", 2.5, 0, "3", "3"},
    {"exact_half_negative_whole", -2.5, 0, "-3", "-3"},
    // 1.005 is stored as 1.00499999999999989...: below the half, down.
    {"just_below_a_half", 1.005, 2, "1,00", "1"},
    // 999.995 is stored as 999.99500000000000455: up, carrying into a new group.
    {"carry_into_a_new_group", 999.995, 2, "1" NNBSP "000,00", "1" NNBSP "000"},
    {"rounds_to_zero_has_no_sign", -0.004, 2, "0,00", "0"},
    {"negative_rounds_away", -0.006, 2, "-0,01", "-0,01"},
    {"trailing_zeros_only_in_up_to", 19776.5, 2, "19" NNBSP "776,50", "19" NNBSP "776,5"},
    {"size_in_mebibytes", 9.25, 1, "9,3", "9,3"},
    {"whole_after_rounding", 1023.96, 1, "1" NNBSP "024,0", "1" NNBSP "024"},
};

struct ShortestCase {
    double value;
    const char* text;
};

const ShortestCase kShortest[] = {
    {5, "5"}, {3.3, "3,3"}, {-12.5, "-12,5"}, {0.5, "0,5"}, {12500, "12500"}, {-0.25, "-0,25"},
};

struct HexCase {
    unsigned long value;
    int minDigits;
    const char* text;
};

const HexCase kHex[] = {
    {0, 1, "0"},
    {0x0D, 2, "0D"},
    {0x7E, 2, "7E"},
    {0x1FF, 2, "1FF"},
    {0xE9, 4, "00E9"},
    {0x10FFFF, 6, "10FFFF"},
    {0xFFFFFFFF, 1, "FFFFFFFF"},
    {0xA, 1, "A"},
};

void checkTables() {
    for (const NumberCase& c : kNumbers) {
        EXPECT_EQ(frenchNumber(c.value, c.decimals), c.fixed) << c.name;
        EXPECT_EQ(frenchNumberUpTo(c.value, c.decimals), c.upTo) << c.name;
    }
    for (const ShortestCase& c : kShortest)
        EXPECT_EQ(frenchNumber(c.value), c.text) << c.value;
    for (const HexCase& c : kHex)
        EXPECT_EQ(hexDigits(c.value, c.minDigits), c.text) << c.value;
}

TEST(FrenchNumber, TableUnderTheCLocale) {
    std::setlocale(LC_ALL, "C");
    checkTables();
}

// Qt sets the C locale from the environment: a French one, whose own decimal point is a comma
// and whose grouping differs, must not reach the text.
TEST(FrenchNumber, TableUnderAFrenchLocale) {
    std::string why;
    ASSERT_TRUE(test::useFrenchLocale(why)) << why;
    checkTables();
    std::setlocale(LC_ALL, "C");
}

} // namespace
} // namespace quarnel::frame
