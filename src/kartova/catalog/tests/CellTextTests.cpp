// A delta's short decimal cells (prices, rates, sale steps) are read by a quick path that must
// give the very double a full parse gives, bit for bit, and leave every other text to it.
#include "kartova/catalog/CellText.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kartova::test {
namespace {

std::uint64_t bitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double fullParse(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
    return value;
}

TEST(ShortDecimalCells, ReadAsAFullParseReadsThem) {
    // Values whose nearest double a multiplication by a power of a tenth, or a division done in
    // steps, misses by a bit; the longest that are taken; signs and zeros.
    for (const char* text : {"0", "-0", "0.0", "-0.0", "7", "12.5", "0.1", "0.3", "2.675", "1.005", "4.35", "9.95",
                             "123456.789", "0.00000000000001", "999999999999999", "99999999999999.9",
                             "0.12345678901234", "-3.14159265358979", "00012.50", "1.10000000000000"}) {
        SCOPED_TRACE(text);
        double value = -1;
        ASSERT_TRUE(cell::readShortDecimal(text, value));
        EXPECT_EQ(bitsOf(value), bitsOf(fullParse(text)));
    }
    // Every price of a few digits at each place of the point.
    for (std::uint64_t n = 1; n < 2000000; n = n * 3 + 7) {
        const std::string digits = std::to_string(n);
        for (std::size_t point = 1; point < digits.size(); ++point) {
            const std::string text = digits.substr(0, point) + "." + digits.substr(point);
            double value = -1;
            ASSERT_TRUE(cell::readShortDecimal(text, value)) << text;
            ASSERT_EQ(bitsOf(value), bitsOf(fullParse(text))) << text;
        }
    }
}

TEST(ShortDecimalCells, LeaveEveryOtherTextToAFullParse) {
    for (const char* text : {"", "-", ".", "5.", ".5", "-.5", "+5", "1e5", "1.5E-3", "1,5", "1.2.3", " 1", "1 ", "0x10",
                             "inf", "nan", "1234567890123456", "0.1234567890123456", "--1", "1-"}) {
        SCOPED_TRACE(text);
        double value = 42;
        EXPECT_FALSE(cell::readShortDecimal(text, value));
        EXPECT_EQ(value, 42);
    }
}

}  // namespace
}  // namespace kartova::test
