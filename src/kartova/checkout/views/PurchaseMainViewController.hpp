#pragma once

#include "kartova/checkout/views/DefaultFinishView.hpp"
#include "reactive/Disposable.hpp"
#include "kartova/elements/base/KovaViewController.hpp"
#include "kartova/slots/PreparedBeforeView.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>

namespace kartova {

class DefaultPurchaseCustomizationLayer;

/// The screen of the purchase flow: it shows one page at a time, the checkout page and then the
/// order summary, as the purchase layer turns them, and the finish card over both once the
/// order is placed. All decisions are the purchase layer's. As every base screen it shows the
/// maintenance banner. Main queue only.
class PurchaseMainViewController : public KovaViewController, public PreparedBeforeView {
public:
    static constexpr const char* identifier = "PurchaseMainViewController";
    static constexpr const char* summaryIdentifier = "BrenmoorSummaryViewController";

    PurchaseMainViewController();
    ~PurchaseMainViewController() override;
    const char* typeName() const override { return "PurchaseMainViewController"; }

    bool needsAddEventToCalendar = false;
    std::shared_ptr<ui::PageViewController> pageController;
    bool loadingViewState = false;
    std::shared_ptr<DefaultPurchaseCustomizationLayer> customLayer;
    std::shared_ptr<ui::ViewController> checkoutVC;
    std::shared_ptr<ui::ViewController> summuryVC;
    std::shared_ptr<DefaultFinishView> finishView;

    void viewDidLoad() override;
    /// The checkout's data, made before the view loads.
    void prepareBeforeView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    /// The purchase theme's own status-bar style ("Purchase.StatusbarColor").
    ui::StatusBarStyle preferredStatusBarStyle() const override;
    void initPageViewController();
    void initFinishView();
    void confirmFinishViewButtonAction();
    /// Builds the info popup over the SDK window's root screen with one confirm button.
    void initInfoView();
    /// The confirm button of the purchase popups, in the finish view's theme and texts.
    std::shared_ptr<ui::Button> initFinishViewConfirmButton(std::function<void()> action);
    void confirmInfoViewButtonAction();

private:
    bool purchasePrepared_ = false;
    class CalendarChoice;
    class FinishPopupChoice;
    void showPage();
    void hideFinishView();
    std::shared_ptr<CalendarChoice> calendarChoice_;
    std::shared_ptr<FinishPopupChoice> finishPopupChoice_;
    rx::DisposablePtr pageDisposable_;
    rx::DisposablePtr finishDisposable_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
