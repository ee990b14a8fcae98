#include "kartova/home/cells/ImageLinkCells.hpp"

#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/home/HomePageCustomizationLayer.hpp"
#include "kartova/storage/URLText.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/gestures/GestureRecognizer.hpp"

namespace kartova {
namespace {

void imageLinkCellsPerform(const std::shared_ptr<SectionSettings>& settings, const std::shared_ptr<SectionData>& item) {
    if (const auto layer = DefaultHomePageCustomizationLayer::current()) {
        if (const auto& provider = layer->homePageActionProvider()) provider->performSectionAction(settings, item);
    }
}

}  // namespace

ImageSectionCell::ImageSectionCell() {
    backgroundImage = ui::View::make<ui::ImageView>();
    contentView()->addSubview(backgroundImage);
    setupUI();
    addTapGestureRecognizer();
}

void ImageSectionCell::setupUI() {
    backgroundImage->setUserInteractionEnabled(true);
    backgroundImage->setClipsToBounds(true);
    backgroundImage->setContentMode(ui::ContentMode::scaleAspectFill);
}

void ImageSectionCell::layoutSubviews() {
    KovaPromoCell::layoutSubviews();
    backgroundImage->setFrame(contentView()->bounds());
}

void ImageSectionCell::addTapGestureRecognizer() {
    auto tap = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { didTapOnSection(); });
    contentView()->addGestureRecognizer(tap);
}

void ImageSectionCell::loadImage() {
    if (!imageUrl) return;
    const auto url = urlForHomePageResourceURL(*imageUrl);
    if (!url) return;
    ImageViewExtensions::LoadOptions options;
    options.showPreloader = true;
    ImageViewExtensions::loadImage(backgroundImage, *url, options);
}

void ExternalUrlPromoCell::setupCell(const std::shared_ptr<SectionSettings>& settings) {
    externalUrlSettings = std::dynamic_pointer_cast<HPExternalUrlSectionSettings>(settings);
    if (!externalUrlSettings) return;
    imageUrl = externalUrlSettings->imageURL;
    loadImage();
}

void ExternalUrlPromoCell::didTapOnSection() {
    if (!externalUrlSettings) return;
    const auto first = externalUrlSettings->firstItem();
    if (!first) return;
    imageLinkCellsPerform(externalUrlSettings, first);
}

void SharePromoCell::setupCell(const std::shared_ptr<SectionSettings>& settings) {
    shareSettings = std::dynamic_pointer_cast<HPShareSectionSettings>(settings);
    if (!shareSettings) return;
    imageUrl = shareSettings->imageURL;
    loadImage();
}

void SharePromoCell::didTapOnSection() {
    if (!shareSettings) return;
    if (delegate) delegate->homeCell(*this, 0);
    imageLinkCellsPerform(shareSettings, nullptr);
}

}  // namespace kartova
