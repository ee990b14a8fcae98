#include "kartova/profile/MapCardCell.hpp"

#include "kartova/elements/base/CheckMarkView.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/keys/ThemeKeysShared.hpp"
#include "kartova/profile/KovaAddressCardCell.hpp"
#include "kartova/profile/KovaStoreCardCell.hpp"
#include "kartova/profile/ProfileCardCells.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

#include <utility>

namespace kartova {

namespace {
using MapCard = keys::theme::BottomCardViews::AddressCard;
}

template <class Base>
void MapCardCell<Base>::setupUI() {
    Base::setupUI();
    initCardStyle();
    initSnapShotImageView();
    initNameLabel();
    initCheckMarkView();
    initThemes();
}

template <class Base>
void MapCardCell<Base>::applyAttribute(const ReusebleCellAttribute& attribute) {
    Base::applyAttribute(attribute);
    initSnapShotImageView();
    initNameLabel();
    initCheckMarkView();
    initCardStyle();
}

template <class Base>
void MapCardCell<Base>::initSnapShotImageView() {
    const auto size = this->containerViewFrame.size;
    const ui::Float p = this->padding;
    if (!snapShotImageView) {
        snapShotImageView = ui::View::make<ui::ImageView>();
        snapShotImageView->setAccessibilityIdentifier(std::string(this->typeName()) + "_snapShotImageView");
        snapShotImageView->setContentMode(ui::ContentMode::scaleAspectFill);
        snapShotImageView->setClipsToBounds(true);
        snapShotImageView->setBackgroundColor(ui::Color::clear());
        this->addSubview(snapShotImageView);
    }
    const ui::Float height = 0.75 * (size.height - p);
    snapShotImageView->setFrame({p, p, size.width - 2 * p, height});
    ProfileCards::maskTopCorners(*snapShotImageView, snapShotCornerRadius(height));
}

template <class Base>
void MapCardCell<Base>::initNameLabel() {
    const auto size = this->containerViewFrame.size;
    const ui::Float p = this->padding;
    if (!nameLabel) {
        nameLabel = ui::View::make<ui::Label>();
        nameLabel->setAccessibilityIdentifier(std::string(this->typeName()) + "_nameLabel");
        ThemeBindings::set_textColor(*nameLabel, std::string(MapCard::addressCardNameLabelTextColor));
        nameLabel->setBackgroundColor(ui::Color::clear());
        nameLabel->setTextAlignment(ui::TextAlignment::center);
        // A long store name wraps onto a second line under the picture rather than losing its end.
        nameLabel->setNumberOfLines(2);
        this->addSubview(nameLabel);
    }
    const auto& picture = snapShotImageView->frame();
    nameLabel->setFrame({p, picture.maxY(), size.width - 2 * p, size.height - picture.height() - p});
}

template <class Base>
void MapCardCell<Base>::initCheckMarkView() {
    const auto& c = this->containerViewFrame;
    const ui::Float h = c.height();
    if (!checkMarkView) {
        checkMarkView = ui::View::make<CheckMarkView>();
        checkMarkView->setAccessibilityIdentifier(std::string(this->typeName()) + "_checkMarkView");
        checkMarkView->setBackgroundColor(ui::Color::black());
        this->addSubview(checkMarkView);
    }
    // The carousel mirrors its cards' order right to left, and the mark its corner with it.
    const ui::Float x = Utilities::isRTL() ? c.minX() - h / 12 : c.maxX() - h / 4;
    checkMarkView->setFrame({x, -h / 12, h / 3, h / 3});
    // The check stays inside its round badge.
    checkMarkView->padding = h / 12;
    checkMarkView->lineWidth = 2;
}

template <class Base>
void MapCardCell<Base>::showNameAndPicture(const std::string& name, std::shared_ptr<const ui::Image> image,
                                           const std::optional<std::string>& imageURL) {
    nameLabel->setText(name);
    ThemeBindings::set_image(*snapShotImageView, std::string(keys::theme::BottomCardViews::mapPlaceholderImage));
    if (image) {
        snapShotImageView->setImage(std::move(image));
    } else if (imageURL) {
        setImageWithURL(*imageURL);
    } else {
        setSnapShotImage();
    }
}

template class MapCardCell<KovaAddressCardCell>;
template class MapCardCell<KovaStoreCardCell>;

// --- The nib cards ----------------------------------------------------------------------------

void MapNibCardCell::build(MapNibCardCell& cell) {
    cell.setFrame({0, 0, 260, 240});
    cell.initContainerView();
    cell.mapSnapshotImageVIew = ui::View::make<ui::ImageView>(ui::Rect{8, 8, 244, 174});
    cell.mapSnapshotImageVIew->setClipsToBounds(true);
    cell.addSubview(cell.mapSnapshotImageVIew);
    cell.addressNameLabel = ui::View::make<ui::Label>(ui::Rect{8, 182, 244, 50});
    cell.addSubview(cell.addressNameLabel);
}

void MapNibCardCell::awakeFromNib() {
    ReusebleCell::awakeFromNib();
    style();
}

void MapNibCardCell::style() {
    ThemeBindings::setT_backgroundColor(*this, std::string(MapCard::addressCardBackgroundColor));
    if (mapSnapshotImageVIew) {
        mapSnapshotImageVIew->setContentMode(ui::ContentMode::scaleAspectFill);
        ProfileCards::maskTopCorners(*mapSnapshotImageVIew, ProfileCards::addressCardCornerRadius - padding);
    }
    if (addressNameLabel) {
        ThemeBindings::set_textColor(*addressNameLabel, std::string(MapCard::addressCardNameLabelTextColor));
        addressNameLabel->setBackgroundColor(ui::Color::clear());
        addressNameLabel->setTextAlignment(ui::TextAlignment::center);
    }
}

void MapNibCardCell::shadeCard() {
    ViewExtensions::setCardView(*this, cornerRadius, 2, {0.5, 1}, 0.35f, ui::Color::black());
}

}  // namespace kartova
