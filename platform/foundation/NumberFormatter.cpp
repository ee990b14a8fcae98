#include "foundation/NumberFormatter.hpp"

#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace kartova::foundation {

struct NumberFormatter::Impl {
    std::string locale;
    Style style = Style::none;
    int maximumFractionDigits = 0;
    std::mutex mutex;  // a UNumberFormat is not safe to use from two threads at once
    /// Opened on first use and kept until a setting changes: opening one and its first number
    /// cost far more than each number after.
    UNumberFormat* format = nullptr;

    explicit Impl(std::string locale_) : locale(std::move(locale_)) {}
    ~Impl() { close(); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void close() {
        if (format) unum_close(format);
        format = nullptr;
    }
};

NumberFormatter::NumberFormatter(std::string locale) : impl_(std::make_unique<Impl>(std::move(locale))) {}
NumberFormatter::~NumberFormatter() = default;
NumberFormatter::NumberFormatter(NumberFormatter&&) noexcept = default;
NumberFormatter& NumberFormatter::operator=(NumberFormatter&&) noexcept = default;

NumberFormatter::Style NumberFormatter::numberStyle() const { return impl_->style; }

void NumberFormatter::setNumberStyle(Style style) {
    std::lock_guard lock(impl_->mutex);
    impl_->close();
    impl_->style = style;
    impl_->maximumFractionDigits = style == Style::decimal ? 3 : 0;
}

int NumberFormatter::maximumFractionDigits() const { return impl_->maximumFractionDigits; }

void NumberFormatter::setMaximumFractionDigits(int digits) {
    std::lock_guard lock(impl_->mutex);
    impl_->close();
    impl_->maximumFractionDigits = std::max(digits, 0);
}

const std::string& NumberFormatter::locale() const { return impl_->locale; }

std::optional<std::string> NumberFormatter::string(double value) const {
    if (std::isnan(value)) return std::nullopt;
    std::lock_guard lock(impl_->mutex);
    UErrorCode status = U_ZERO_ERROR;
    if (!impl_->format) {
        UNumberFormat* opened = unum_open(UNUM_DECIMAL, nullptr, 0, impl_->locale.c_str(), nullptr, &status);
        if (U_FAILURE(status)) {
            if (opened) unum_close(opened);
            return std::nullopt;
        }
        unum_setAttribute(opened, UNUM_GROUPING_USED, impl_->style == Style::decimal ? 1 : 0);
        unum_setAttribute(opened, UNUM_MIN_FRACTION_DIGITS, 0);
        unum_setAttribute(opened, UNUM_MAX_FRACTION_DIGITS, impl_->maximumFractionDigits);
        unum_setAttribute(opened, UNUM_ROUNDING_MODE, UNUM_ROUND_HALFEVEN);
        impl_->format = opened;
    }
    UNumberFormat* format = impl_->format;
    std::vector<UChar> text(64);
    int32_t length = unum_formatDouble(format, value, text.data(), static_cast<int32_t>(text.size()), nullptr, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        text.resize(static_cast<std::size_t>(length) + 1);
        length = unum_formatDouble(format, value, text.data(), static_cast<int32_t>(text.size()), nullptr, &status);
    }
    if (U_FAILURE(status)) return std::nullopt;
    int32_t utf8Length = 0;
    UErrorCode convert = U_ZERO_ERROR;
    u_strToUTF8(nullptr, 0, &utf8Length, text.data(), length, &convert);
    std::string out(static_cast<std::size_t>(utf8Length), '\0');
    convert = U_ZERO_ERROR;
    u_strToUTF8(out.data(), utf8Length, nullptr, text.data(), length, &convert);
    if (U_FAILURE(convert) && convert != U_STRING_NOT_TERMINATED_WARNING) return std::nullopt;
    return out;
}

}  // namespace kartova::foundation
