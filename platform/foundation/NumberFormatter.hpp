#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kartova::foundation {

/// Writes numbers for people: plain (whole numbers, no grouping) or decimal (grouped, with up to
/// `maximumFractionDigits` fraction digits, trailing zeros dropped), rounding half to even, in
/// one locale ("en_US" unless told otherwise, never the device's). Thread-safe.
class NumberFormatter {
public:
    enum class Style { none, decimal };

    explicit NumberFormatter(std::string locale = "en_US");
    ~NumberFormatter();
    NumberFormatter(NumberFormatter&&) noexcept;
    NumberFormatter& operator=(NumberFormatter&&) noexcept;

    Style numberStyle() const;
    /// Choosing the decimal style sets the fraction digits to its default of 3; none sets 0.
    void setNumberStyle(Style style);
    int maximumFractionDigits() const;
    /// Negative counts are taken as 0.
    void setMaximumFractionDigits(int digits);
    const std::string& locale() const;

    /// None for a value that is not a number.
    std::optional<std::string> string(double value) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kartova::foundation
