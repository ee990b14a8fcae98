#pragma once

#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "ui/core/AttributedString.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"
#include "ui/text/Label.hpp"

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace kartova {

/// The line a struck label draws over its text.
enum class StrikeType { horizontalMiddle, diagonalLTR, diagonalRTL };

/// How the details line under the price looks.
struct BottomDetailsMode {
    struct Styled {
        ui::Color color;
        ui::Font font;
        friend bool operator==(const Styled&, const Styled&) = default;
    };
    struct Themed {
        std::string color;  // theme key paths
        std::string font;
        friend bool operator==(const Themed&, const Themed&) = default;
    };
    struct Hidden {
        friend bool operator==(const Hidden&, const Hidden&) = default;
    };
    struct DefaultTheme {
        friend bool operator==(const DefaultTheme&, const DefaultTheme&) = default;
    };
    std::variant<Styled, Themed, Hidden, DefaultTheme> value = DefaultTheme{};

    static BottomDetailsMode styled(ui::Color color, ui::Font font) { return {Styled{color, std::move(font)}}; }
    static BottomDetailsMode themed(std::string color, std::string font) {
        return {Themed{std::move(color), std::move(font)}};
    }
    static BottomDetailsMode hidden() { return {Hidden{}}; }
    static BottomDetailsMode defaultTheme() { return {DefaultTheme{}}; }
    friend bool operator==(const BottomDetailsMode&, const BottomDetailsMode&) = default;
};

/// A label crossed by a diagonal line from the top right to the bottom left of its text.
class StrikedLabel : public ui::Label {
public:
    StrikedLabel();
    explicit StrikedLabel(const ui::Rect& frame);
    const char* typeName() const override { return "StrikedLabel"; }

    StrikeType strikeType() const { return strikeType_; }

    void setText(std::string text) override;
    void setAttributedText(ui::AttributedString text) override;
    void layoutSubviews() override;

private:
    void strikeIfNeeded();
    StrikeType strikeType_ = StrikeType::diagonalRTL;
    bool striking_ = false;
};

/// The centred product's price: raised small decimals, its own currency styling, a struck old
/// price during a promotion and a details line under it. Main thread.
class CenteredPriceViewWithPromotion : public KovaPriceView {
public:
    explicit CenteredPriceViewWithPromotion(const ui::Rect& frame = {});
    const char* typeName() const override { return "CenteredPriceViewWithPromotion"; }

    /// The way every creator makes the view (from its nib).
    static std::shared_ptr<CenteredPriceViewWithPromotion> initFromNib(bool upperFractionalPortion,
                                                                        StrikeType strikeType, bool animated);
    static constexpr const char* nibName = "CenteredPriceViewWithPromotion";
    /// Registers the view's nib in the shared screen registry (once).
    static void registerNib();

    /// `themed` with the average-price colour and font keys.
    static BottomDetailsMode defaultThemeBottomDetailsMode();

    std::shared_ptr<ui::Label> priceLabel;
    std::shared_ptr<StrikedLabel> oldPriceLabel;
    std::shared_ptr<ui::Label> bottomDetailsLabel;

    StrikeType strikeType() const { return strikeType_; }
    bool upperFractionalPortion() const { return upperFractionalPortion_; }
    bool animated = false;

    const BottomDetailsMode& bottomDetailsMode() const { return bottomDetailsMode_; }
    /// Re-applies the details line at once.
    void setBottomDetailsMode(BottomDetailsMode mode);

    void configure() override;
    void layoutSubviews() override;
    void priceDidSet() override;
    void updatePromoPrice() override;

    virtual void updateBottomDetailsLabelAppearance();
    virtual void updateBottomDetailsLabel();
    virtual void configureWithPromoPrice(const std::string& priceValue);

    /// `text` in `font` and `color`; the two digits after the first "." at 0.62 of the size and
    /// raised to the top of the figures; the platform symbol in the currency font and colour
    /// when both are given.
    static ui::AttributedString formattedPrice(const std::string& text, const ui::Color& color, const ui::Font& font,
                                               const std::optional<ui::Font>& currencyFont,
                                               const std::optional<ui::Color>& currencyColor);

private:
    bool bottomDetailsHidden() const;
    ui::Font priceFont_;
    ui::Font currencyFont_;
    ui::Color currencyColor_;
    StrikeType strikeType_ = StrikeType::horizontalMiddle;
    BottomDetailsMode bottomDetailsMode_ = BottomDetailsMode::defaultTheme();
    bool upperFractionalPortion_ = false;
};

}  // namespace kartova
