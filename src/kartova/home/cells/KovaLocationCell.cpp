#include "kartova/home/cells/KovaLocationCell.hpp"

#include "foundation/JsonReader.hpp"
#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/ManagerStoreQueries.hpp"
#include "kartova/util/Utilities.hpp"
#include "location/Location.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

#include <sstream>

namespace kartova {
namespace {

bool locationCellAuthorized() {
    const auto status = location::LocationManager::authorizationStatus();
    return status == location::AuthorizationStatus::authorizedAlways ||
           status == location::AuthorizationStatus::authorizedWhenInUse;
}

std::string locationCellCoordinateText(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

void KovaLocationCell::setupCell(ui::NavigationController* navigation, std::optional<KartovaUser> withUser,
                                 const std::shared_ptr<HPStoreSectionSettings>&) {
    navigationController = navigation;
    if (withUser) user = std::move(withUser);
}

LocationCell::LocationCell() {
    containerView = ui::View::make<ui::View>();
    snapShotImageView = ui::View::make<ui::ImageView>();
    headerLabel = ui::View::make<ui::Label>();
    shopName = ui::View::make<ui::Label>();
    shopAddress = ui::View::make<ui::Label>();
    contentView()->addSubview(containerView);
    for (const auto& view : {std::static_pointer_cast<ui::View>(snapShotImageView), std::static_pointer_cast<ui::View>(headerLabel),
                             std::static_pointer_cast<ui::View>(shopName), std::static_pointer_cast<ui::View>(shopAddress)}) {
        containerView->addSubview(view);
    }
    ThemeBindings::set_text(*headerLabel, std::string(keys::text::HomePage::Location::topLabelText));
    shopName->setNumberOfLines(2);
}

void LocationCell::setCellView() {
    using Theme = keys::theme::HomePage::CellLocation;
    contentView()->setClipsToBounds(true);
    contentView()->setBackgroundColor(ui::Color::clear());
    layer().setCornerRadius(5);
    ThemeBindings::set_borderColor(layer(), std::string(Theme::backgroundColor));
    layer().setBorderWidth(0.5);
    layer().setShadowOpacity(0.5);
    layer().setShadowColor(ui::Color::black());
    layer().setShadowRadius(2);
    layer().setShadowOffset(ui::Size{0, 2});
    containerView->setClipsToBounds(true);
    ThemeBindings::setT_backgroundColor(*containerView, std::string(Theme::backgroundColor));
    containerView->layer().setCornerRadius(5);
    ThemeBindings::set_font(*headerLabel, std::string(Theme::labelTopTextFont));
    ThemeBindings::set_font(*shopName, std::string(Theme::labelMiddleTextFont));
    ThemeBindings::set_font(*shopAddress, std::string(Theme::labelBottomTextOpenFont));
    snapShotImageView->setContentMode(ui::ContentMode::scaleAspectFill);
    snapShotImageView->setClipsToBounds(true);
}

void LocationCell::setupCell(ui::NavigationController* navigation, std::optional<KartovaUser> withUser,
                             const std::shared_ptr<HPStoreSectionSettings>& settings) {
    KovaLocationCell::setupCell(navigation, std::move(withUser), settings);
    setCellView();
    loadMap();
}

std::string LocationCell::getCity(const Json& address) {
    if (!address.is_object()) return " ";
    const auto* city = Utilities::getValue(address, {"city"}, false);
    return city && city->is_string() ? city->get<std::string>() : " ";
}

void LocationCell::loadMap() {
    using Text = keys::text::HomePage::Location;
    // The map's share of the card follows the access at the next layout pass.
    setNeedsLayout();
    if (!locationCellAuthorized()) {
        ThemeBindings::set_text(*shopName, std::string(Text::nearestStoreLabel));
        ThemeBindings::set_text(*shopAddress, std::string(Text::allowAccess));
        updateWidths();
        return;
    }
    const auto store = Manager::DBGetNearestStore(kNearestStoreRadius);
    if (!store) {
        Utilities::print("Store is nil");
        return;
    }
    const auto latitude = locationCellCoordinateText(store->storeLatitude());
    const auto longitude = locationCellCoordinateText(store->storeLongitude());
    std::weak_ptr<ui::View> weak = weak_from_this();
    Utilities::getMapSnapShotForAddress(true, longitude, latitude, 3500, ui::Size{256, 256}, 30, nullptr,
                                        [this, weak](Utilities::ImagePtr image) {
                                            if (!weak.lock() || !image) return;
                                            snapShotImageView->setImage(image);
                                            updateWidths();
                                        });
    ThemeBindings::set_text(*shopName, std::nullopt);
    ThemeBindings::set_text(*shopAddress, std::nullopt);
    shopName->setText(store->storeName());
    shopAddress->setText(getCity(foundation::parseJson(store->storeAddress()).value_or(Json())));
    nearestShop = store;
    updateWidths();
}

void LocationCell::updateWidths() {
    const auto width = bounds().width();
    if (locationCellAuthorized()) {
        imageViewWidth = width / 2;
        stackViewWidth = width / 2;
    } else {
        imageViewWidth = 0;
        stackViewWidth = width;
    }
    setNeedsLayout();
}

void LocationCell::layoutSubviews() {
    KovaLocationCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    containerView->setFrame(contentView()->bounds());
    imageViewWidth = locationCellAuthorized() ? size.width / 2 : 0;
    stackViewWidth = size.width - imageViewWidth;
    // The map sits at the leading edge, the texts beside it.
    const bool rtl = Utilities::isRTL();
    const ui::Float mapX = rtl ? size.width - imageViewWidth : 0;
    const ui::Float textX = rtl ? 0 : imageViewWidth;
    snapShotImageView->setFrame(ui::Rect{mapX, 0, imageViewWidth, size.height});
    const ui::Float inset = 14;
    const auto alignment = rtl ? ui::TextAlignment::right : ui::TextAlignment::left;
    for (auto* label : {headerLabel.get(), shopName.get(), shopAddress.get()}) label->setTextAlignment(alignment);
    headerLabel->setFrame(ui::Rect{textX + inset, size.height * 0.14, stackViewWidth - 2 * inset, 24});
    shopName->setFrame(ui::Rect{textX + inset, size.height * 0.36, stackViewWidth - 2 * inset, 44});
    shopAddress->setFrame(ui::Rect{textX + inset, size.height * 0.68, stackViewWidth - 2 * inset, 22});
}

}  // namespace kartova
