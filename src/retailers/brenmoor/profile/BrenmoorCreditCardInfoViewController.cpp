#include "retailers/brenmoor/profile/BrenmoorCreditCardInfoViewController.hpp"

#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/CreditCardAPILayerProtocol.hpp"
#include "kartova/backend/ProfileAPILayerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/keys/TextKeysCreditCardPopup.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/profile/CreditCardViewController.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "foundation/WebAddress.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/animation/Transaction.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/ImageView.hpp"

#include <algorithm>

namespace kartova {

namespace {

using Texts = keys::text::CreditCardPopup;

// Where a browser loads an http(s) address from; none for any other address and for one without
// a host ("https://#" would make "https:///card/..." look like the page's own site, though a
// browser loads it from host "card").
std::optional<foundation::WebAddress> cardPageAddressOf(const std::string& url,
                                                        const foundation::WebAddress* page = nullptr) {
    auto address = foundation::resolveWebAddress(url, page);
    if (!address || (address->scheme != "http" && address->scheme != "https") || address->host.empty()) {
        return std::nullopt;
    }
    return address;
}

std::shared_ptr<APICustomizationLayerProtocol> api() {
    const auto layer = CustomizationLayer::current();
    return layer ? layer->apiCustomizationLayer() : nullptr;
}

std::string text(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }

}  // namespace

BrenmoorCreditCardInfoViewController::EndPage BrenmoorCreditCardInfoViewController::endPageOf(
    const std::string& url, const std::string& cardPage) {
    const auto page = cardPageAddressOf(cardPage);
    const auto target = cardPageAddressOf(url, page ? &*page : nullptr);
    if (!target) return EndPage::none;
    // The refusal is looked at first, so a page that names both never counts as a card added.
    const bool fail = target->path == failPath;
    const bool success = !fail && target->path == successPath;
    if (!fail && !success) return EndPage::none;
    if (!page || !page->sameOrigin(*target)) return EndPage::foreign;
    return fail ? EndPage::refused : EndPage::confirmed;
}

BrenmoorCreditCardInfoViewController::BrenmoorCreditCardInfoViewController() : webView(ui::View::make<WebView>()) {}

void BrenmoorCreditCardInfoViewController::viewDidLoad() {
    KovaViewController::viewDidLoad();
    view().setBackgroundColor(ui::Color::white());
    setupNavigationView();
}

void BrenmoorCreditCardInfoViewController::viewDidAppear(bool animated) {
    KovaViewController::viewDidAppear(animated);
    getIframePathAndOpenURL();
}

void BrenmoorCreditCardInfoViewController::viewDidLayoutSubviews() {
    KovaViewController::viewDidLayoutSubviews();
    webView->setFrame(pageFrame());
}

ui::Rect BrenmoorCreditCardInfoViewController::pageFrame() {
    // Under the bar: a page laid under it would hide its own first lines (its title, the card
    // number field) behind the bar.
    const auto bounds = view().bounds();
    const ui::Float top = fakeNavigationBar ? fakeNavigationBar->frame().maxY() : 0;
    return {0, top, bounds.width(), std::max<ui::Float>(0, bounds.height() - top)};
}

void BrenmoorCreditCardInfoViewController::setupNavigationView() {
    initFakeNavigationBar(44, std::nullopt, true);
    const ui::Float barWidth = fakeNavigationBar->frame().width();
    const ui::Float narrower = DeviceClass::screen() == DeviceTypes::iphone5 ? 200 : 220;
    titlePlatformImage = ui::View::make<ui::ImageView>(ui::Rect{0, 0, std::max<ui::Float>(0, barWidth - narrower), 40});
    titlePlatformImage->setImage(ResourceManager::shared().UIImageBy(ThemeManager::retailerLogoImage, true));
    titlePlatformImage->setContentMode(ui::ContentMode::scaleAspectFit);
    titlePlatformImage->setAccessibilityIdentifier("BrenmoorCreditCardInfoViewController_titlePlatformImage");
    initTitleContainer(nullptr, true, titlePlatformImage, true);

    backButton = ui::View::make<ui::ImageView>(ui::Rect{65, 14, 16, 16});
    ThemeBindings::set_image(*backButton, std::string(ProfileControllerTheme::validateCardBackButtonImage));
    ThemeBindings::setS_tintColor(*backButton, std::string(ProfileControllerTheme::validateCardBackButtonTintColor));
    backButton->setContentMode(ui::ContentMode::scaleAspectFit);
    backButton->setAccessibilityIdentifier("BrenmoorCreditCardInfoViewController_backButton");
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    // The bar's right-hand view left to right; right to left the page is left from the bar's left
    // end, as the checkout and the profile are.
    initTrailingContainer([weakSelf] {
        if (const auto self = std::static_pointer_cast<BrenmoorCreditCardInfoViewController>(weakSelf.lock())) self->close();
    }, true, backButton, 10);
    navigationItem().setHidesBackButton(true, false);
}

std::set<std::int64_t> BrenmoorCreditCardInfoViewController::savedCardIds() {
    std::set<std::int64_t> ids;
    if (const auto user = Manager::DBGetCurrentUser(false)) {
        for (const auto& card : user->creditCards()) ids.insert(card.id());
    }
    return ids;
}

void BrenmoorCreditCardInfoViewController::getIframePathAndOpenURL() {
    const auto layer = api();
    const auto cards = layer ? layer->creditCardAPILayer() : nullptr;
    if (!cards) return;
    cardsBefore_ = savedCardIds();
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    const auto self = [weakSelf] { return std::static_pointer_cast<BrenmoorCreditCardInfoViewController>(weakSelf.lock()); };
    pageRequest_ = cards->validateURL(creditCardId)
                       .observeOn(rx::QueueScheduler::main())
                       .start(rx::Observer<std::string, KovaError>({
                           .value =
                               [self](const std::string& address) {
                                   const auto screen = self();
                                   if (!screen) return;
                                   // Loaded as the backend wrote it: escaping it again would
                                   // turn its own %xx escapes into %25xx.
                                   screen->urlStringForIFrame = address;
                                   screen->setupWebView();
                               },
                           .failed =
                               [self](const KovaError&) {
                                   if (const auto screen = self()) screen->popThen(nullptr);
                               },
                       }));
}

void BrenmoorCreditCardInfoViewController::setupWebView() {
    // Only a card page with a host of its own can be told apart from the pages it leads to.
    if (!urlStringForIFrame || !cardPageAddressOf(*urlStringForIFrame)) return;
    web::URLRequest request;
    request.url = *urlStringForIFrame;
    request.cachePolicy = web::URLRequestCachePolicy::reloadIgnoringLocalAndRemoteCacheData;
    request.timeoutInterval = 10;
    webView->urlRequest = std::move(request);
    webView->delegate = std::dynamic_pointer_cast<web::WebNavigationDelegate>(shared_from_this());
    if (!webView->webView) {
        // Without the viewport script: the card page lays itself out.
        webView->setupWebView(web::WebViewConfiguration{});
        webView->setupLoadingView(nullptr);
    }
    webView->setAccessibilityIdentifier("BrenmoorCreditCardInfoViewController_webView");
    if (!webView->superview()) view().addSubview(webView);
    webView->setFrame(pageFrame());
    webView->loadUrlRequest();
    if (fakeNavigationBar) view().bringSubviewToFront(fakeNavigationBar.get());
}

void BrenmoorCreditCardInfoViewController::webViewDecidePolicyFor(
    web::WebView& /*view*/, const web::NavigationAction& action,
    std::function<void(web::NavigationActionPolicy)> decisionHandler) {
    const auto url = action.request.url.value_or("");
    switch (endPageOf(url, urlStringForIFrame.value_or(""))) {
        case EndPage::none:
            decisionHandler(web::NavigationActionPolicy::allow);
            return;
        case EndPage::foreign:
            Utilities::print("Card page: a confirm page of another site was not followed");
            decisionHandler(web::NavigationActionPolicy::cancel);
            return;
        case EndPage::confirmed:
            finishCardValidation();
            break;
        case EndPage::refused:
            showFailureAlert();
            break;
    }
    decisionHandler(web::NavigationActionPolicy::cancel);
}

void BrenmoorCreditCardInfoViewController::webViewDidFinish(web::WebView& view, const web::Navigation& /*navigation*/) {
    if (shouldFocusOnCVVField) view.evaluateJavaScript(focusOnCVVScript, nullptr);
}

void BrenmoorCreditCardInfoViewController::finishCardValidation() {
    if (refreshing_) return;
    const auto layer = api();
    const auto profile = layer ? layer->profileAPILayer() : nullptr;
    if (!profile) {
        showFailureAlert();
        return;
    }
    refreshing_ = true;
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    profile->getFullProfile({"creditCards"}, [weakSelf](bool success, std::optional<KartovaUser>,
                                                        std::optional<PlatformError>) {
        const auto screen = std::static_pointer_cast<BrenmoorCreditCardInfoViewController>(weakSelf.lock());
        if (!screen) return;
        screen->refreshing_ = false;
        // Which card to show, from the refreshed cards only: an old card is never reported as
        // the new one, and nothing is reported when the refresh failed.
        std::optional<std::int64_t> shown;
        if (success) {
            const auto now = savedCardIds();
            if (screen->isEditMode && screen->creditCardId) {
                if (now.contains(*screen->creditCardId)) shown = screen->creditCardId;
            } else {
                const auto latest = UserCreditCard::fetchLatestCreditCard();
                if (latest && !screen->cardsBefore_.contains(latest->id())) {
                    shown = latest->id();
                } else {
                    for (const auto id : now) {
                        if (!screen->cardsBefore_.contains(id)) shown = id;
                    }
                }
            }
        }
        if (!shown) {
            screen->showFailureAlert();
            return;
        }
        const bool updated = screen->isEditMode && screen->creditCardId;
        std::weak_ptr<CreditCardInfoVCDelegate> delegate = screen->delegate;
        const auto id = *shown;
        screen->popThen([delegate, updated, id] {
            const auto target = delegate.lock();
            if (!target) return;
            if (updated) {
                target->updateCreditCard(id);
            } else {
                target->loadNewCreditCard(id);
            }
        });
    });
}

void BrenmoorCreditCardInfoViewController::showFailureAlert() {
    auto alert = ui::AlertController::make(text(Texts::alertTitle), text(Texts::alertMessage),
                                           ui::AlertController::Style::alert);
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    const auto self = [weakSelf] { return std::static_pointer_cast<BrenmoorCreditCardInfoViewController>(weakSelf.lock()); };
    alert->addAction(ui::AlertAction::make(text(Texts::alertTryAgain), ui::AlertAction::Style::cancel,
                                           [self](ui::AlertAction&) {
                                               if (const auto screen = self()) screen->setupWebView();
                                           }));
    alert->addAction(ui::AlertAction::make(text(Texts::alertClose), ui::AlertAction::Style::defaultStyle,
                                           [self](ui::AlertAction&) {
                                               if (const auto screen = self()) screen->close();
                                           }));
    present(alert, true);
}

void BrenmoorCreditCardInfoViewController::close() { popThen(nullptr); }

void BrenmoorCreditCardInfoViewController::popThen(std::function<void()> completion) {
    auto* navigation = navigationController();
    if (!navigation) return;
    ui::Transaction::begin();
    if (completion) ui::Transaction::setCompletionBlock(std::move(completion));
    navigation->popViewController(true);
    ui::Transaction::commit();
}

}  // namespace kartova
