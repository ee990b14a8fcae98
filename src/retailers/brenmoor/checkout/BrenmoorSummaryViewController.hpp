#pragma once

#include "kartova/elements/widgets/WholeTextTableView.hpp"
#include "reactive/Disposable.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/TextField.hpp"
#include "ui/views/ScrollView.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kartova {

class DefaultCheckoutDataModel;
class DefaultPurchaseCustomizationLayer;
class LoadingButton;
class MaterialDesignTextField;
class PurchaseFakeNavigationBar;
class TimeSlot;

/// What the store does when a product of the order is out of stock. The order carries the
/// choice's code, never the option's title in the shopper's language, so the server reads the
/// same answer whatever language the app speaks.
enum class OutOfStockChoice { contactAboutAlternativeVariants, notContactAboutAlternativeVariants, doNotProvideAlternativeProducts };
/// The code the order carries: "contactAboutAlternativeVariants", "notContactAboutAlternativeVariants",
/// "doNotProvideAlternativeProducts".
std::string_view toString(OutOfStockChoice choice);
std::optional<OutOfStockChoice> outOfStockChoiceFromString(std::string_view code);

/// The purchase flow's second page: the checkout's prices, delivery address, time slot and
/// payment card, a comment for the order and the out-of-stock choice. Its continue button
/// checks that the slot's reservation still holds (renewing one that lapsed) and then has the
/// purchase layer place the order; a slot that cannot be held sends the shopper back to the
/// checkout, which asks for a new one, and a refused placement is told on this page. The flow's
/// pager makes it once per purchase screen and shows the same page each time; every showing
/// reads the checkout afresh. Main queue only.
class BrenmoorSummaryViewController : public ui::ViewController,
                                      public ui::ScrollViewDelegate,
                                      public ui::TextFieldDelegate {
public:
    static constexpr const char* storyboardName = "Purchase";
    static constexpr const char* identifier = "BrenmoorSummaryViewController";
    /// The bottom inset of the scrolling page.
    static constexpr ui::Float contentBottomInset = 60;
    static constexpr double navigationBarFadeDuration = 0.125;

    BrenmoorSummaryViewController();
    ~BrenmoorSummaryViewController() override;
    const char* typeName() const override { return "BrenmoorSummaryViewController"; }

    // The page's views, made with it.
    std::shared_ptr<ui::ScrollView> scrollView;
    /// Keeps the page's texts whole above the continue button.
    SlicedTextGuard slicedTexts;
    std::shared_ptr<ui::ImageView> retailerImageView;
    std::shared_ptr<ui::Label> headerTitleLabel;
    std::shared_ptr<ui::Label> summarySectionLabel;
    std::shared_ptr<ui::Label> priceTitleLabel, priceValueLabel;
    std::shared_ptr<ui::Label> discountTitleLabel, discountValueLabel;
    std::shared_ptr<ui::Label> shippingTitleLabel, shippingValueLabel;
    std::shared_ptr<ui::Label> totalTitleLabel, totalValueLabel;
    std::shared_ptr<ui::Label> deliverySectionLabel;
    std::shared_ptr<ui::Label> deliveryAddressLabel;
    std::shared_ptr<ui::Label> deliveryTimeSlotLabel;
    std::shared_ptr<ui::Label> deliveryCreditCardLabel;
    std::shared_ptr<MaterialDesignTextField> addCommentTextField;
    std::shared_ptr<ui::Label> ifNotInStockTitleLabel;
    std::shared_ptr<ui::RadioButton> contactAboutAlternativeVariantsButton;
    std::shared_ptr<ui::RadioButton> notContactAboutAlternativeVariantsButton;
    std::shared_ptr<ui::RadioButton> doNotProvideAlternativeProductsButton;
    std::shared_ptr<LoadingButton> bottomContinueButton;
    ui::Float bottomContinueButtonHeight = 60;

    /// Dark blur over the page while loading; made by setupUI(), on screen only while loading.
    std::shared_ptr<ui::VisualEffectView> blurredView;
    /// The floating bar and its back button, built once.
    std::shared_ptr<PurchaseFakeNavigationBar> fakeNavBar;
    std::shared_ptr<ui::Button> backButton;
    /// The running reservation check of the continue action.
    rx::DisposablePtr disposableTimeSlot;

    /// The checkout in progress (the first of the checkout manager's list), or a fresh empty one.
    virtual std::shared_ptr<DefaultCheckoutDataModel> checkoutModel() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    virtual void setupUI();
    virtual void initFloatingNavigationBar();
    virtual void initBackButton();
    /// Back to the checkout page (the running reservation check is given up).
    virtual void dissmissMe();
    virtual void setupScrollView();
    /// Fades the floating bar in once the page is scrolled past the navigation bar's height,
    /// out above it.
    virtual void showHideNavigationBar();
    virtual void showNavigationBar();
    virtual void hideNavigationBar();
    virtual void setupRetailerImageView();
    virtual void setupHeaderTitleLabel();
    virtual void setupSummarySectionLabel();
    virtual void setupPriceTitleLabel();
    virtual void setupPriceValueLabel();
    virtual void setupDiscountTitleLabel();
    virtual void setupDiscountValueLabel();
    virtual void setupShippingTitleLabel();
    virtual void setupShippingValueLabel();
    virtual void setupTotalTitleLabel();
    virtual void setupTotalValueLabel();
    virtual void setupDeliverySectionLabel();
    virtual void setupDeliveryAddressLabel();
    virtual void setupDeliveryTimeslotLabel();
    virtual void setupDeliveryCreditCardLabel();
    virtual void setupAddCommentTextField();
    virtual void setupIfNotInStockTitleLabel();
    virtual void setupContactAboutAlternativeVariantsButton();
    virtual void setupNotContactAboutAlternativeVariantsButton();
    virtual void setupDoNotProvideAlternativeProductsButton();
    virtual void setupBottomContinueButton();
    virtual void setupBlurredView();
    /// The displayed title of the first chosen option (options 1, 2, 3); none when none is chosen.
    virtual std::optional<std::string> selectedButtonText() const;
    /// The first chosen option; none when none is chosen.
    virtual std::optional<OutOfStockChoice> selectedChoice() const;
    virtual void showBlurredView();
    virtual void hideBlurredView();
    /// Touches off, the blur over the page and the button's dots alternating with its loading text.
    virtual void startLoading();
    virtual void stopLoading();
    /// Checks the reservation, stores the comment and the choice in the checkout and places the
    /// order.
    virtual void bottomContinueButtonAction();
    /// The checkout's prices, address, slot and card; nothing changes without prices.
    virtual void setData();

    /// The address as the delivery line shows it: without the separator the text ends with.
    static std::string addressLine(std::string text);
    /// The slot as the order and checkout screens write it, in the shopper's language.
    static std::string slotText(const TimeSlot& slot);
    /// The slot as the delivery line shows it: in a left-to-right page a right-to-left word does
    /// not turn the line around.
    static std::string slotLine(std::string text);

    bool isLoading() const { return loading_; }
    /// The last refusal of the order placement, as the shopper was told it.
    const std::string& lastOrderMessage() const { return lastOrderMessage_; }

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

private:
    void buildViews();
    void layoutPage();
    void layoutBlurredView();
    void setupRadioButton(ui::RadioButton& button, const char* titleKey, const char* colorKey, const char* fontKey,
                          bool selected);
    void followPlacement();
    void placementEnded();
    std::shared_ptr<DefaultPurchaseCustomizationLayer> purchaseLayer() const;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    rx::DisposablePtr messagesDisposable_;
    rx::DisposablePtr placingDisposable_;
    std::string lastOrderMessage_;
    bool loading_ = false;
    bool placing_ = false;
};

/// Registers the summary page under the scene the purchase flow makes its summary page from
/// ("Purchase", "BrenmoorSummaryViewController"), with a sample checkout for drawing it.
void registerBrenmoorSummaryScreens(ui::ScreenRegistry& registry);

/// The summary page's sample checkout (a week's shop delivered tomorrow at noon to a Tel Aviv
/// street, paid by card), made current and shown on `screen`. Its amounts carry the currency of
/// the catalogue in place: a drawing puts one behind it first.
void showBrenmoorSummarySample(ui::ViewController& screen);

}  // namespace kartova
