#pragma once

#include "kartova/home/cells/KovaPromoCell.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// A home cell that is one full-cell picture from its section's "image_url"; a tap is handled
/// by the subclass.
class ImageSectionCell : public KovaPromoCell, public HPSectionCellProtocol {
public:
    ImageSectionCell();
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> backgroundImage;
    std::optional<std::string> imageUrl;

    virtual void setupUI();
    /// Loads `imageUrl` (the image loader's cache serves repeats).
    virtual void loadImage();
    void addTapGestureRecognizer() override;
};

/// The external link section: a tap hands the section and its first item to the action
/// provider, which opens the link.
class ExternalUrlPromoCell : public ImageSectionCell {
public:
    const char* typeName() const override { return "ExternalUrlPromoCell"; }
    std::shared_ptr<HPExternalUrlSectionSettings> externalUrlSettings;
    void setupCell(const std::shared_ptr<SectionSettings>& settings) override;
    void didTapOnSection() override;
};

/// The share-the-app section: a tap reports the strip click and hands the section to the
/// action provider.
class SharePromoCell : public ImageSectionCell {
public:
    const char* typeName() const override { return "SharePromoCell"; }
    std::shared_ptr<HPShareSectionSettings> shareSettings;
    void setupCell(const std::shared_ptr<SectionSettings>& settings) override;
    void didTapOnSection() override;
};

}  // namespace kartova
