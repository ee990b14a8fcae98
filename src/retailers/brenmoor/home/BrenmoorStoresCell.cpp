#include "retailers/brenmoor/home/BrenmoorStoresCell.hpp"

#include "foundation/Date.hpp"
#include "foundation/JsonReader.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/ManagerStoreQueries.hpp"
#include "kartova/storepicker/StorePickerViewController.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/resources/CalendarService.hpp"
#include "kartova/util/PermissionSettings.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/TimeRangeText.hpp"
#include "kartova/util/Utilities.hpp"
#include "kartova/util/WorkingDayDetails.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/text/Label.hpp"

#include <charconv>
#include <sstream>
#include <vector>

namespace kartova {

namespace {

using StoresTheme = keys::theme::HomePage::CellLocation;
using StoresText = keys::text::HomePage::Location;

bool storesCellAuthorized() {
    const auto status = location::LocationManager::authorizationStatus();
    return status == location::AuthorizationStatus::authorizedAlways ||
           status == location::AuthorizationStatus::authorizedWhenInUse;
}

// The default decimal text of a degree value, as the map cache keys it.
std::string storesCellDegreesText(double value) {
    std::ostringstream text;
    text.precision(15);
    text << value;
    return text.str();
}

// The parts of a time text between its colons, empty ones dropped.
std::vector<std::string_view> timeParts(std::string_view time) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= time.size()) {
        const auto colon = time.find(':', start);
        const auto end = colon == std::string_view::npos ? time.size() : colon;
        if (end > start) parts.push_back(time.substr(start, end - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    return parts;
}

std::optional<int> smallNumber(std::string_view text) {
    if (text.empty() || text.size() > 2) return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "08:00:00" reads as "08:00": the label shows hours and minutes only.
std::string shownTime(std::string_view time) {
    const auto parts = timeParts(time);
    if (parts.size() < 2) return std::string(time);
    return std::string(parts[0]).append(":").append(parts[1]);
}

struct DaySpan {
    int open;
    int close;
    std::string openText;
    std::string closeText;
    bool wraps() const { return open > close; }
};

// The first span of the first entry for `day`, when it has both times and they read as times.
std::optional<DaySpan> spanOf(const std::vector<WorkingDayDetails>& days, int day) {
    for (const auto& entry : days) {
        if (!entry.weekDay || *entry.weekDay != day) continue;
        if (!entry.hours || entry.hours->empty()) return std::nullopt;
        const auto& first = entry.hours->front();
        if (!first.open || !first.close) return std::nullopt;
        const auto open = BrenmoorStoresCell::minutesOfDay(*first.open);
        const auto close = BrenmoorStoresCell::minutesOfDay(*first.close);
        if (!open || !close) return std::nullopt;
        return DaySpan{*open, *close, shownTime(*first.open), shownTime(*first.close)};
    }
    return std::nullopt;
}

std::string hoursText(const DaySpan& span) { return timeRangeText(span.openText, span.closeText); }

}  // namespace

// --- Opening state -----------------------------------------------------------------------------

std::optional<int> BrenmoorStoresCell::minutesOfDay(std::string_view time) {
    const auto parts = timeParts(time);
    if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
    const auto hour = smallNumber(parts[0]);
    const auto minute = smallNumber(parts[1]);
    if (!hour || !minute || *minute > 59 || *hour > 24 || (*hour == 24 && *minute != 0)) return std::nullopt;
    if (parts.size() == 3) {
        const auto second = smallNumber(parts[2]);
        if (!second || *second > 59) return std::nullopt;
    }
    return *hour * 60 + *minute;
}

std::optional<StoreOpeningToday> BrenmoorStoresCell::openingStateToday(std::string_view openingHours,
                                                                       std::optional<int> today, int minutes) {
    if (!today) return std::nullopt;
    const auto document = foundation::parseJson(openingHours);
    if (!document || !document->is_object()) return std::nullopt;
    const auto usualDays = document->find("usualDays");
    if (usualDays == document->end() || !usualDays->is_array()) return std::nullopt;
    std::vector<WorkingDayDetails> days;
    for (const auto& day : *usualDays) {
        if (!day.is_object()) return std::nullopt;
        days.push_back(WorkingDayDetails::fromJson(day));
    }
    // Yesterday's span past midnight still holds the store open in the early hours.
    const int yesterday = *today == 1 ? 7 : *today - 1;
    if (const auto before = spanOf(days, yesterday); before && before->wraps() && minutes <= before->close) {
        return StoreOpeningToday{StoreOpeningToday::Kind::open, hoursText(*before)};
    }
    const auto span = spanOf(days, *today);
    if (!span) return std::nullopt;
    if (minutes < span->open) {
        return StoreOpeningToday{StoreOpeningToday::Kind::closedUntil, span->openText};
    }
    if (span->wraps() || minutes <= span->close) return StoreOpeningToday{StoreOpeningToday::Kind::open, hoursText(*span)};
    return StoreOpeningToday{StoreOpeningToday::Kind::closed, ""};
}

bool BrenmoorStoresCell::setupOpeningHours(const std::optional<Store>& store) {
    if (!store) return false;
    const auto now = foundation::Calendar().components(foundation::Date::now());
    std::optional<StoreOpeningToday> state;
    try {
        state = openingStateToday(store->storeOpeningHours(), CalendarService::currentDayNumber(),
                                  now.hour * 60 + now.minute);
    } catch (const DecodingError& error) {
        Utilities::printError(error, "When trying to read the store's opening hours");
        return false;
    }
    if (!state) return false;
    switch (state->kind) {
        case StoreOpeningToday::Kind::open: setupOpenStyle(state->hours); break;
        case StoreOpeningToday::Kind::closedUntil: setupClosedUntilStyle(state->hours); break;
        case StoreOpeningToday::Kind::closed: setupClosedStyle(); break;
    }
    return true;
}

void BrenmoorStoresCell::setupOpenStyle(const std::string& text) {
    ThemeBindings::set_font(*bottomLabel, std::string(StoresTheme::labelBottomTextOpenFont));
    ThemeBindings::set_textColor(*bottomLabel, std::string(StoresTheme::labelBottomTextOpenColor));
    ThemeBindings::set_text(*bottomLabel, std::nullopt);
    ThemeBindings::_setText(*bottomLabel, "%@ " + text, {std::string(StoresText::bottomLabelTextOpen)});
}

void BrenmoorStoresCell::setupClosedUntilStyle(const std::string& text) {
    ThemeBindings::set_font(*bottomLabel, std::string(StoresTheme::labelBottomTextClosedFont));
    ThemeBindings::set_textColor(*bottomLabel, std::string(StoresTheme::labelBottomTextClosedColor));
    ThemeBindings::set_text(*bottomLabel, std::nullopt);
    ThemeBindings::_setText(*bottomLabel, "%@ " + text, {std::string(StoresText::bottomLabelTextClosedUntil)});
}

void BrenmoorStoresCell::setupClosedStyle() {
    ThemeBindings::set_font(*bottomLabel, std::string(StoresTheme::labelBottomTextClosedFont));
    ThemeBindings::set_textColor(*bottomLabel, std::string(StoresTheme::labelBottomTextClosedColor));
    // A pattern of the key alone: it also replaces an earlier open or closed-until pattern.
    ThemeBindings::set_text(*bottomLabel, std::nullopt);
    ThemeBindings::_setText(*bottomLabel, "%@", {std::string(StoresText::bottomLabelTextClose)});
}

// --- Building ----------------------------------------------------------------------------------

BrenmoorStoresCell::BrenmoorStoresCell() : locationManager(std::make_unique<location::LocationManager>()) {
    buildViews();
}

BrenmoorStoresCell::~BrenmoorStoresCell() = default;

void BrenmoorStoresCell::registerNib(ui::ScreenRegistry& registry) {
    registry.registerNib(nibName, [](std::any&) -> std::shared_ptr<ui::View> { return ui::View::make<BrenmoorStoresCell>(); });
}

void BrenmoorStoresCell::buildViews() {
    cellViewContainer = ui::View::make<ui::View>();
    contentView()->addSubview(cellViewContainer);

    permissionGrantedContainer = ui::View::make<ui::View>();
    gradientContainerView = ui::View::make<ui::View>();
    mapImageView = ui::View::make<ui::ImageView>();
    topLabel = ui::View::make<ui::Label>();
    middleLabel = ui::View::make<ui::Label>();
    bottomLabel = ui::View::make<ui::Label>();
    allStoresButton = ui::View::make<ui::Button>();
    cellViewContainer->addSubview(permissionGrantedContainer);
    permissionGrantedContainer->addSubview(mapImageView);
    permissionGrantedContainer->addSubview(gradientContainerView);
    for (const auto& view : {std::static_pointer_cast<ui::View>(topLabel), std::static_pointer_cast<ui::View>(middleLabel),
                             std::static_pointer_cast<ui::View>(bottomLabel), std::static_pointer_cast<ui::View>(allStoresButton)}) {
        gradientContainerView->addSubview(view);
    }

    noPermissionContainer = ui::View::make<ui::View>();
    backgroundImageView = ui::View::make<ui::ImageView>();
    pinImageView = ui::View::make<ui::ImageView>();
    noPermissionTextLabel = ui::View::make<ui::Label>();
    locateStoreButton = ui::View::make<ui::Button>();
    cellViewContainer->addSubview(noPermissionContainer);
    for (const auto& view : {std::static_pointer_cast<ui::View>(backgroundImageView), std::static_pointer_cast<ui::View>(pinImageView),
                             std::static_pointer_cast<ui::View>(noPermissionTextLabel),
                             std::static_pointer_cast<ui::View>(locateStoreButton)}) {
        noPermissionContainer->addSubview(view);
    }
    permissionGrantedContainer->setAlpha(0);
    cellViewContainer->setClipsToBounds(true);
    mapImageView->setClipsToBounds(true);
    backgroundImageView->setClipsToBounds(true);

    locateStoreButton->addTarget(this, [this](ui::Control&) { findStore(); }, ui::touchUpInside);
    allStoresButton->addTarget(this, [this](ui::Control&) { allStoresAction(); }, ui::touchUpInside);
}

void BrenmoorStoresCell::setupCell(ui::NavigationController* navigation, std::optional<KartovaUser> withUser,
                                   const std::shared_ptr<HPStoreSectionSettings>&) {
    if (dataIsFetched) return;
    navigationController = navigation;
    if (withUser) user = std::move(withUser);
    locationManager->setDelegate(std::shared_ptr<location::LocationManagerDelegate>(
        std::static_pointer_cast<BrenmoorStoresCell>(shared_from_this()), this));
    setupUI();
    loadMap();
    dataIsFetched = true;
}

void BrenmoorStoresCell::setupUI() {
    // The frames the styling reads (corner radii, the gradient) are the cell's own at this point.
    layoutIfNeeded();
    noPermissionContainer->setBackgroundColor(ui::Color::white());
    backgroundImageView->setContentMode(ui::ContentMode::scaleAspectFill);
    ThemeBindings::set_image(*backgroundImageView, std::string(StoresTheme::backgroundImage));
    pinImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    ThemeBindings::set_image(*pinImageView, std::string(StoresTheme::locationPinImage));

    noPermissionTextLabel->setNumberOfLines(0);
    noPermissionTextLabel->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_font(*noPermissionTextLabel, std::string(StoresTheme::noPermissionTextLabelTextFont));
    ThemeBindings::set_textColor(*noPermissionTextLabel, std::string(StoresTheme::noPermissionTextLabelTextColor));
    ThemeBindings::set_text(*noPermissionTextLabel, std::string(StoresText::noPermissionTextLabel));

    ThemeBindings::_setTitle(*locateStoreButton, std::string(StoresText::locateStoreButton), ui::controlStateNormal);
    ThemeBindings::_setTitleColor(*locateStoreButton, std::string(StoresTheme::locateStoreButtonTextColor),
                                  ui::controlStateNormal);
    ThemeBindings::set_font(locateStoreButton->titleLabel(), std::string(StoresTheme::locateStoreButtonTextFont));
    ThemeBindings::setT_backgroundColor(*locateStoreButton, std::string(StoresTheme::locateStoreButtonBackgroundColor));
    locateStoreButton->layer().setCornerRadius(locateStoreButton->frame().height() / 2);
    locateStoreButton->setClipsToBounds(true);

    // The texts read from the right in every language.
    ThemeBindings::set_font(*topLabel, std::string(StoresTheme::labelTopTextFont));
    ThemeBindings::set_textColor(*topLabel, std::string(StoresTheme::labelTopTextColor));
    topLabel->setTextAlignment(ui::TextAlignment::right);
    topLabel->setNumberOfLines(1);
    ThemeBindings::set_text(*topLabel, std::string(StoresText::topLabelText));

    ThemeBindings::set_font(*middleLabel, std::string(StoresTheme::labelMiddleTextFont));
    ThemeBindings::set_textColor(*middleLabel, std::string(StoresTheme::labelMiddleTextColor));
    middleLabel->setTextAlignment(ui::TextAlignment::right);
    middleLabel->setNumberOfLines(0);
    middleLabel->setLineBreakMode(ui::LineBreakMode::byWordWrapping);

    bottomLabel->setTextAlignment(ui::TextAlignment::right);
    bottomLabel->setNumberOfLines(1);

    ThemeBindings::_setTitleColor(*allStoresButton, std::string(StoresTheme::allStoresButtonTextColor), ui::controlStateNormal);
    ThemeBindings::set_font(allStoresButton->titleLabel(), std::string(StoresTheme::allStoresButtonTextFont));
    ThemeBindings::setT_backgroundColor(*allStoresButton, std::string(StoresTheme::allStoresBackgroundColor));
    allStoresButton->layer().setCornerRadius(allStoresButton->frame().height() / 2);
    allStoresButton->setClipsToBounds(true);
    ThemeBindings::_setTitle(*allStoresButton, std::string(StoresText::allStoresButtonText), ui::controlStateNormal);

    if (!StoreLinks::isFromAppStore()) {
        locateStoreButton->setAccessibilityIdentifier(std::string(Constants::accessibility::locateStoreButton));
        locateStoreButton->setAccessibilityElement(true);
        allStoresButton->setAccessibilityIdentifier(allStoresButtonIdentifier);
        allStoresButton->setAccessibilityElement(true);
    }

    mapImageView->setContentMode(ui::ContentMode::scaleToFill);

    // Left to right, from the first colour to the second.
    gradientLayer = ui::GradientLayer::create();
    gradientLayer->setFrame(gradientContainerView->bounds());
    const auto& resources = ResourceManager::shared();
    gradientLayer->setColors({resources.UIColorBy(StoresTheme::backgroundGradientTopColor),
                              resources.UIColorBy(StoresTheme::backgroundGradientBottomColor)});
    gradientLayer->setStartPoint({0, 0.5});
    gradientLayer->setEndPoint({1, 0.5});
    gradientContainerView->layer().insertSublayer(gradientLayer, 0);
}

void BrenmoorStoresCell::layoutSubviews() {
    KovaLocationCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    const ui::Float w = size.width;
    const ui::Float h = size.height;
    cellViewContainer->setFrame({0, 0, w, h});
    noPermissionContainer->setFrame({0, 0, w, h});
    permissionGrantedContainer->setFrame({0, 0, w, h});

    // The asking face: the picture behind, the pin, the question and the button under it.
    backgroundImageView->setFrame({0, 0, w, h});
    const ui::Float inset = 16;
    const ui::Float pin = std::min<ui::Float>(36, h * 0.22);
    pinImageView->setFrame({(w - pin) / 2, h * 0.08, pin, pin});
    const ui::Float buttonHeight = std::min<ui::Float>(36, h * 0.24);
    const ui::Float buttonWidth = std::min<ui::Float>(w - 2 * inset, 200);
    locateStoreButton->setFrame({(w - buttonWidth) / 2, h - h * 0.08 - buttonHeight, buttonWidth, buttonHeight});
    const ui::Float textTop = pinImageView->frame().maxY() + 4;
    noPermissionTextLabel->setFrame({inset, textTop, w - 2 * inset, locateStoreButton->frame().minY() - 4 - textTop});

    // The store face: the map at the start of the reading line, the texts on the gradient after
    // it (at the right in English, at the left in Hebrew).
    const ui::Float mapWidth = std::round(w * 0.42);
    const bool rtl = Utilities::isRTL();
    mapImageView->setFrame({rtl ? w - mapWidth : 0, 0, mapWidth, h});
    gradientContainerView->setFrame({rtl ? 0 : mapWidth, 0, w - mapWidth, h});
    const ui::Float textWidth = w - mapWidth - 2 * inset;
    const ui::Float line = h * 0.15;
    topLabel->setFrame({inset, h * 0.07, textWidth, line});
    middleLabel->setFrame({inset, topLabel->frame().maxY() + 2, textWidth, line * 2.2});
    bottomLabel->setFrame({inset, middleLabel->frame().maxY() + 2, textWidth, line});
    const ui::Float allHeight = std::min<ui::Float>(32, h * 0.2);
    const ui::Float allWidth = std::min<ui::Float>(textWidth, 150);
    allStoresButton->setFrame({inset + textWidth - allWidth, h - h * 0.07 - allHeight, allWidth, allHeight});
    // The gradient follows its container (a cell set up before its first layout would keep an
    // empty one).
    if (gradientLayer) gradientLayer->setFrame(gradientContainerView->bounds());
    // The buttons stay round at the size the page gives the cell after its set-up.
    locateStoreButton->layer().setCornerRadius(locateStoreButton->frame().height() / 2);
    allStoresButton->layer().setCornerRadius(allStoresButton->frame().height() / 2);

    switch (location::LocationManager::authorizationStatus()) {
        case location::AuthorizationStatus::notDetermined:
        case location::AuthorizationStatus::restricted:
        case location::AuthorizationStatus::denied:
            noPermissionContainer->setAlpha(1);
            permissionGrantedContainer->setAlpha(0);
            break;
        case location::AuthorizationStatus::authorizedAlways:
        case location::AuthorizationStatus::authorizedWhenInUse:
            noPermissionContainer->setAlpha(0);
            permissionGrantedContainer->setAlpha(1);
            break;
    }
}

// --- The store ---------------------------------------------------------------------------------

void BrenmoorStoresCell::loadMap() {
    if (mapAlreadyLoaded || !storesCellAuthorized()) return;
    const auto store = Manager::DBGetNearestStore(kNearestStoreRadius);
    if (!store) {
        Utilities::print("Store is nil");
        return;
    }
    ImageViewExtensions::showPreloaderView(*mapImageView);
    const auto longitude = storesCellDegreesText(store->storeLongitude());
    const auto latitude = storesCellDegreesText(store->storeLatitude());
    const auto frameSize = mapImageView->frame().size;
    const std::optional<ui::Size> size =
        frameSize.width > 0 && frameSize.height > 0 ? std::optional<ui::Size>(frameSize) : std::nullopt;
    // The shared helper answers from its cache at once, or draws the map once for every caller.
    const auto self = std::static_pointer_cast<BrenmoorStoresCell>(shared_from_this());
    Utilities::getMapSnapShotForAddress(true, longitude, latitude, kMapDistance, size, 0, nullptr,
                                        [self](Utilities::ImagePtr image) {
                                            if (!image) return;
                                            self->mapImageView->setImage(std::move(image));
                                            ImageViewExtensions::hidePreloaderView(*self->mapImageView);
                                        });
    middleLabel->setText(Utilities::getAddressFrom(store->storeAddress()));
    if (!setupOpeningHours(store)) {
        ThemeBindings::set_text(*bottomLabel, std::nullopt);
        bottomLabel->setText("");
    }
    nearestShop = store;
    mapAlreadyLoaded = true;
    // The face follows the permission at the next layout pass.
    setNeedsLayout();
}

// --- Buttons -----------------------------------------------------------------------------------

void BrenmoorStoresCell::reportTap() {
    if (delegate) delegate->homeCell(*this, 0);
}

void BrenmoorStoresCell::findStore() {
    switch (location::LocationManager::authorizationStatus()) {
        case location::AuthorizationStatus::authorizedAlways:
        case location::AuthorizationStatus::authorizedWhenInUse: locationManager->requestLocation(); break;
        case location::AuthorizationStatus::denied: askForChangePermission(); break;
        case location::AuthorizationStatus::notDetermined: locationManager->requestWhenInUseAuthorization(); break;
        default: Utilities::print("Error in determing location permission"); break;
    }
    reportTap();
}

void BrenmoorStoresCell::allStoresAction() {
    auto picker = std::make_shared<StorePickerViewController>();
    picker->setIsEditable(true);
    if (picker->descViewDrawer) picker->descViewDrawer->isUserInteractionEnabled = true;
    if (navigationController) navigationController->pushViewController(picker, true);
    reportTap();
}

void BrenmoorStoresCell::askForChangePermission() {
    using Texts = LocalizeManagerKeys::AddressPopup;
    const auto& resources = ResourceManager::shared();
    auto alert = ui::AlertController::make(resources.LocalizedStringBy(Texts::noPermissionAlertTitle),
                                           resources.LocalizedStringBy(Texts::noPermissionAlertMessage),
                                           ui::AlertController::Style::alert);
    alert->addAction(
        ui::AlertAction::make(resources.LocalizedStringBy(Texts::noPermissionAlertDontChange), ui::AlertAction::Style::cancel));
    alert->addAction(ui::AlertAction::make(resources.LocalizedStringBy(Texts::noPermissionAlertChange),
                                           ui::AlertAction::Style::defaultStyle,
                                           [](ui::AlertAction&) { openSettingsForLocationPerm(); }));
    Utilities::showAlert(alert);
}

// --- Location ----------------------------------------------------------------------------------

void BrenmoorStoresCell::refreshUser() {
    if (!user || user->isInvalidated()) user = Manager::DBGetCurrentUser(false);
}

void BrenmoorStoresCell::locationManagerDidChangeAuthorization(location::LocationManager&, location::AuthorizationStatus) {
    refreshUser();
    if (storesCellAuthorized()) loadMap();
    setNeedsLayout();
}

void BrenmoorStoresCell::locationManagerDidUpdateLocations(location::LocationManager&,
                                                           const std::vector<location::Location>& locations) {
    if (locations.empty()) return;
    const auto& first = locations.front();
    if (permissionGrantedContainer->alpha() == 0) {
        const auto asking = noPermissionContainer;
        const auto granted = permissionGrantedContainer;
        ui::View::animate(0.5, [asking, granted] {
            asking->setAlpha(0);
            granted->setAlpha(1);
        });
        refreshUser();
        if (storesCellAuthorized()) loadMap();
    }
    Utilities::print("User's location is ", first.coordinate().latitude, ",", first.coordinate().longitude);
}

void BrenmoorStoresCell::locationManagerDidFailWithError(location::LocationManager&, location::LocationError error) {
    const char* reason = error == location::LocationError::denied    ? "denied"
                         : error == location::LocationError::network ? "network"
                                                                     : "locationUnknown";
    Utilities::printError(reason, Json::object(), "The Brenmoor stores cell could not get the location");
}

}  // namespace kartova
