#include "number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace quarnel::frame {
namespace {

std::string printfShortest(double value) {
    char text[40];
    return std::string(text, detail::printfShortest(text, text + sizeof text, value));
}

std::string printfFixed(double value, int decimals) {
    char text[64];
    return std::string(text, detail::printfFixed(text, text + sizeof text, value, decimals));
}

// The snprintf fallback that the page's library uses, on values worked by hand: the fewest
// digits that read back, written plainly or with an exponent, whichever is shorter.
TEST(NumberText, TheFallbackWritesAsToCharsDoes) {
    const struct {
        double value;
        const char* shortest;
    } cases[] = {
        {0, "0"},          {-0.0, "-0"},          {5, "5"},           {-5, "-5"},
        {3.3, "3.3"},      {0.1, "0.1"},          {52.083, "52.083"}, {1e-5, "1e-05"},
        {0.0001, "1e-04"},  {0.001, "0.001"},    {100000, "1e+05"},    {123456, "123456"}, {1e22, "1e+22"},
        {2e-05, "2e-05"},  {1.5e-7, "1.5e-07"},   {0.3 + 0.6, "0.8999999999999999"},
        {19200, "19200"},  {1e100, "1e+100"}, {1.0482795393795051e21, "1048279539379505070080"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printfShortest(c.value), c.shortest) << c.value;
    EXPECT_EQ(printfFixed(0.0000005208, 9), "0.000000521");
    EXPECT_EQ(printfFixed(-4.9875, 3), "-4.987"); // -4.9875 is stored a little above
    EXPECT_EQ(printfFixed(2.5, 0), "2");
    EXPECT_EQ(fixedNumber(-0.0004, 3), "0.000");
}

#ifdef __cpp_lib_to_chars
// Against the native library's to_chars, an independent implementation, on random values.
TEST(NumberText, TheFallbackMatchesTheNativeLibrary) {
    // A seed of its own each run, printed, so that a failure is found again.
    const std::uint64_t seed = std::random_device{}();
    std::printf("seed %llu\n", static_cast<unsigned long long>(seed));
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    for (int i = 0; i < 200'000; ++i) {
        double value;
        if (i % 2 == 0) {
            const std::uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value))
                continue;
        } else {
            value = mantissa(random) * std::pow(10.0, exponent(random));
        }
        char native[64];
        const std::string expected(native, std::to_chars(native, native + sizeof native, value).ptr);
        ASSERT_EQ(printfShortest(value), expected) << "seed " << seed;
        const int decimals = i % 13;
        if (std::abs(value) < 1e15) {
            const std::string fixed(native, std::to_chars(native, native + sizeof native, value,
                                                          std::chars_format::fixed, decimals).ptr);
            ASSERT_EQ(printfFixed(value, decimals), fixed) << value << " seed " << seed;
        }
    }
}
#endif

} // namespace
} // namespace quarnel::frame
