#pragma once

#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "ui/core/AttributedString.hpp"
#include "ui/core/Font.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <string>

namespace kartova {

/// Two columns: the struck regular price beside the promotion price, or one centred price.
class DefaultPriceView : public KovaPriceView {
public:
    explicit DefaultPriceView(const ui::Rect& frame = {});
    const char* typeName() const override { return "DefaultPriceView"; }

    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ui::Label>& newPriceLabel() const { return newPriceLabel_; }
    const std::shared_ptr<ui::StackView>& stackView() const { return stackView_; }

    /// Builds the stack and its two labels; call once before the first price.
    void configure() override;
    void priceDidSet() override;
    void updatePromoPrice() override;
    void layoutSubviews() override;

    /// Shows `priceValue` left-aligned and, a moment later, the struck regular price.
    virtual void configureWithPromoPrice(const std::string& priceValue);

    /// The regular price as drawn beside a promotion: grey, struck once, right-aligned.
    static ui::AttributedString generateStrokeString(const std::string& text, const ui::Font& font);

protected:
    virtual void initPriceLabel();
    virtual void initNewPriceLabel();
    virtual void initStackView();

private:
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::Label> newPriceLabel_;
    std::shared_ptr<ui::StackView> stackView_;
    // Drops a struck text built for an earlier promotion.
    std::uint64_t strikeGeneration_ = 0;
};

}  // namespace kartova
