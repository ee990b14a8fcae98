#pragma once

#include "kartova/home/cells/BannerPromoCell.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

class LoadingButton;

/// One page of the header carousel: a picture over a background picture, two texts and a
/// badge-like button that takes no touches.
class HeaderPromoInnerCell : public ui::CollectionViewCell {
public:
    HeaderPromoInnerCell();
    const char* typeName() const override { return "HeaderPromoInnerCell"; }
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> headerImage;
    std::shared_ptr<ui::Label> titleText;
    std::shared_ptr<ui::Label> textLabel;
    std::shared_ptr<ui::ImageView> backgroundImage;
    std::shared_ptr<LoadingButton> buyButton;
    std::optional<std::string> imageURL;
    /// The picture's aspect as "width:height".
    std::optional<std::string> rationString;
    /// The picture's height as a share of the page's height.
    double imageHeightMultiplier = 1.0;

    /// Shows the default placeholder at once, then loads `imageURL`.
    virtual void configureImage();
    /// "16:9" makes the picture 9/16 of the page high; a part that is no number counts as 1;
    /// fewer than two parts or a first part of 0 change nothing.
    virtual void changeImageSizeForAspectRatio(const std::string& ratio);

private:
    bool layedOutSubviews_ = false;
};

/// The header carousel: the banner carousel drawn as a raised card whose taps and swipes are
/// reported as banner clicks and swipes with the strip's type; a tap before the catalogue is
/// ready shows the loading veil instead. Retailer variants fill it.
class HeaderPromoCell : public BannerPromoCell {
public:
    static constexpr const char* kCellIdentifier = "headerInnerCell";

    HeaderPromoCell();
    const char* typeName() const override { return "HeaderPromoCell"; }

    /// The strip type reported with swipes and clicks.
    std::string bannerType;

    /// Fills the pages from items, with the strip type to report.
    void fill(std::vector<std::shared_ptr<SectionData>> pages, std::string stripType, bool autoScroll);

    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) override;
    void didSelectItemAt(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
};

}  // namespace kartova
