#include "kartova/profile/AddressCardView.hpp"

#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/profile/AddressCardFrameCell.hpp"
#include "kartova/profile/ProfileCardCells.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

namespace {
using Card = keys::theme::BottomCardViews::AddressCard;
}

AddressCardView::AddressCardView() = default;

AddressCardView::AddressCardView(const ui::Rect& frame) : ui::View(frame) {}

void AddressCardView::registerNib(ui::ScreenRegistry& registry) {
    registry.registerNib(nibName, [](std::any&) -> std::shared_ptr<ui::View> {
        auto card = ui::View::make<AddressCardView>(ui::Rect{0, 0, 300, cardHeightForDevice()});
        card->setAccessibilityIdentifier("AddressCardView");
        card->mapSnapshotImage = ui::View::make<ui::ImageView>();
        card->mapSnapshotImage->setAccessibilityIdentifier("AddressCardView_mapSnapshotImage");
        card->addSubview(card->mapSnapshotImage);
        card->addressTitleLabel = ui::View::make<ui::Label>();
        card->addressTitleLabel->setAccessibilityIdentifier("AddressCardView_addressTitleLabel");
        ThemeBindings::set_font(*card->addressTitleLabel, std::string(Card::addressCardNameLabelTextFont));
        card->addSubview(card->addressTitleLabel);
        return card;
    });
}

std::shared_ptr<AddressCardView> AddressCardView::initAddressCardView(const ui::Rect& frame,
                                                                      const std::optional<UserAddress>& address,
                                                                      std::shared_ptr<const ui::Image> image,
                                                                      const std::optional<std::string>& imageURL) {
    auto card = ui::ScreenRegistry::shared().loadNib<AddressCardView>(nibName);
    if (!card) return nullptr;
    card->setFrame(frame);
    card->updateCard(address, std::move(image), imageURL);
    return card;
}

void AddressCardView::updateCard(const std::optional<UserAddress>& newAddress, std::shared_ptr<const ui::Image> image,
                                 const std::optional<std::string>& imageURL) {
    address = newAddress;
    std::optional<std::string> title = address ? address->name() : std::nullopt;
    if (title && title->empty()) title = address->city();
    if (addressTitleLabel) addressTitleLabel->setText(title.value_or(""));
    if (!mapSnapshotImage) return;
    ThemeBindings::set_image(*mapSnapshotImage, std::string(keys::theme::BottomCardViews::mapPlaceholderImage));
    if (ProfileCards::showGivenPicture(mapSnapshotImage, std::move(image), imageURL, true) || !address) return;
    const auto location = address->location();
    const auto texts = AddressCardFrameCell::locationTexts(location);
    if (!texts) return;
    std::weak_ptr<ui::View> weak = shared_from_this();
    Utilities::getMapSnapShotForAddress(false, texts->second, texts->first, AddressCardFrameCell::kSnapshotDistance,
                                        std::nullopt, 0, nullptr, [weak, location](Utilities::ImagePtr map) {
                                            auto self = std::static_pointer_cast<AddressCardView>(weak.lock());
                                            if (!self || !map || !self->address || self->address->location() != location)
                                                return;
                                            self->mapSnapshotImage->setImage(std::move(map));
                                        });
}

ui::Float AddressCardView::mapImageHeightForDevice() {
    switch (DeviceClass::screen()) {
        case DeviceTypes::iphonePlus:
        case DeviceTypes::iphoneXSMAX: return 187.5;
        case DeviceTypes::iphone5: return 135;
        case DeviceTypes::iphone6:
        case DeviceTypes::iphoneX: return 162;
    }
    return 162;
}

ui::Float AddressCardView::cardHeightForDevice() {
    switch (DeviceClass::screen()) {
        case DeviceTypes::iphonePlus:
        case DeviceTypes::iphoneXSMAX: return 250;
        case DeviceTypes::iphone5: return 180;
        case DeviceTypes::iphone6:
        case DeviceTypes::iphoneX: return 216;
    }
    return 216;
}

void AddressCardView::layoutSubviews() {
    ui::View::layoutSubviews();
    ThemeBindings::setT_backgroundColor(*this, std::string(Card::addressCardBackgroundColor));
    ViewExtensions::setCardView(*this, kCornerRadius, 2, {0.5, 1}, 0.35f, ui::Color::black());
    const ui::Float width = bounds().size.width;
    mapImageHeight_ = mapImageHeightForDevice();
    if (mapSnapshotImage) {
        mapSnapshotImage->setContentMode(ui::ContentMode::scaleAspectFill);
        mapSnapshotImage->setFrame({padding_, padding_, width - 2 * padding_, mapImageHeight_});
        ProfileCards::maskTopCorners(*mapSnapshotImage, ProfileCards::addressCardCornerRadius - padding_);
    }
    if (addressTitleLabel) {
        ThemeBindings::set_textColor(*addressTitleLabel, std::string(Card::addressCardNameLabelTextColor));
        addressTitleLabel->setBackgroundColor(ui::Color::clear());
        addressTitleLabel->setTextAlignment(ui::TextAlignment::center);
        addressTitleLabel->setFrame(
            {0, mapImageHeight_ + padding_, width, cardHeightForDevice() - mapImageHeight_ - 2 * padding_});
    }
    // The last shadow wins over the card look's (its radius stays); nothing clips it.
    layer().setShadowColor(ui::Color::black());
    layer().setShadowOffset({0, 1.5});
    layer().setShadowOpacity(0.5f);
    layer().setMasksToBounds(false);
}

}  // namespace kartova
