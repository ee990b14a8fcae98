#include "retailers/brenmoor/checkout/BrenmoorSummaryViewController.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/analytics/StatusEvents.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultCheckoutManager.hpp"
#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/checkout/popups/CheckoutPopupScreens.hpp"
#include "kartova/checkout/views/CheckoutSelections.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/checkout/views/PurchaseFakeNavigationBar.hpp"
#include "kartova/carts/TimeSlot.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/TextKeysBrenmoorSummary.hpp"
#include "kartova/keys/ThemeKeysBrenmoorSummary.hpp"
#include "kartova/orders/DefaultOrderHistoryCustomizationLayer.hpp"
#include "kartova/orders/OrderDates.hpp"
#include "kartova/orders/OrderDetailCells.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/CalendarService.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/components/RadioButton.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/VisualEffectView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace kartova {
namespace {

using SummaryTexts = PurchaseLocalized::BrenmoorSummaryLocalized;
using Theme = PurchaseTheme::BrenmoorSummaryTheme;

constexpr const char* kCursorColor = "Login.WalkThroughScreen.TextCursorColor";
constexpr const char* kFieldActiveBorder = "Login.WalkThroughScreen.LoginPhone.NumberTextFieldActiveBorderColor";
constexpr const char* kFieldBorder = "Login.WalkThroughScreen.LoginPhone.NumberTextFieldBorderColor";
constexpr const char* kSampleAmount = "0.00";

// The page reads from the right in Hebrew: titles at the leading edge, amounts at the trailing one.
ui::TextAlignment leading() { return Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left; }
ui::TextAlignment trailing() { return Utilities::isRTL() ? ui::TextAlignment::left : ui::TextAlignment::right; }

std::shared_ptr<ui::Label> makeLabel() {
    auto label = ui::View::make<ui::Label>();
    label->setNumberOfLines(0);
    return label;
}

}  // namespace

std::string_view toString(OutOfStockChoice choice) {
    switch (choice) {
        case OutOfStockChoice::contactAboutAlternativeVariants: return "contactAboutAlternativeVariants";
        case OutOfStockChoice::notContactAboutAlternativeVariants: return "notContactAboutAlternativeVariants";
        case OutOfStockChoice::doNotProvideAlternativeProducts: return "doNotProvideAlternativeProducts";
    }
    return {};
}

std::optional<OutOfStockChoice> outOfStockChoiceFromString(std::string_view code) {
    for (const auto choice : {OutOfStockChoice::contactAboutAlternativeVariants,
                              OutOfStockChoice::notContactAboutAlternativeVariants,
                              OutOfStockChoice::doNotProvideAlternativeProducts}) {
        if (toString(choice) == code) return choice;
    }
    return std::nullopt;
}

BrenmoorSummaryViewController::BrenmoorSummaryViewController() = default;

BrenmoorSummaryViewController::~BrenmoorSummaryViewController() {
    *alive_ = false;
    if (scrollView) scrollView->setDelegate(nullptr);
    if (addCommentTextField) addCommentTextField->setDelegate(nullptr);
    for (auto* disposable : {&messagesDisposable_, &placingDisposable_, &disposableTimeSlot}) {
        if (*disposable) (*disposable)->dispose();
    }
}

std::shared_ptr<DefaultPurchaseCustomizationLayer> BrenmoorSummaryViewController::purchaseLayer() const {
    return DefaultPurchaseCustomizationLayer::current();
}

std::shared_ptr<DefaultCheckoutDataModel> BrenmoorSummaryViewController::checkoutModel() const {
    const auto& checkouts = DefaultCheckoutManager::manager().purchaseArray;
    if (!checkouts.empty() && checkouts.front()) return checkouts.front();
    return std::make_shared<DefaultCheckoutDataModel>();
}

// ---- Life cycle ---------------------------------------------------------------------------

void BrenmoorSummaryViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    buildViews();
    setupUI();
    setData();
    followPlacement();
}

void BrenmoorSummaryViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    setData();
}

void BrenmoorSummaryViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    layoutPage();
    layoutBlurredView();
}

void BrenmoorSummaryViewController::buildViews() {
    view().setBackgroundColor(ui::Color::white());
    scrollView = ui::View::make<ui::ScrollView>();
    view().addSubview(scrollView);
    retailerImageView = ui::View::make<ui::ImageView>();
    headerTitleLabel = makeLabel();
    summarySectionLabel = makeLabel();
    priceTitleLabel = makeLabel();
    priceValueLabel = makeLabel();
    discountTitleLabel = makeLabel();
    discountValueLabel = makeLabel();
    shippingTitleLabel = makeLabel();
    shippingValueLabel = makeLabel();
    totalTitleLabel = makeLabel();
    totalValueLabel = makeLabel();
    deliverySectionLabel = makeLabel();
    deliveryAddressLabel = makeLabel();
    deliveryTimeSlotLabel = makeLabel();
    deliveryCreditCardLabel = makeLabel();
    addCommentTextField = MaterialDesignTextField::make();
    ifNotInStockTitleLabel = makeLabel();
    contactAboutAlternativeVariantsButton = ui::View::make<ui::RadioButton>();
    notContactAboutAlternativeVariantsButton = ui::View::make<ui::RadioButton>();
    doNotProvideAlternativeProductsButton = ui::View::make<ui::RadioButton>();
    // One choice at a time.
    ui::RadioButton::group({contactAboutAlternativeVariantsButton, notContactAboutAlternativeVariantsButton,
                            doNotProvideAlternativeProductsButton});
    bottomContinueButton = ui::View::make<LoadingButton>();
    for (const auto& child : std::initializer_list<std::shared_ptr<ui::View>>{
             retailerImageView, headerTitleLabel, summarySectionLabel, priceTitleLabel, priceValueLabel,
             discountTitleLabel, discountValueLabel, shippingTitleLabel, shippingValueLabel, totalTitleLabel,
             totalValueLabel, deliverySectionLabel, deliveryAddressLabel, deliveryTimeSlotLabel,
             deliveryCreditCardLabel, addCommentTextField, ifNotInStockTitleLabel,
             contactAboutAlternativeVariantsButton, notContactAboutAlternativeVariantsButton,
             doNotProvideAlternativeProductsButton}) {
        scrollView->addSubview(child);
    }
    view().addSubview(bottomContinueButton);
    KARTOVA_OUTLET(scrollView);
    KARTOVA_OUTLET(retailerImageView);
    KARTOVA_OUTLET(headerTitleLabel);
    KARTOVA_OUTLET(summarySectionLabel);
    KARTOVA_OUTLET(priceTitleLabel);
    KARTOVA_OUTLET(priceValueLabel);
    KARTOVA_OUTLET(discountTitleLabel);
    KARTOVA_OUTLET(discountValueLabel);
    KARTOVA_OUTLET(shippingTitleLabel);
    KARTOVA_OUTLET(shippingValueLabel);
    KARTOVA_OUTLET(totalTitleLabel);
    KARTOVA_OUTLET(totalValueLabel);
    KARTOVA_OUTLET(deliverySectionLabel);
    KARTOVA_OUTLET(deliveryAddressLabel);
    KARTOVA_OUTLET(deliveryTimeSlotLabel);
    KARTOVA_OUTLET(deliveryCreditCardLabel);
    KARTOVA_OUTLET(addCommentTextField);
    KARTOVA_OUTLET(ifNotInStockTitleLabel);
    KARTOVA_OUTLET(contactAboutAlternativeVariantsButton);
    KARTOVA_OUTLET(notContactAboutAlternativeVariantsButton);
    KARTOVA_OUTLET(doNotProvideAlternativeProductsButton);
    KARTOVA_OUTLET(bottomContinueButton);
    ui::setAccessibilityIdentifiers(*this);
}

// The page's rows from the top, each as high as its text needs, at the page's margins.
void BrenmoorSummaryViewController::layoutPage() {
    const auto size = view().bounds().size;
    bottomContinueButton->setFrame({0, size.height - bottomContinueButtonHeight, size.width, bottomContinueButtonHeight});
    scrollView->setFrame({0, 0, size.width, std::max<ui::Float>(0, size.height - bottomContinueButtonHeight)});
    const ui::Float margin = 24;
    const ui::Float width = std::max<ui::Float>(0, size.width - 2 * margin);
    const ui::Float top = fakeNavBar ? fakeNavBar->frame().size.height - 44 : 20;
    ui::Float y = top + 8;
    const auto heightOf = [&](ui::Label& label, ui::Float w) {
        return std::max<ui::Float>(22, label.sizeThatFits({w, 10000}).height);
    };
    const auto place = [&](ui::View& v, ui::Float height, ui::Float gap) {
        v.setFrame({margin, y, width, height});
        y += height + gap;
    };
    retailerImageView->setFrame({margin, y, width, 40});
    y += 44;
    place(*headerTitleLabel, heightOf(*headerTitleLabel, width), 18);
    place(*summarySectionLabel, heightOf(*summarySectionLabel, width), 10);
    // A row: the title at the leading edge, its amount at the trailing one.
    const bool rtl = Utilities::isRTL();
    const ui::Float amount = std::min<ui::Float>(140, width / 2);
    const auto row = [&](ui::Label& title, ui::Label& value, ui::Float gap) {
        const ui::Float titleWidth = width - amount - 8;
        const ui::Float height = std::max(heightOf(title, titleWidth), heightOf(value, amount));
        const ui::Float titleX = rtl ? margin + amount + 8 : margin;
        const ui::Float valueX = rtl ? margin : margin + width - amount;
        title.setFrame({titleX, y, titleWidth, height});
        value.setFrame({valueX, y, amount, height});
        y += height + gap;
    };
    row(*priceTitleLabel, *priceValueLabel, 6);
    row(*discountTitleLabel, *discountValueLabel, 6);
    row(*shippingTitleLabel, *shippingValueLabel, 10);
    row(*totalTitleLabel, *totalValueLabel, 20);
    place(*deliverySectionLabel, heightOf(*deliverySectionLabel, width), 10);
    place(*deliveryAddressLabel, heightOf(*deliveryAddressLabel, width), 4);
    place(*deliveryTimeSlotLabel, heightOf(*deliveryTimeSlotLabel, width), 4);
    place(*deliveryCreditCardLabel, heightOf(*deliveryCreditCardLabel, width), 8);
    place(*addCommentTextField, 48, 16);
    place(*ifNotInStockTitleLabel, heightOf(*ifNotInStockTitleLabel, width), 8);
    for (auto* option : {contactAboutAlternativeVariantsButton.get(), notContactAboutAlternativeVariantsButton.get(),
                         doNotProvideAlternativeProductsButton.get()}) {
        place(*option, 36, 2);
    }
    scrollView->setContentSize({size.width, y + 16});
    slicedTexts.update(*scrollView);
    if (fakeNavBar) {
        fakeNavBar->setFrame({0, 0, size.width, fakeNavBar->frame().size.height});
        view().bringSubviewToFront(fakeNavBar.get());
    }
    if (backButton) view().bringSubviewToFront(backButton.get());
}

void BrenmoorSummaryViewController::layoutBlurredView() {
    if (!blurredView) return;
    const auto size = view().bounds().size;
    blurredView->setFrame({0, 0, size.width, size.height - bottomContinueButton->frame().size.height});
}

// ---- Set-up -------------------------------------------------------------------------------

void BrenmoorSummaryViewController::setupUI() {
    initFloatingNavigationBar();
    setupScrollView();
    setupRetailerImageView();
    setupHeaderTitleLabel();
    setupSummarySectionLabel();
    setupPriceTitleLabel();
    setupPriceValueLabel();
    setupDiscountTitleLabel();
    setupDiscountValueLabel();
    setupShippingTitleLabel();
    setupShippingValueLabel();
    setupTotalTitleLabel();
    setupTotalValueLabel();
    setupDeliverySectionLabel();
    setupDeliveryAddressLabel();
    setupDeliveryTimeslotLabel();
    setupDeliveryCreditCardLabel();
    setupAddCommentTextField();
    setupIfNotInStockTitleLabel();
    setupContactAboutAlternativeVariantsButton();
    setupNotContactAboutAlternativeVariantsButton();
    setupDoNotProvideAlternativeProductsButton();
    setupBottomContinueButton();
    setupBlurredView();
}

void BrenmoorSummaryViewController::initFloatingNavigationBar() {
    if (fakeNavBar) return;
    const ui::Float height = DeviceClass::screen() == DeviceTypes::iphoneX ? 88 : 64;
    fakeNavBar = ui::View::make<PurchaseFakeNavigationBar>(ui::Rect{0, 0, view().bounds().size.width, height});
    if (fakeNavBar->label) ThemeBindings::set_text(*fakeNavBar->label, PurchaseLocalized::navigationBarTitleForSummary);
    fakeNavBar->setAlpha(0);
    view().addSubview(fakeNavBar);
    view().bringSubviewToFront(fakeNavBar.get());
    initBackButton();
}

void BrenmoorSummaryViewController::initBackButton() {
    const ui::Float y = DeviceClass::screen() == DeviceTypes::iphoneX ? 50 : 25.5;
    backButton = ui::View::make<ui::Button>();
    // The cross stands at the bar's far end, the left one right to left.
    const ui::Float width = ui::Screen::main().bounds().size.width;
    backButton->setFrame({Utilities::isRTL() ? 15 : width - 15 - 33, y, 33, 33});
    backButton->setTransform(ui::AffineTransform::identity());
    ThemeBindings::_setImage(*backButton, PurchaseTheme::backButtonImage, ui::controlStateNormal);
    backButton->setTintColor(ui::Color::black());
    std::weak_ptr<bool> alive = alive_;
    backButton->addTarget(this, [this, alive](ui::Control&) {
        if (alive.lock()) dissmissMe();
    }, ui::touchUpInside);
    backButton->setAccessibilityIdentifier("BrenmoorSummaryViewController_backButton");
    view().addSubview(backButton);
    view().bringSubviewToFront(backButton.get());
}

void BrenmoorSummaryViewController::dissmissMe() {
    ui::endEditing(view(), true);
    if (disposableTimeSlot) disposableTimeSlot->dispose();
    if (const auto purchase = purchaseLayer()) purchase->nextPage();
}

void BrenmoorSummaryViewController::setupScrollView() {
    scrollView->setDelegate(this);
    scrollView->setContentInset({0, 0, contentBottomInset, 0});
}

void BrenmoorSummaryViewController::showHideNavigationBar() {
    if (!fakeNavBar) return;
    auto* navigation = navigationController();
    const ui::Float reference = navigation ? navigation->navigationBar().bounds().size.height : 44;
    const ui::Float offset = scrollView->contentOffset().y;
    fakeNavBar->layer().removeAllAnimations();
    if (offset > reference) {
        showNavigationBar();
    } else {
        hideNavigationBar();
    }
}

void BrenmoorSummaryViewController::showNavigationBar() {
    std::weak_ptr<bool> alive = alive_;
    ui::View::animate(navigationBarFadeDuration, 0, ui::animationCurveEaseOut | ui::animationBeginFromCurrentState,
                      [this, alive] {
                          if (alive.lock() && fakeNavBar) fakeNavBar->setAlpha(1);
                      });
}

void BrenmoorSummaryViewController::hideNavigationBar() {
    std::weak_ptr<bool> alive = alive_;
    ui::View::animate(navigationBarFadeDuration, 0, ui::animationCurveEaseOut | ui::animationBeginFromCurrentState,
                      [this, alive] {
                          if (alive.lock() && fakeNavBar) fakeNavBar->setAlpha(0);
                      });
}

void BrenmoorSummaryViewController::setupRetailerImageView() {
    retailerImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    ThemeBindings::set_image(*retailerImageView, Theme::retailerImage);
}

namespace {

void bindLabel(ui::Label& label, ui::TextAlignment alignment, const char* font, const char* colour,
               std::optional<std::string> textKey) {
    label.setTextAlignment(alignment);
    ThemeBindings::set_font(label, font);
    ThemeBindings::set_textColor(label, colour);
    if (textKey) ThemeBindings::set_text(label, *textKey);
}

std::string sampleAmount() { return KovaPriceView::priceText(std::string_view(kSampleAmount)); }

}  // namespace

// The full address ends with the separator its last part was given: the line ends at the text.
std::string BrenmoorSummaryViewController::addressLine(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == ',')) text.pop_back();
    return text;
}

// The slot as every order and checkout screen writes it ("Friday, 02.01.26, 12:00 - 14:00"), in
// the active language.
std::string BrenmoorSummaryViewController::slotText(const TimeSlot& slot) {
    return OrderDates::deliverySlotText(slot.startTime(), slot.endDate());
}

// Were the line to hold a right-to-left word before the date and hours, they would join its run:
// read left to right, a left-to-right mark (U+200E) before the line and before its first digit
// keeps the day, the date and the hours in that order.
std::string BrenmoorSummaryViewController::slotLine(std::string text) {
    if (Utilities::isRTL() || text.empty()) return text;
    const auto digit = text.find_first_of("0123456789");
    if (digit != std::string::npos) text.insert(digit, "\u200E");
    return "\u200E" + text;
}

namespace {

}  // namespace

void BrenmoorSummaryViewController::setupHeaderTitleLabel() {
    bindLabel(*headerTitleLabel, ui::TextAlignment::center, Theme::headerTitleTextFont, Theme::headerTitleTextColor,
              SummaryTexts::headerTitleLabel);
}
void BrenmoorSummaryViewController::setupSummarySectionLabel() {
    bindLabel(*summarySectionLabel, leading(), Theme::summarySectionLabelTextFont, Theme::summarySectionLabelTextColor,
              SummaryTexts::summarySectionTitle);
}
void BrenmoorSummaryViewController::setupPriceTitleLabel() {
    bindLabel(*priceTitleLabel, leading(), Theme::priceTitleLabelTextFont, Theme::priceTitleLabelTextColor,
              SummaryTexts::priceLabel);
}
void BrenmoorSummaryViewController::setupPriceValueLabel() {
    bindLabel(*priceValueLabel, trailing(), Theme::priceValueLabelTextFont, Theme::priceValueLabelTextColor, std::nullopt);
    priceValueLabel->setText(sampleAmount());
}
void BrenmoorSummaryViewController::setupDiscountTitleLabel() {
    bindLabel(*discountTitleLabel, leading(), Theme::discountTitleLabelTextFont, Theme::discountTitleLabelTextColor,
              SummaryTexts::discountLabel);
}
void BrenmoorSummaryViewController::setupDiscountValueLabel() {
    bindLabel(*discountValueLabel, trailing(), Theme::discountValueLabelTextFont, Theme::discountValueLabelTextColor,
              std::nullopt);
    discountValueLabel->setText(sampleAmount());
}
void BrenmoorSummaryViewController::setupShippingTitleLabel() {
    bindLabel(*shippingTitleLabel, leading(), Theme::shippingTitleLabelTextFont, Theme::shippingTitleLabelTextColor,
              SummaryTexts::shippingLabel);
}
void BrenmoorSummaryViewController::setupShippingValueLabel() {
    bindLabel(*shippingValueLabel, trailing(), Theme::shippingValueLabelTextFont, Theme::shippingValueLabelTextColor,
              std::nullopt);
    shippingValueLabel->setText(sampleAmount());
}
void BrenmoorSummaryViewController::setupTotalTitleLabel() {
    bindLabel(*totalTitleLabel, leading(), Theme::totalTitleLabelTextFont, Theme::totalTitleLabelTextColor,
              SummaryTexts::totalLabel);
}
void BrenmoorSummaryViewController::setupTotalValueLabel() {
    bindLabel(*totalValueLabel, trailing(), Theme::totalValueLabelTextFont, Theme::totalValueLabelTextColor, std::nullopt);
    totalValueLabel->setText(sampleAmount());
}
void BrenmoorSummaryViewController::setupDeliverySectionLabel() {
    bindLabel(*deliverySectionLabel, leading(), Theme::deliverySectionLabelTextFont, Theme::deliverySectionLabelTextColor,
              SummaryTexts::shippingSectionLabel);
}
void BrenmoorSummaryViewController::setupDeliveryAddressLabel() {
    bindLabel(*deliveryAddressLabel, leading(), Theme::deliverAddressLabelTextFont, Theme::deliverAddressLabelTextColor,
              std::nullopt);
    deliveryAddressLabel->setText(std::string());
}
void BrenmoorSummaryViewController::setupDeliveryTimeslotLabel() {
    bindLabel(*deliveryTimeSlotLabel, leading(), Theme::deliverAddressLabelTextFont, Theme::deliverAddressLabelTextColor,
              std::nullopt);
    deliveryTimeSlotLabel->setText(std::string());
}
void BrenmoorSummaryViewController::setupDeliveryCreditCardLabel() {
    bindLabel(*deliveryCreditCardLabel, leading(), Theme::deliveryCreditCardLabelTextFont,
              Theme::deliveryCreditCardLabelTextColor, std::nullopt);
    deliveryCreditCardLabel->setText(std::string());
}
void BrenmoorSummaryViewController::setupIfNotInStockTitleLabel() {
    bindLabel(*ifNotInStockTitleLabel, leading(), Theme::ifNotInStockTitleLabelTextFont,
              Theme::ifNotInStockTitleLabelTextColor, SummaryTexts::ifNotInStockLabel);
}

void BrenmoorSummaryViewController::setupAddCommentTextField() {
    auto& field = *addCommentTextField;
    field.setBackgroundColor(ui::Color::clear());
    field.setKeyboardType(ui::KeyboardType::defaultType);
    field.setKeyboardAppearance(ui::KeyboardAppearance::defaultAppearance);
    field.setTextAlignment(ui::TextAlignment::natural);
    field.setDelegate(this);
    field.setReturnKeyType(ui::ReturnKeyType::done);
    ThemeBindings::set_textColor(field, Theme::addCommentTextFieldTextColor);
    ThemeBindings::set_font(field, Theme::addCommentTextFieldTextFont);
    ThemeBindings::set_tintColor(field, kCursorColor);
    ThemeBindings::set_borderActiveColor(field, kFieldActiveBorder);
    ThemeBindings::set_borderInactiveColor(field, kFieldBorder);
    ThemeBindings::set_placeholderFont(field, Theme::addCommentTextFieldPlaceholderTextFont);
    ThemeBindings::set_placeholderColor(field, Theme::addCommentTextFieldPlaceholderTextColor);
    ThemeBindings::set_placeholder(field, SummaryTexts::addCommentPlaceholder);
    field.controller->isFloatingPlaceholderEnabled = false;
}

void BrenmoorSummaryViewController::setupRadioButton(ui::RadioButton& button, const char* titleKey,
                                                     const char* colorKey, const char* fontKey, bool selected) {
    auto& resources = ResourceManager::shared();
    auto unselected = resources.UIImageBy(Theme::buttonSelectionDefaultImage, true);
    auto chosen = resources.UIImageBy(Theme::buttonSelectionChosenImage, true);
    button.setIcons(unselected ? unselected : ui::Image::filled({1, 1}, ui::Color::clear()),
                    chosen ? chosen : ui::Image::filled({1, 1}, ui::Color::clear()));
    // The icon leads the title: on its right in Hebrew, on its left in English.
    button.setIconOnRight(Utilities::isRTL());
    ThemeBindings::_setTitle(button, std::string(titleKey), ui::controlStateNormal);
    ThemeBindings::_setTitleColor(button, std::string(colorKey), ui::controlStateNormal);
    ThemeBindings::set_font(button.titleLabel(), fontKey);
    button.setContentHorizontalAlignment(Utilities::isRTL() ? ui::ContentHorizontalAlignment::right
                                                            : ui::ContentHorizontalAlignment::left);
    // Room between the ring and its title.
    if (Utilities::isRTL()) {
        button.setTitleEdgeInsets({0, 0, 0, 10});
    } else {
        button.setTitleEdgeInsets({0, 10, 0, 0});
    }
    button.setSelected(selected);
}

void BrenmoorSummaryViewController::setupContactAboutAlternativeVariantsButton() {
    setupRadioButton(*contactAboutAlternativeVariantsButton, SummaryTexts::contactAboutAlternativeLabel,
                     Theme::contactAboutAlternativeVariantsLabelTextColor,
                     Theme::contactAboutAlternativeVariantsLabelTextFont, true);
}
void BrenmoorSummaryViewController::setupNotContactAboutAlternativeVariantsButton() {
    setupRadioButton(*notContactAboutAlternativeVariantsButton, SummaryTexts::notContactAboutAlternativeLabel,
                     Theme::contactAboutAlternativeVariantsLabelTextColor,
                     Theme::contactAboutAlternativeVariantsLabelTextFont, false);
}
void BrenmoorSummaryViewController::setupDoNotProvideAlternativeProductsButton() {
    setupRadioButton(*doNotProvideAlternativeProductsButton, SummaryTexts::doNotProvideAlternativeLabel,
                     Theme::doNotProvideAlternativeProductsLabelTextColor,
                     Theme::doNotProvideAlternativeProductsLabelTextFont, false);
}

void BrenmoorSummaryViewController::setupBottomContinueButton() {
    auto& button = *bottomContinueButton;
    ThemeBindings::setS_backgroundColor(button, Theme::bottomContinueButtonBackgroundColor);
    ThemeBindings::_setTitleColor(button, std::string(Theme::bottomContinueButtonTextColor), ui::controlStateNormal);
    ThemeBindings::_setTitle(button, std::string(SummaryTexts::bottomContinueButtonText), ui::controlStateNormal);
    ThemeBindings::set_font(button.titleLabel(), Theme::bottomContinueButtonTextFont);
    std::weak_ptr<bool> alive = alive_;
    button.addTarget(this, [this, alive](ui::Control&) {
        if (alive.lock()) bottomContinueButtonAction();
    }, ui::touchUpInside);
    bottomContinueButtonHeight = Utilities::checkIphoneX() ? 72 : 60;
}

void BrenmoorSummaryViewController::setupBlurredView() {
    blurredView = ui::View::make<ui::VisualEffectView>(ui::VisualEffectView::BlurStyle::dark);
    blurredView->setUserInteractionEnabled(false);
    blurredView->setAlpha(0.4);
}

// ---- Data ---------------------------------------------------------------------------------

void BrenmoorSummaryViewController::setData() {
    const auto checkout = checkoutModel();
    if (!checkout || !checkout->prices) return;
    // The amounts as the application writes every amount; the discount is taken off.
    const auto& prices = *checkout->prices;
    priceValueLabel->setText(KovaPriceView::priceText(std::string_view(prices.total)));
    shippingValueLabel->setText(KovaPriceView::priceText(std::string_view(prices.delivery)));
    const auto discount = DefaultOrderProductCell::discountText(prices.discount);
    discountValueLabel->setText(discount);
    // Only an amount taken off is written in the discount's colour: nothing off reads as the
    // other amounts do, not as a warning.
    ThemeBindings::set_textColor(*discountValueLabel, discount.find('-') != std::string::npos
                                                          ? Theme::discountValueLabelTextColor
                                                          : Theme::priceValueLabelTextColor);
    totalValueLabel->setText(KovaPriceView::priceText(std::string_view(prices.final)));
    const auto& details = checkout->shippingDetails;
    deliveryAddressLabel->setText(details && details->activeAddress
                                      ? addressLine(details->activeAddress->textForFullAddress())
                                      : std::string());
    deliveryTimeSlotLabel->setText(details && details->activeTimeslot
                                       ? slotLine(slotText(*details->activeTimeslot))
                                       : std::string());
    const auto& card = checkout->creditCard;
    const auto digits = card ? card->lastDigits().value_or("") : std::string();
    deliveryCreditCardLabel->setText(digits.empty() ? std::string() : DefaultOrderHistoryCustomizationLayer::cardText(card->type(), digits));
    view().setNeedsLayout();
}

std::optional<std::string> BrenmoorSummaryViewController::selectedButtonText() const {
    for (const auto* option : {contactAboutAlternativeVariantsButton.get(), notContactAboutAlternativeVariantsButton.get(),
                               doNotProvideAlternativeProductsButton.get()}) {
        if (!option || !option->isSelected()) continue;
        const auto text = option->titleLabel().text();
        if (text.empty()) return std::nullopt;
        return text;
    }
    return std::nullopt;
}

std::optional<OutOfStockChoice> BrenmoorSummaryViewController::selectedChoice() const {
    if (contactAboutAlternativeVariantsButton && contactAboutAlternativeVariantsButton->isSelected()) {
        return OutOfStockChoice::contactAboutAlternativeVariants;
    }
    if (notContactAboutAlternativeVariantsButton && notContactAboutAlternativeVariantsButton->isSelected()) {
        return OutOfStockChoice::notContactAboutAlternativeVariants;
    }
    if (doNotProvideAlternativeProductsButton && doNotProvideAlternativeProductsButton->isSelected()) {
        return OutOfStockChoice::doNotProvideAlternativeProducts;
    }
    return std::nullopt;
}

// ---- Loading and the continue action ------------------------------------------------------

void BrenmoorSummaryViewController::showBlurredView() {
    if (!blurredView) return;
    layoutBlurredView();
    view().addSubview(blurredView);
    view().bringSubviewToFront(blurredView.get());
}

void BrenmoorSummaryViewController::hideBlurredView() {
    if (blurredView) blurredView->removeFromSuperview();
}

void BrenmoorSummaryViewController::startLoading() {
    loading_ = true;
    view().setUserInteractionEnabled(false);
    showBlurredView();
    bottomContinueButton->showDotsAnimationForCustomButtonType(
        3.0, ResourceManager::shared().LocalizedStringBy(SummaryTexts::bottomContinueButtonLoadingText));
}

void BrenmoorSummaryViewController::stopLoading() {
    ThemeBindings::_setTitle(*bottomContinueButton, std::string(SummaryTexts::bottomContinueButtonText), ui::controlStateNormal);
    // The button puts back the title it kept when the dots started, which by then was the
    // loading text: it keeps the continue title instead.
    bottomContinueButton->originalButtonText =
        ResourceManager::shared().LocalizedStringBy(SummaryTexts::bottomContinueButtonText);
    hideBlurredView();
    bottomContinueButton->dotsStopAnimation();
    view().setUserInteractionEnabled(true);
    loading_ = false;
}

void BrenmoorSummaryViewController::bottomContinueButtonAction() {
    const auto purchase = purchaseLayer();
    if (!purchase || loading_) return;
    startLoading();
    const auto checkout = checkoutModel();
    const auto page = purchase->checkoutLayer ? purchase->checkoutLayer->controll.lock() : nullptr;
    const auto selections = page ? page->selections : nullptr;
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<PurchaseCheckoutViewController> weakPage = page;
    const auto place = [this, alive] {
        if (!alive.lock()) return;
        const auto model = checkoutModel();
        model->orderComment = addCommentTextField->text();
        // The choice's code, the same in every language.
        const auto choice = selectedChoice();
        model->notAvailableProductAction = choice ? std::string(toString(*choice)) : std::string();
        const auto layer = purchaseLayer();
        if (layer) layer->placeOrder();
        // A placement that could not even start ends here; a started one ends when its answer comes.
        if (!layer || !layer->isPlacingOrder().value()) {
            placing_ = true;
            placementEnded();
        }
    };
    // A checkout without slots (or whose page is gone) has no reservation to check.
    if (!checkout->isSupportTimeSlotPicking || !selections) {
        place();
    } else {
        // A reservation that still holds costs no request; a lapsed one is renewed first.
        disposableTimeSlot = selections->reserveIfNeeded(selections->checkIfTimeSlotExpired())
                                 .observeOn(rx::QueueScheduler::main())
                                 .start(rx::Observer<rx::Unit, KovaError>({
                                     .failed =
                                         [this, alive, weakPage](const KovaError&) {
                                             if (!alive.lock()) return;
                                             stopLoading();
                                             dissmissMe();
                                             // The checkout says the slot ran out and asks for another.
                                             if (const auto shown = weakPage.lock()) shown->handleExpiredTimeSlot();
                                         },
                                     .completed = place,
                                     .interrupted =
                                         [this, alive] {
                                             if (alive.lock()) stopLoading();
                                         },
                                 }));
    }
    if (const auto events = KovaEventManager::current()) {
        const ContinueButtonEvent event(ContinueButtonEvent::Status::clicked,
                                        KovaEventInfo::make(AnalyticsEvent::Screen::checkoutSummary));
        for (const auto& receiver : events->delegates()) {
            if (receiver) receiver->sendEvent(event);
        }
    }
}

void BrenmoorSummaryViewController::followPlacement() {
    const auto purchase = purchaseLayer();
    if (!purchase) return;
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<DefaultPurchaseCustomizationLayer> weakPurchase = purchase;
    messagesDisposable_ = purchase->orderMessages().observeValues([this, alive](const std::string& text) {
        if (alive.lock() && placing_) lastOrderMessage_ = text;
    });
    placingDisposable_ = purchase->isPlacingOrder().signal().observeValues([this, alive](bool placing) {
        if (!alive.lock()) return;
        if (placing) {
            placing_ = true;
            lastOrderMessage_.clear();
            return;
        }
        placementEnded();
    });
}

void BrenmoorSummaryViewController::placementEnded() {
    if (!placing_) return;
    placing_ = false;
    stopLoading();
    const auto purchase = purchaseLayer();
    if (purchase && purchase->isFinishViewShown().value()) return;
    // The shopper learns that nothing was ordered, with the server's reason when it gave one.
    if (lastOrderMessage_.empty()) {
        lastOrderMessage_ = ResourceManager::shared().LocalizedStringBy(keys::text::PurchaseCheckout::orderPlaceFailedText);
    }
    auto alert = ui::AlertController::make(std::nullopt, lastOrderMessage_, ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction::make(std::string("OK"), ui::AlertAction::Style::cancel));
    present(alert, true);
}

// ---- Delegates ----------------------------------------------------------------------------

void BrenmoorSummaryViewController::scrollViewDidScroll(ui::ScrollView&) {
    ui::endEditing(view(), true);
    slicedTexts.update(*scrollView);
    showHideNavigationBar();
}

bool BrenmoorSummaryViewController::textFieldShouldReturn(ui::TextField&) {
    ui::endEditing(view(), true);
    return true;
}


// ---- Registration -------------------------------------------------------------------------

// In the language the page is drawn in.
void showBrenmoorSummarySample(ui::ViewController& screen) {
    auto checkout = std::make_shared<DefaultCheckoutDataModel>();
    DefaultCheckoutPriceObject prices;
    prices.total = "186.40";
    prices.discount = "12.50";
    prices.delivery = "19.90";
    prices.final = "193.80";
    prices.totalPriceBeforeDiscount = "198.90";
    checkout->prices = prices;
    DefaultCheckoutShippingData details;
    fillHomeDeliverySample(details);
    checkout->shippingDetails = details;
    UserCreditCard card;
    card.set("id", std::int64_t{77});
    card.set("type", db::Value("Visa"));
    card.set("lastDigits", db::Value("4242"));
    checkout->creditCard = card;
    DefaultCheckoutManager::manager().purchaseArray = {checkout};
    screen.view();
}

void registerBrenmoorSummaryScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen(BrenmoorSummaryViewController::storyboardName, BrenmoorSummaryViewController::identifier,
                            ui::ScreenRegistry::factoryOf<BrenmoorSummaryViewController>());
    registry.registerFixture(BrenmoorSummaryViewController::storyboardName, BrenmoorSummaryViewController::identifier,
                             showBrenmoorSummarySample);
}

}  // namespace kartova
