#include "kartova/checkout/popups/DefaultDeliveryCellFrame.hpp"

#include "foundation/Date.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultCheckoutManager.hpp"
#include "kartova/checkout/DefaultCheckoutPriceObject.hpp"
#include "kartova/elements/base/CheckMarkView.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/CalendarService.hpp"
#include "kartova/util/TimeRangeText.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/AttributedString.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/text/Label.hpp"

#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

namespace kartova {


namespace {

using CardTheme = PurchaseTheme::DeliveryTimeslot;
using TagTheme = PurchaseTheme::DeliveryTimeslot::PriceTag;

constexpr ui::Float kCardCornerRadius = 40;
constexpr const char* kCarImage = "kartova_delivery_truck";

enum DeliveryCardCorner : unsigned { cardTopLeft = 1, cardTopRight = 2, cardBottomLeft = 4, cardBottomRight = 8, cardAllCorners = 15 };

// A rectangle with only the named corners rounded.
ui::Path deliveryCardCorners(const ui::Rect& r, unsigned corners, ui::Float radius) {
    const ui::Float x0 = r.origin.x, y0 = r.origin.y, x1 = r.origin.x + r.size.width, y1 = r.origin.y + r.size.height;
    const ui::Float k = std::min(radius, std::min(r.size.width, r.size.height) / 2);
    const auto rad = [&](DeliveryCardCorner c) { return (corners & c) ? k : ui::Float(0); };
    constexpr double pi = std::numbers::pi;
    ui::Path path;
    path.moveTo({x0 + rad(cardTopLeft), y0});
    path.lineTo({x1 - rad(cardTopRight), y0});
    if (rad(cardTopRight) > 0) path.addArc({x1 - k, y0 + k}, k, -pi / 2, 0, true);
    path.lineTo({x1, y1 - rad(cardBottomRight)});
    if (rad(cardBottomRight) > 0) path.addArc({x1 - k, y1 - k}, k, 0, pi / 2, true);
    path.lineTo({x0 + rad(cardBottomLeft), y1});
    if (rad(cardBottomLeft) > 0) path.addArc({x0 + k, y1 - k}, k, pi / 2, pi, true);
    path.lineTo({x0, y0 + rad(cardTopLeft)});
    if (rad(cardTopLeft) > 0) path.addArc({x0 + k, y0 + k}, k, pi, 3 * pi / 2, true);
    path.close();
    return path;
}

// The mask follows the view's bounds as they were before the new frame.
void maskDeliveryCorners(ui::View& view, unsigned corners) {
    auto mask = std::make_shared<ui::ShapeLayer>();
    mask->setPath(deliveryCardCorners(view.bounds(), corners, kCardCornerRadius));
    mask->setFillColor(ui::Color::black());
    view.layer().setMask(mask);
}

}  // namespace

// --- PriceTagView --------------------------------------------------------------------------------

PriceTagView::PriceTagView(const ui::Rect& frame)
    : ui::View(frame),
      currencyLabel(ui::View::make<ui::Label>()),
      backgroundView(ui::View::make<ui::View>()),
      descriptionLabel(ui::View::make<ui::Label>()),
      priceLabel(ui::View::make<ui::Label>()),
      hostingView(ui::View::make<ui::View>()) {
    circle_ = std::make_shared<ui::ShapeLayer>();
    circle_->setFillColor(ResourceManager::shared().UIColorBy(TagTheme::backgroundColor));
    backgroundView->setFrame(bounds());
    backgroundView->layer().addSublayer(circle_);
    addSubview(backgroundView);

    ThemeBindings::set_text(*descriptionLabel, std::string(PurchaseLocalized::DeliveryTimeslot::PriceTag::description));
    ThemeBindings::set_font(*descriptionLabel, std::string(TagTheme::descriptionFont));
    ThemeBindings::set_textColor(*descriptionLabel, std::string(TagTheme::textColor));
    descriptionLabel->setTextAlignment(ui::TextAlignment::center);
    hostingView->addSubview(descriptionLabel);

    ThemeBindings::set_text(*currencyLabel, std::string(PurchaseLocalized::DeliveryTimeslot::PriceTag::currency));
    ThemeBindings::set_textColor(*currencyLabel, std::string(TagTheme::textColor));
    currencyLabel->setTextAlignment(ui::TextAlignment::right);

    hostingView->setClipsToBounds(false);
    addSubview(hostingView);
    ThemeBindings::set_textColor(*priceLabel, std::string(TagTheme::textColor));
    priceLabel->setTextAlignment(ui::TextAlignment::center);
    // The sign stands before the digits in either language, as the checkout's amounts write it.
    priceLabel->setSemanticContentAttribute(ui::SemanticContentAttribute::forceLeftToRight);
    hostingView->addSubview(priceLabel);
}

void PriceTagView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    backgroundView->setFrame(bounds());
    circle_->setPath(ui::Path::ovalIn(backgroundView->bounds()));
    circle_->setFrame(backgroundView->bounds());
    priceLabel->setFrame({0, 7, size.width, size.height / 2});
    const auto price = priceLabel->frame();
    descriptionLabel->setFrame({price.origin.x, price.origin.y + price.size.height - 10, price.size.width + 2,
                                size.height - price.size.height - price.origin.y});
}

void PriceTagView::setupPriceWith(const std::string& text) {
    // The badge's own runs: the currency label's text, the whole part with its point, the cents
    // raised; nothing stands between the sign and the figures. An amount is written with two
    // decimals; a text that is not one is shown as it came, without a sign.
    const auto value = DefaultCheckoutPriceObject::number(text);
    const std::string figures = value ? DefaultCheckoutPriceObject::money(*value) : text;
    const std::string sign = value ? currencyLabel->text() : std::string();
    const bool hasSign = !sign.empty();
    const auto point = figures.find('.');
    const std::string whole = figures.substr(0, point);
    std::string fraction;
    if (point != std::string::npos) {
        fraction = figures.substr(point + 1);
        fraction = fraction.substr(0, fraction.find('.'));
    }
    auto& resources = ResourceManager::shared();
    ui::TextAttributes currency;
    currency.font = resources.UIFontBy(TagTheme::currencyFont);
    currency.baselineOffset = 0;
    ui::TextAttributes digits;
    digits.font = resources.UIFontBy(TagTheme::digitsFont);
    ui::TextAttributes raised;
    raised.font = resources.UIFontBy(TagTheme::rightDigitsFont);
    raised.baselineOffset = 5;
    ui::AttributedString price;
    if (hasSign) price.append(ui::AttributedString(sign, currency));
    // A price without a fraction shows the whole part alone, without a dangling point.
    price.append(ui::AttributedString(point == std::string::npos ? whole : whole + ".", digits));
    if (!fraction.empty()) price.append(ui::AttributedString(fraction, raised));
    priceLabel->setAttributedText(price);
}

// --- DefaultDeliveryCellFrame ----------------------------------------------------------------------

DefaultDeliveryCellFrame::DefaultDeliveryCellFrame() : DefaultDeliveryCellFrame(ui::Rect{}) {}

DefaultDeliveryCellFrame::DefaultDeliveryCellFrame(const ui::Rect& frame)
    : ReusebleCell(frame),
      priceTagView(ui::View::make<PriceTagView>()),
      inactiveView(ui::View::make<ui::View>()),
      inactiveLabel(ui::View::make<ui::Label>()) {
    setupPass();
    setupPriceView();
}

void DefaultDeliveryCellFrame::applyAttribute(const ReusebleCellAttribute& attribute) {
    ReusebleCell::applyAttribute(attribute);
    if (isAttributesApplied) return;
    isAttributesApplied = true;
    setupPass();
}

void DefaultDeliveryCellFrame::layoutSubviews() {
    ReusebleCell::layoutSubviews();
    setupPass();
    // The carousel mirrors its cards' order right to left; the tag and the mark keep to the
    // corners they turn to, the tag at the top right there.
    const ui::Float tagX = Utilities::isRTL() ? containerViewFrame.size.width - 15 - 65 : 15;
    priceTagView->setFrame({tagX, 15, 65, 65});
}

void DefaultDeliveryCellFrame::setupPass() {
    initContainerView();
    const ui::Float w = containerViewFrame.size.width;
    const ui::Float h = containerViewFrame.size.height;
    setupCarImageView(w, h);
    setupRetailerImageView(w, h);
    setupDelivetyDetailsView(w, h);
    setupDelivetyDetails(w);
    setupDateLabel(w);
    setupTimeLabel(w);
    ViewExtensions::addPlatformCardShadow(*containerView);
    setupCheckMarkView(w, h);
    setupPriceView();
    setupInactiveView(w, h);
    setupInactiveLabel(w, h);
}

void DefaultDeliveryCellFrame::setupCarImageView(ui::Float w, ui::Float h) {
    if (!trackFrameImageView) {
        trackFrameImageView = ui::View::make<ui::ImageView>();
        trackFrameImageView->setContentMode(ui::ContentMode::scaleAspectFit);
        trackFrameImageView->setClipsToBounds(true);
        ThemeBindings::setT_backgroundColor(*trackFrameImageView, std::string(CardTheme::truckBackgroundColor));
        addSubview(trackFrameImageView);
    }
    maskDeliveryCorners(*trackFrameImageView, cardTopLeft | cardTopRight);
    trackFrameImageView->setFrame({0, 0, w, 2 * h / 3});
}

void DefaultDeliveryCellFrame::setupRetailerImageView(ui::Float w, ui::Float h) {
    if (!deliveryTrackImageView) {
        deliveryTrackImageView = ui::View::make<ui::ImageView>();
        deliveryTrackImageView->setContentMode(ui::ContentMode::scaleAspectFit);
        deliveryTrackImageView->setBackgroundColor(ui::Color::clear());
        deliveryTrackImageView->setImage(Utilities::getImage(kCarImage));
        // The truck drives the reading way: mirrored right to left.
        deliveryTrackImageView->setFlipsImageForRightToLeftLayoutDirection(true);
        deliveryTrackImageView->setSemanticContentAttribute(Utilities::isRTL()
                                                                ? ui::SemanticContentAttribute::forceRightToLeft
                                                                : ui::SemanticContentAttribute::forceLeftToRight);
        addSubview(deliveryTrackImageView);
    }
    deliveryTrackImageView->setFrame({0.241 * w, 0.172 * h, 0.518 * w, 0.372 * h});
}

void DefaultDeliveryCellFrame::setupDelivetyDetailsView(ui::Float w, ui::Float h) {
    if (!delivetyDetailsView) {
        delivetyDetailsView = ui::View::make<ui::View>();
        ThemeBindings::setT_backgroundColor(*delivetyDetailsView, std::string(CardTheme::dateTimeBackgroundColor));
        delivetyDetailsView->setClipsToBounds(false);
        addSubview(delivetyDetailsView);
    }
    maskDeliveryCorners(*delivetyDetailsView, cardBottomLeft | cardBottomRight);
    const auto top = trackFrameImageView->frame();
    delivetyDetailsView->setFrame({0, top.origin.y + top.size.height, w, h - top.size.height});
}

void DefaultDeliveryCellFrame::setupDelivetyDetails(ui::Float w) {
    if (!delivetyDetailsContent) {
        delivetyDetailsContent = ui::View::make<ui::View>();
        delivetyDetailsContent->setBackgroundColor(ui::Color::clear());
        delivetyDetailsContent->setClipsToBounds(false);
        delivetyDetailsView->addSubview(delivetyDetailsContent);
    }
    const ui::Float d = delivetyDetailsView->frame().size.height;
    delivetyDetailsContent->setFrame({0, 0.1 * d, w, 0.8 * d});
}

void DefaultDeliveryCellFrame::setupDateLabel(ui::Float w) {
    if (!dateInfoLabel) {
        dateInfoLabel = ui::View::make<ui::Label>();
        dateInfoLabel->setBackgroundColor(ui::Color::clear());
        dateInfoLabel->setTextAlignment(ui::TextAlignment::center);
        ThemeBindings::set_font(*dateInfoLabel, std::string(CardTheme::dateTextFont));
        ThemeBindings::set_textColor(*dateInfoLabel, std::string(CardTheme::dateTextColor));
        delivetyDetailsContent->addSubview(dateInfoLabel);
    }
    dateInfoLabel->setFrame({0, 0, w, delivetyDetailsContent->frame().size.height / 2});
}

void DefaultDeliveryCellFrame::setupTimeLabel(ui::Float w) {
    if (!timeInfoLabel) {
        timeInfoLabel = ui::View::make<ui::Label>();
        timeInfoLabel->setBackgroundColor(ui::Color::clear());
        timeInfoLabel->setTextAlignment(ui::TextAlignment::center);
        ThemeBindings::set_font(*timeInfoLabel, std::string(CardTheme::timeTextFont));
        ThemeBindings::set_textColor(*timeInfoLabel, std::string(CardTheme::timeTextColor));
        delivetyDetailsContent->addSubview(timeInfoLabel);
    }
    const auto date = dateInfoLabel->frame();
    timeInfoLabel->setFrame({0, date.origin.y + date.size.height - 4, w, date.size.height});
}

void DefaultDeliveryCellFrame::setupCheckMarkView(ui::Float w, ui::Float h) {
    if (!checkMarkView) {
        checkMarkView = ui::View::make<CheckMarkView>();
        addSubview(checkMarkView);
    }
    const ui::Float s = h / 6;
    checkMarkView->setFrame({Utilities::isRTL() ? 0.5 * s : w - 1.5 * s, 0.5 * s, s, s});
    checkMarkView->padding = 0.3 * checkMarkView->frame().size.width;
    checkMarkView->lineWidth = 2;
}

void DefaultDeliveryCellFrame::setupPriceView() {
    // On top of everything but the veil.
    addSubview(priceTagView);
    priceTagView->layer().setShouldRasterize(true);
    priceTagView->layer().setRasterizationScale(ui::Screen::main().scale());
    if (inactiveView->superview()) containerView->bringSubviewToFront(inactiveView.get());
}

void DefaultDeliveryCellFrame::setupInactiveView(ui::Float w, ui::Float h) {
    inactiveView->setBackgroundColor(ui::Color::white().withAlpha(0.9));
    maskDeliveryCorners(*inactiveView, cardAllCorners);
    inactiveView->setFrame({0, 0, w, h});
    if (!inactiveView->superview()) {
        inactiveView->setHidden(true);
        addSubview(inactiveView);
        containerView->bringSubviewToFront(inactiveView.get());
    }
}

void DefaultDeliveryCellFrame::setupInactiveLabel(ui::Float w, ui::Float h) {
    inactiveLabel->setFrame({0, 0, w, h});
    if (inactiveLabel->superview()) return;
    inactiveLabel->setTextAlignment(ui::TextAlignment::center);
    inactiveLabel->setNumberOfLines(0);
    ThemeBindings::set_textColor(*inactiveLabel, std::string(CardTheme::InactiveView::textColor));
    ThemeBindings::set_font(*inactiveLabel, std::string(CardTheme::InactiveView::textFont));
    ThemeBindings::set_text(*inactiveLabel, std::string(PurchaseLocalized::DeliveryTimeslot::inactiveText));
    inactiveView->addSubview(inactiveLabel);
}

std::string DefaultDeliveryCellFrame::dateLineText(const TimeSlot& slot) {
    const int day = foundation::Calendar(foundation::TimeZone::utc()).weekday(foundation::Date{slot.startInterval()});
    const auto& days = CalendarService::weekDays();
    const auto name = days.find(day);
    // Read at each fill, so a language change reaches the next card.
    const std::string weekday =
        name == days.end() ? std::string()
                           : ResourceManager::shared().LocalizedStringBy("HomePage.NewShopDescrView." + name->second);
    // The date as the order screens write one: day before month, points, a two-digit year.
    const auto date = foundation::DateFormatter("dd.MM.yy", foundation::TimeZone::utc()).format(foundation::Date{slot.startInterval()});
    return weekday.empty() ? date : weekday + ", " + date;
}

std::string DefaultDeliveryCellFrame::hoursLineText(const TimeSlot& slot) {
    const auto strings = slot.weekDayDateHourMinutesStrings();
    return timeRangeText(strings[2], strings[3]);
}

void DefaultDeliveryCellFrame::setData(const TimeSlot& slot, const std::optional<std::string>& /*retailerImageURL*/) {
    timeslot = slot;
    dateInfoLabel->setText(dateLineText(slot));
    timeInfoLabel->setText(hoursLineText(slot));
    if (const auto price = slot.price()) {
        priceTagView->setHidden(false);
        priceTagView->setupPriceWith(*price);
        priceTagView->setNeedsDisplay();
    } else {
        priceTagView->setHidden(true);
    }
}

void DefaultDeliveryCellFrame::updateState() {
    const auto& purchases = DefaultCheckoutManager::manager().purchaseArray;
    const auto checkout = purchases.empty() ? nullptr : purchases.front();
    // Without an open checkout there is no reserved slot to match.
    std::optional<TimeSlot> active;
    if (checkout && checkout->shippingDetails) active = checkout->shippingDetails->activeTimeslot;
    bool isActive = false;
    if (!active && !timeslot) isActive = true;
    else if (active && timeslot) isActive = active->isSameObject(*timeslot);
    const auto newState = isActive ? DeliveryCellState::active : DeliveryCellState::inactive;
    const bool changed = newState != state;
    state = newState;
    if (changed) changeVisualState(true);
}

void DefaultDeliveryCellFrame::changeVisualState(bool animated) {
    if (!checkMarkView) return;
    if (state == DeliveryCellState::active) {
        if (checkMarkView->state() != CheckMarkState::success) checkMarkView->set(CheckMarkState::success, animated);
    } else if (checkMarkView->state() != CheckMarkState::empty) {
        checkMarkView->set(CheckMarkState::empty, animated);
    }
    checkMarkView->setNeedsLayout();
    checkMarkView->layoutIfNeeded();
}

void DefaultDeliveryCellFrame::setInactiveStateUI(bool inactive, bool animated) {
    const double duration = animated ? 0.3 : 0;
    if (inactive && inactiveView->isHidden()) {
        inactiveView->setAlpha(0);
        inactiveView->setHidden(false);
        ui::View::animate(duration, [veil = inactiveView] { veil->setAlpha(1); });
    } else if (!inactive && !inactiveView->isHidden()) {
        std::weak_ptr<ui::View> weak = inactiveView;
        ui::View::animate(duration, [veil = inactiveView] { veil->setAlpha(0); },
                          [weak](bool) {
                              if (const auto veil = weak.lock()) veil->setHidden(true);
                          });
    }
}

}  // namespace kartova
