#pragma once

#include "ui/core/AttributedString.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"
#include "ui/core/Geometry.hpp"

namespace kartova {

/// A share kept in 0...1: a value above 1 stores 1, one not above 0 (or not a number) stores 0.
template <typename T>
class UnitShare {
public:
    constexpr UnitShare(T value = 0) : value_(clamp(value)) {}  // NOLINT(google-explicit-constructor)
    constexpr UnitShare& operator=(T value) {
        value_ = clamp(value);
        return *this;
    }
    constexpr operator T() const { return value_; }  // NOLINT(google-explicit-constructor)
    friend constexpr bool operator==(const UnitShare&, const UnitShare&) = default;

private:
    static constexpr T clamp(T value) {
        const T capped = value < T(1) ? value : T(1);
        return capped > T(0) ? capped : T(0);
    }
    T value_;
};

/// How a toast looks: colours, sizes, fonts and shadow of the message card and of the activity
/// toast. A value: each toast keeps its own copy.
struct ToastStyle {
    ui::Color backgroundColor = ui::Color::black().withAlpha(0.8);
    ui::Color titleColor = ui::Color::white();
    ui::Color messageColor = ui::Color::white();
    /// Of the superview's width and height.
    UnitShare<ui::Float> maxWidthPercentage = 0.8;
    UnitShare<ui::Float> maxHeightPercentage = 0.8;
    ui::Float horizontalPadding = 10;
    ui::Float verticalPadding = 10;
    ui::Float cornerRadius = 10;
    ui::Font titleFont = ui::Font::boldSystem(16);
    ui::Font messageFont = ui::Font::system(16);
    ui::TextAlignment titleAlignment = ui::TextAlignment::left;
    ui::TextAlignment messageAlignment = ui::TextAlignment::left;
    /// 0: no limit.
    int titleNumberOfLines = 0;
    int messageNumberOfLines = 0;
    bool displayShadow = false;
    ui::Color shadowColor = ui::Color::black();
    UnitShare<float> shadowOpacity = 0.8F;
    ui::Float shadowRadius = 6;
    ui::Size shadowOffset{4, 4};
    ui::Size imageSize{80, 80};
    ui::Size activitySize{100, 100};
    /// Seconds.
    double fadeDuration = 0.2;
    ui::Color activityIndicatorColor = ui::Color::white();
    ui::Color activityBackgroundColor = ui::Color::black().withAlpha(0.8);

    friend bool operator==(const ToastStyle&, const ToastStyle&) = default;
};

}  // namespace kartova
