#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

class DefaultPurchaseTableViewHeaderCustomizationLayer;

/// The strip at the top of the checkout and summary headers: the retailer's logo and the
/// screen's title, on the navigation bar's colour. Made from its nib only.
class DefaultPurchaseHeaderTopView : public ui::View {
public:
    static constexpr const char* nibName = "DefaultPurchaseHeaderTopView";
    /// The summary screen's title, not a text key: it does not follow the language.
    static constexpr const char* summaryTitle = "OVERZICHT BESTELLING";
    /// Below this the logo under the title would be too small to read.
    static constexpr ui::Float minimumLogoHeight = 28;

    DefaultPurchaseHeaderTopView();
    const char* typeName() const override { return "DefaultPurchaseHeaderTopView"; }

    static std::shared_ptr<DefaultPurchaseHeaderTopView> initView();
    static void registerNib(ui::ScreenRegistry& registry);

    void awakeFromNib() override;
    void layoutSubviews() override;
    /// With an address that forms a URL: the logo from it (cached copy first, preloader, no
    /// placeholder) and the title; with none or a malformed one nothing changes.
    void setImageRetailer(const std::optional<std::string>& urlString, bool isSummuryScreen);

    ui::Float height() const { return topViewHeight; }
    ui::Float getHeight() const { return topViewHeight; }
    void setHeight(ui::Float value) { topViewHeight = value; }
    void showHideLabels(bool show);
    void setCoveredHeight(ui::Float value);
    ui::Float getLabelYPosition() const;
    ui::Float getLabelHeight() const;

    std::shared_ptr<ui::ImageView> retailerImageView;
    std::shared_ptr<ui::Label> topViewLabel;
    /// The strip's height: a third and a half of the screen's width once loaded.
    ui::Float topViewHeight = 0;
    /// How much of the strip's foot a view of the owner covers (the summary's price card); the
    /// logo keeps out of it.
    ui::Float coveredHeight = 0;
    /// The end of the title's line that the owner's corner button takes (the summary's back
    /// arrow leads, the checkout's cross trails): a logo with no room under the title takes the
    /// other end.
    enum class CornerButton { leading, trailing };
    CornerButton cornerButton = CornerButton::leading;
    std::shared_ptr<DefaultPurchaseTableViewHeaderCustomizationLayer> customLayer;

private:
    void setTopViewLabelUI();
};

}  // namespace kartova
