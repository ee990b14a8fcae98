#include "kartova/home/cells/HeaderPromoCell.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/URLText.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

#include <charconv>

namespace kartova {

HeaderPromoInnerCell::HeaderPromoInnerCell() {
    backgroundImage = ui::View::make<ui::ImageView>();
    headerImage = ui::View::make<ui::ImageView>();
    titleText = ui::View::make<ui::Label>();
    textLabel = ui::View::make<ui::Label>();
    buyButton = ui::View::make<LoadingButton>();
    for (const auto& view : {std::static_pointer_cast<ui::View>(backgroundImage), std::static_pointer_cast<ui::View>(headerImage),
                             std::static_pointer_cast<ui::View>(titleText), std::static_pointer_cast<ui::View>(textLabel),
                             std::static_pointer_cast<ui::View>(buyButton)}) {
        contentView()->addSubview(view);
    }
    headerImage->setContentMode(ui::ContentMode::scaleAspectFit);
    backgroundImage->setContentMode(ui::ContentMode::scaleAspectFit);
    using Header = keys::theme::HomePage::CellHeader;
    ThemeBindings::set_font(*titleText, std::string(Header::titleTextFont));
    ThemeBindings::set_textColor(*titleText, std::string(Header::titleTextColor));
    ThemeBindings::set_font(*textLabel, std::string(Header::textLabelFont));
    ThemeBindings::set_textColor(*textLabel, std::string(Header::textLabelColor));
    for (auto* label : {titleText.get(), textLabel.get()}) {
        label->setNumberOfLines(0);
        label->setTextAlignment(ui::TextAlignment::center);
    }
    ThemeBindings::resetLT(*buyButton);
    buyButton->titleLabel().setNumberOfLines(1);
    buyButton->titleLabel().setAdjustsFontSizeToFitWidth(true);
    buyButton->titleLabel().setTextAlignment(ui::TextAlignment::center);
    buyButton->setUserInteractionEnabled(false);
    buyButton->titleLabel().setFont(buyButton->titleLabel().font().withSize(13));
    buyButton->layer().setShadowOpacity(0);
}

void HeaderPromoInnerCell::configureImage() {
    headerImage->setUserInteractionEnabled(true);
    headerImage->setClipsToBounds(true);
    const auto placeholder = ResourceManager::shared().UIImageBy("DefaultPlaceholderImage", true);
    headerImage->setImage(placeholder);
    if (!imageURL) return;
    const auto url = urlForHomePageResourceURL(*imageURL);
    if (!url) return;
    ImageViewExtensions::LoadOptions options;
    options.showPreloader = true;
    options.placeholderImage = placeholder;
    ImageViewExtensions::loadImage(headerImage, *url, options);
}

void HeaderPromoInnerCell::changeImageSizeForAspectRatio(const std::string& ratio) {
    const auto colon = ratio.find(':');
    if (colon == std::string::npos) return;
    const auto part = [](std::string_view text) {
        long value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return error == std::errc() && end == text.data() + text.size() ? value : 1L;
    };
    const auto first = part(std::string_view(ratio).substr(0, colon));
    const auto second = part(std::string_view(ratio).substr(colon + 1));
    if (first == 0 || bounds().height() <= 0) return;
    imageHeightMultiplier = static_cast<double>(second) / static_cast<double>(first);
    setNeedsLayout();
}

void HeaderPromoInnerCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    if (!layedOutSubviews_ && bounds().height() > 0) {
        layedOutSubviews_ = true;
        if (rationString) {
            changeImageSizeForAspectRatio(*rationString);
            headerImage->setContentMode(ui::ContentMode::scaleAspectFit);
        } else {
            imageHeightMultiplier = 1.0;
            headerImage->setContentMode(ui::ContentMode::scaleAspectFill);
        }
    }
    const auto size = contentView()->bounds().size;
    backgroundImage->setFrame(contentView()->bounds());
    const auto imageHeight = size.height * std::min(imageHeightMultiplier, 1.0) * 0.6;
    headerImage->setFrame(ui::Rect{0, 0, size.width, imageHeight});
    titleText->setFrame(ui::Rect{12, imageHeight + 6, size.width - 24, 26});
    textLabel->setFrame(ui::Rect{12, imageHeight + 34, size.width - 24, 40});
    buyButton->setFrame(ui::Rect{(size.width - 120) / 2, size.height - 30 - 28, 120, 28});
}

HeaderPromoCell::HeaderPromoCell() {
    collectionView->registerClass<HeaderPromoInnerCell>(kCellIdentifier);
    collectionView->setClipsToBounds(true);
    contentView()->setBackgroundColor(ui::Color::clear());
    ThemeBindings::setT_backgroundColor(*this, std::string(keys::theme::HomePage::CellHeader::backgroundColor));
    layer().setCornerRadius(1.0);
    layer().setShadowColor(ui::Color::black());
    layer().setShadowOpacity(0.35);
    layer().setShadowRadius(2.0);
    layer().setShadowOffset(ui::Size{0, 0.5});
}

void HeaderPromoCell::fill(std::vector<std::shared_ptr<SectionData>> pages, std::string stripType, bool autoScroll) {
    sectionData = std::move(pages);
    bannerType = std::move(stripType);
    isAutoscrolling = autoScroll;
    configureCell();
    dataIsFetched = true;
}

std::shared_ptr<ui::CollectionViewCell> HeaderPromoCell::cellForItemAt(ui::CollectionView& view,
                                                                       const ui::IndexPath& indexPath) {
    auto cell = view.dequeueReusableCell(kCellIdentifier, indexPath);
    auto page = std::dynamic_pointer_cast<HeaderPromoInnerCell>(cell);
    if (!page) return std::make_shared<ui::CollectionViewCell>();
    if (!sectionData.empty()) {
        const auto& item = sectionData[static_cast<std::size_t>(indexPath.item) % sectionData.size()];
        page->imageURL = item ? item->imageURL : std::nullopt;
        page->configureImage();
    }
    return cell;
}

void HeaderPromoCell::didSelectItemAt(ui::CollectionView&, const ui::IndexPath& indexPath) {
    if (!isHomeCatalogueReady()) {
        startLoading();
        return;
    }
    if (sectionData.empty()) return;
    const auto& item = sectionData[static_cast<std::size_t>(indexPath.item) % sectionData.size()];
    KovaEventManager::current()->bannerClick(
        Json{{"strip_type", bannerType}, {"destination_link", item && item->link ? *item->link : ""}});
}

void HeaderPromoCell::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    BannerPromoCell::scrollViewWillBeginDragging(scrollView);
    KovaEventManager::current()->bannerSwipe(Json{{"strip_type", bannerType}});
}

}  // namespace kartova
