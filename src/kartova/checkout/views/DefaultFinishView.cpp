#include "kartova/checkout/views/DefaultFinishView.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/elements/base/PopUpContainerView.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/Switch.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <algorithm>
#include <array>

namespace kartova {


namespace {

// The finish card's keys are spelt out where they are bound.
constexpr const char* finishKey(const char* keyPath) { return keyPath; }

}  // namespace

DefaultFinishView::DefaultFinishView()
    : retailerImage(ui::View::make<ui::ImageView>()),
      topTextLabel(ui::View::make<ui::Label>()),
      middleTextlabel(ui::View::make<ui::Label>()),
      reminderLabel(ui::View::make<ui::Label>()),
      switcher(ui::View::make<ui::Switch>()),
      bottomTextLabel(ui::View::make<ui::Label>()),
      ratingView(ui::View::make<EmojiRatingView>()),
      confirmButton(ui::View::make<ui::Button>()) {
    setBackgroundColor(ui::Color::white());
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
             retailerImage, topTextLabel, middleTextlabel, reminderLabel, switcher, ratingView, bottomTextLabel,
             confirmButton}) {
        addSubview(view);
    }
    KARTOVA_OUTLET(retailerImage);
    KARTOVA_OUTLET(topTextLabel);
    KARTOVA_OUTLET(middleTextlabel);
    KARTOVA_OUTLET(reminderLabel);
    KARTOVA_OUTLET(switcher);
    KARTOVA_OUTLET(bottomTextLabel);
    KARTOVA_OUTLET(ratingView);
    KARTOVA_OUTLET(confirmButton);
    ui::setAccessibilityIdentifiers(*this);
}

std::shared_ptr<DefaultFinishView> DefaultFinishView::initFinishView(FinishViewState /*state*/,
                                                                     std::shared_ptr<FinishViewProtocol> delegate,
                                                                     const std::string& orderNumber) {
    auto view = ui::View::make<DefaultFinishView>();
    view->delegate = std::move(delegate);
    view->setupMainStackView();
    view->setupSuccessImage();

    auto& title = *view->topTextLabel;
    title.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    title.setTextAlignment(ui::TextAlignment::center);
    title.setNumberOfLines(2);
    title.setAdjustsFontSizeToFitWidth(true);
    ThemeBindings::set_text(title, finishKey("Purchase.FinishView.TopTextLabel"));
    ThemeBindings::set_font(title, finishKey("Purchase.FinishView.TopTextLabelFont"));
    ThemeBindings::set_textColor(title, finishKey("Purchase.FinishView.TopTextLabelColor"));

    auto& number = *view->middleTextlabel;
    number.setTextAlignment(ui::TextAlignment::center);
    number.setNumberOfLines(0);
    ThemeBindings::set_font(number, finishKey("Purchase.FinishView.MiddleTextLabelFont"));
    ThemeBindings::set_textColor(number, finishKey("Purchase.FinishView.MiddleTextLabelColor"));
    auto& resources = ResourceManager::shared();
    number.setText(resources.LocalizedStringBy(PurchaseLocalized::FinishView::middleTextLabelPrefix) + " " + orderNumber +
                   " " + resources.LocalizedStringBy(PurchaseLocalized::FinishView::middleTextLabelSuffix));

    auto& reminder = *view->reminderLabel;
    reminder.setTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
    reminder.setAdjustsFontSizeToFitWidth(true);
    reminder.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    ThemeBindings::set_text(reminder, finishKey("Purchase.FinishView.ReminderLabel"));
    ThemeBindings::set_font(reminder, finishKey("Purchase.FinishView.AddReminderFont"));
    ThemeBindings::set_textColor(reminder, finishKey("Purchase.FinishView.AddReminderColor"));

    view->setupRatingView();

    auto& closing = *view->bottomTextLabel;
    closing.setTextAlignment(ui::TextAlignment::center);
    closing.setAdjustsFontSizeToFitWidth(true);
    ThemeBindings::set_text(closing, finishKey("Purchase.FinishView.BottomTextLabel"));
    ThemeBindings::set_font(closing, finishKey("Purchase.FinishView.BottomTextLabelFont"));
    ThemeBindings::set_textColor(closing, finishKey("Purchase.FinishView.BottomTextLabelColor"));

    view->switcher->setOn(view->delegate && view->delegate->needsAddEventToCalendar());
    ThemeBindings::set_onTintColor(*view->switcher, finishKey("Purchase.FinishView.SwitcherActiveColor"));
    std::weak_ptr<DefaultFinishView> weak = view;
    view->switcher->addTarget(view.get(), [weak](ui::Control&) {
        if (const auto self = weak.lock()) self->switchChanged();
    }, ui::valueChanged);

    auto& confirm = *view->confirmButton;
    ThemeBindings::_setTitle(confirm, PurchaseLocalized::confirmButtonTitle, ui::controlStateNormal);
    ThemeBindings::_setTitleColor(confirm, "Purchase.FinishView.ConfirmButtonTextColor", ui::controlStateNormal);
    ThemeBindings::setS_backgroundColor(confirm, "Purchase.FinishView.ConfirmButtonBackgroundColor");
    return view;
}

void DefaultFinishView::setupSuccessImage() {
    retailerImage->setContentMode(ui::ContentMode::scaleAspectFit);
    if (const auto image = ResourceManager::shared().UIImageBy(finishKey("Purchase.FinishView.SuccessImage"), false)) {
        retailerImage->setImage(image);
        return;
    }
    // A theme without a success picture shows the platform's logo, when it has a valid one.
    const auto logo = Manager::defaultsGetString(Platform::Images::K_Logo_Url, DataStorageIdentificators::platform, false);
    if (!StringExtensions::isValidURL(logo)) return;
    ImageViewExtensions::LoadOptions options;
    options.animated = true;
    options.showPreloader = true;
    options.placeholderImage = Utilities::getImage("kartova_logo");
    ImageViewExtensions::loadImage(retailerImage, logo, options);
}

void DefaultFinishView::setupRatingView() {
    auto& rating = *ratingView;
    rating.setBackgroundColor(ui::Color::clear());
    // The card outlives none of its subviews' calls: the delegate shares the card's lifetime.
    rating.delegate = std::shared_ptr<EmojiRatingViewDelegate>(
        std::static_pointer_cast<DefaultFinishView>(shared_from_this()), static_cast<EmojiRatingViewDelegate*>(this));
    rating.selectedScale = 1;
    rating.deselectButtons(-1);
    const auto full = Utilities::getImage("Rating_full");
    rating.setEmoji({full, full, full, full, full});
    rating.setDeselectedEmoji({Utilities::getImage("Rating_empty1"), Utilities::getImage("Rating_empty2"),
                               Utilities::getImage("Rating_empty3"), Utilities::getImage("Rating_empty4"),
                               Utilities::getImage("Rating_empty5")});
    rating.rangeFromFirstSelection = true;
    rating.isRTL = Utilities::isRTL();
}

void DefaultFinishView::saveRating(EmojiRatingView&, int rating) { Utilities::print(rating); }

void DefaultFinishView::setScrollingBlock(bool block) {
    // The card sits in the container's main stack, so the container is an ancestor.
    for (auto* ancestor = superview(); ancestor; ancestor = ancestor->superview()) {
        auto* container = dynamic_cast<PopUpContainerView*>(ancestor);
        if (!container) continue;
        if (container->panGesture) container->panGesture->setEnabled(!block);
        return;
    }
}

void DefaultFinishView::setupMainStackView() {
    switch (DeviceClass::screen()) {
        case DeviceTypes::iphone5: topPadding = 12; bottomPadding = 16; break;
        case DeviceTypes::iphoneX: topPadding = 112; bottomPadding = 42; break;
        case DeviceTypes::iphone6:
        case DeviceTypes::iphonePlus:
        case DeviceTypes::iphoneXSMAX: topPadding = 56; bottomPadding = 42; break;
    }
}

void DefaultFinishView::switchChanged() {
    if (delegate) delegate->saveToCalendar(switcher->isOn());
}

void DefaultFinishView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    const ui::Float inset = 24;
    const ui::Float width = size.width - 2 * inset;
    // The texts, the switch row, the rating row and the button keep their heights. A card shorter
    // than the stack wants (in its popup, above the popup's own button row) takes the room from the
    // picture first, then from the gaps, so the rating never slides under the confirm button.
    constexpr ui::Float kTitle = 64, kNumber = 52, kSwitch = 31, kRating = 56, kClosing = 28, kButton = 52;
    constexpr ui::Float kPicture = 120, kSmallestPicture = 72;
    constexpr std::array<ui::Float, 6> kGaps{24, 12, 24, 24, 12, 16};  // the last one above the button
    const ui::Float fixed = kTitle + kNumber + kSwitch + kRating + kClosing + kButton;
    ui::Float gapsWanted = 0;
    for (const auto gap : kGaps) gapsWanted += gap;
    const ui::Float room = size.height - topPadding - bottomPadding - fixed;
    const ui::Float picture = std::clamp(room - gapsWanted, kSmallestPicture, kPicture);
    const ui::Float gapShare = gapsWanted > 0 ? std::clamp((room - picture) / gapsWanted, ui::Float(0.25), ui::Float(1)) : 1;
    const auto gap = [&](std::size_t index) { return kGaps[index] * gapShare; };

    ui::Float y = topPadding;
    retailerImage->setFrame({(size.width - picture) / 2, y, picture, picture});
    y += picture + gap(0);
    topTextLabel->setFrame({inset, y, width, kTitle});
    y += kTitle + gap(1);
    middleTextlabel->setFrame({inset, y, width, kNumber});
    y += kNumber + gap(2);
    const bool rtl = Utilities::isRTL();
    const ui::Float switchWidth = 51;
    switcher->setFrame({rtl ? inset : size.width - inset - switchWidth, y, switchWidth, kSwitch});
    reminderLabel->setFrame({rtl ? inset + switchWidth + 12 : inset, y, width - switchWidth - 12, kSwitch});
    y += kSwitch + gap(3);
    ratingView->setFrame({inset, y, width, kRating});
    y += kRating + gap(4);
    bottomTextLabel->setFrame({inset, y, width, kClosing});
    confirmButton->setFrame({inset, size.height - bottomPadding - kButton, width, kButton});
}

}  // namespace kartova
