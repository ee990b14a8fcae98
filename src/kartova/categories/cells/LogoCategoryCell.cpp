#include "kartova/categories/cells/LogoCategoryCell.hpp"

#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/catalog/Store.hpp"

#include "ui/controls/ImageView.hpp"
#include "ui/layers/Layer.hpp"

#include <algorithm>
#include <cctype>

namespace kartova {
namespace {

constexpr const char* kLogoTileBorderColor = "Shelf.Categories.Cells.Category.BorderColor";
constexpr const char* kLogoTileNameColor = "Shelf.Categories.Cells.Category.CatNameTextColor";
constexpr const char* kLogoTileNameFont = "Shelf.Categories.Cells.Category.CatNameTextFont";

// The look both tiles share: a thin themed border on white, a scrolling title, and a picture
// size of a quarter of the tile less two points.
void logoTileSetUp(CategorySubMainCell& cell, const ui::Rect& frame, bool withTitle) {
    if (!withTitle) {
        cell.layer().setBorderWidth(0.4);
        ThemeBindings::set_borderColor(cell.layer(), std::string(kLogoTileBorderColor));
        cell.setBackgroundColor(ui::Color::white());
        return;
    }
    cell.title = std::make_shared<MarqueeLabel>(ui::Rect{0, 0, frame.size.width, 25}, 2.0, 10.0);
    cell.title->setType(MarqueeType::rightLeft);
    cell.title->setAnimationCurve(ui::AnimationCurve::easeInOut);
    cell.title->setLeadingBuffer(8);
    cell.title->setTrailingBuffer(8);
    cell.title->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_textColor(*cell.title, std::string(kLogoTileNameColor));
    ThemeBindings::set_font(*cell.title, std::string(kLogoTileNameFont));
    cell.contentView()->addSubview(cell.title);
}

// An address the loader can try: not empty and without blanks or control characters.
bool logoTileIsAddress(const std::string& text) {
    return !text.empty() && std::none_of(text.begin(), text.end(), [](unsigned char c) { return c <= ' '; });
}

ui::Size logoTileImageSize(const ui::Rect& frame) {
    const auto side = (frame.size.width - 8) * 0.25;
    return {side, side};
}

}  // namespace

LogoCategoryCell::LogoCategoryCell() : LogoCategoryCell(ui::Rect{0, 0, 120, 110}) {}

LogoCategoryCell::LogoCategoryCell(const ui::Rect& frame) : CategorySubMainCell(frame) { setupUI(frame); }

void LogoCategoryCell::setupUI(const ui::Rect& frame) {
    logoTileSetUp(*this, frame, false);
    viewWithImages = ui::View::make<ui::View>();
    viewWithImages->setFrame({0, 0, frame.size.width, frame.size.height});
    contentView()->addSubview(viewWithImages);
    logoTileSetUp(*this, frame, true);
    imageSize = logoTileImageSize(frame);
}

void LogoCategoryCell::layoutSubviews() {
    CategorySubMainCell::layoutSubviews();
    // The grid gives the tile its size after making it: the logo's size and place follow it,
    // so the logo stays centred across the tile rather than where the default size put it.
    imageSize = logoTileImageSize(bounds());
    if (viewWithImages) {
        viewWithImages->setFrame(contentView()->bounds());
        for (const auto& view : viewWithImages->subviews()) {
            if (std::dynamic_pointer_cast<ui::ImageView>(view)) {
                view->setFrame(logoFrame());
                break;
            }
        }
    }
    if (title) title->setFrame({0, 0, contentView()->bounds().size.width, title->frame().size.height});
}

ui::Rect LogoCategoryCell::logoFrame() const {
    const auto size = bounds().size;
    return {25, size.height / 2 - imageSize.height / 2, size.width - 50, imageSize.height};
}

void LogoCategoryCell::clearCell() {
    if (!viewWithImages) return;
    const auto subviews = viewWithImages->subviews();
    for (const auto& view : subviews) view->removeFromSuperview();
}

void LogoCategoryCell::setImagesForMultiRetailer(const Retailer& source) {
    auto area = viewWithImages->frame();
    area.origin.y = 0;
    viewWithImages->setFrame(area);
    const auto address = source.retailerClubLogo();
    const bool url = logoTileIsAddress(address);
    auto view = createImage(logoFrame(), url ? std::optional(address) : std::nullopt);
    if (!view->superview()) viewWithImages->addSubview(view);
}

std::shared_ptr<ui::ImageView> LogoCategoryCell::createImage(const ui::Rect& frame,
                                                            const std::optional<std::string>& imageURL) {
    ImageViewExtensions::LoadOptions options;
    options.showPreloader = true;
    options.placeholderImage = Manager::getProductPlaceHolder(false);
    for (const auto& view : viewWithImages->subviews()) {
        if (auto existing = std::dynamic_pointer_cast<ui::ImageView>(view)) {
            if (!imageURL) return existing;
            existing->setFrame(frame);
            ImageViewExtensions::loadImage(existing, *imageURL, options);
            return existing;
        }
    }
    auto view = ui::View::make<ui::ImageView>();
    view->setFrame(frame);
    view->setImage(options.placeholderImage);
    view->setContentMode(ui::ContentMode::scaleAspectFit);
    if (imageURL) ImageViewExtensions::loadImage(view, *imageURL, options);
    return view;
}

ImageSeriesCategoryCell::ImageSeriesCategoryCell() : ImageSeriesCategoryCell(ui::Rect{0, 0, 120, 110}) {}

ImageSeriesCategoryCell::ImageSeriesCategoryCell(const ui::Rect& frame) : CategorySubMainCell(frame) {
    logoTileSetUp(*this, frame, false);
    logoTileSetUp(*this, frame, true);
    const auto titleFrame = title->frame();
    viewWithImages = ui::View::make<ui::View>();
    viewWithImages->setFrame({0, titleFrame.maxY(), frame.size.width, frame.size.height - titleFrame.size.height});
    contentView()->addSubview(viewWithImages);
    imageSize = logoTileImageSize(frame);
}

void ImageSeriesCategoryCell::setSelected(bool selected) {
    CategorySubMainCell::setSelected(selected);
    ThemeBindings::setS_backgroundColor(*title, std::string(selected ? "Shelf.Categories.Cells.Category.SelectedCatLabelBackgroundColor"
                                                                     : "Shelf.Categories.Cells.Category.CatLabelBackgroundColor"));
    ThemeBindings::set_textColor(*title, std::string(selected ? "Shelf.Categories.Cells.Category.SelectedCatNameTextColor"
                                                              : kLogoTileNameColor));
}

}  // namespace kartova
