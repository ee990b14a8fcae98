#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <string>

namespace kartova {

class LabelWithPoints;

/// The title over a section of the checkout table: a plain themed label, or the title centred
/// between two dotted leaders. Made from its nib only.
class DefaultPurchaseSectionHeader : public ui::View {
public:
    static constexpr const char* nibName = "DefaultPurchaseSectionHeader";
    static constexpr ui::Float headerHeight = 60;

    const char* typeName() const override { return "DefaultPurchaseSectionHeader"; }

    /// The header from its nib (registered on first use); none when the nib's first view is of
    /// another kind.
    static std::shared_ptr<DefaultPurchaseSectionHeader> initFromNib();
    static std::shared_ptr<DefaultPurchaseSectionHeader> initFromNib(ui::ScreenRegistry& registry);
    static void registerNib(ui::ScreenRegistry& registry);

    void awakeFromNib() override;
    void layoutSubviews() override;
    /// Makes the dotted label once and fits it to the screen's width and this header's height.
    void initDotsLabel();
    /// With dots the title goes between the leaders and the plain label is emptied; without, the
    /// plain label shows `text` (already localized) and is identified by `count`.
    void setText(bool withDots, const std::string& text, long count);
    void setTextWithPoints(const std::string& text) { setText(true, text, 0); }

    std::shared_ptr<LabelWithPoints> dotsLabel;
    std::shared_ptr<ui::Label> standardLabel;
    std::shared_ptr<ui::View> containerView;
};

}  // namespace kartova
