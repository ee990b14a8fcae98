// The Brenmoor summary page as the purchase flow shows it: the real pager makes it from the
// registered scene after the checkout page started the order on the demo backend. Its texts in
// both languages, the continue button with the slot's reservation still held, lapsed or gone,
// the out-of-stock choice the order carries, a refused placement and the floating bar.
#include "kartova/checkout/tests/PurchaseFlowTest.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/backend/ProfileAPILayerProtocol.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "dispatch/MainQueue.hpp"
#include "kartova/checkout/popups/ExpiredTimeSlotViewController.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "foundation/Date.hpp"
#include "kartova/carts/TimeSlot.hpp"
#include "kartova/keys/TextKeysBrenmoorSummary.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "kartova/util/TimeRangeText.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/checkout/views/PurchaseFakeNavigationBar.hpp"
#include "retailers/brenmoor/checkout/BrenmoorSummaryViewController.hpp"
#include "ui/components/RadioButton.hpp"
#include "ui/controls/VisualEffectView.hpp"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

namespace kartova::test {
namespace {

class BrenmoorSummaryTest : public PurchaseFlowTest {
protected:
    void SetUp() override {
        PurchaseFlowTest::SetUp();
        registerCheckoutPopupScreens(ui::ScreenRegistry::shared());
        registerBrenmoorSummaryScreens(ui::ScreenRegistry::shared());
    }

    /// The flow opened, its details chosen and the checkout accepted: the summary page on screen.
    std::shared_ptr<BrenmoorSummaryViewController> openSummary() {
        pager = openPurchase();
        page = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(shownPage(*pager));
        EXPECT_NE(page, nullptr);
        if (!page) return nullptr;
        chooseDetails(*page);
        model->shippingDetails->activeAddress->set("house", db::Value("12"));
        touch().tap(*page->bottomPanelContainer);
        EXPECT_TRUE(runUntil([&] { return !page->isStartingOrder(); }, 10));
        settle();
        auto summary = std::dynamic_pointer_cast<BrenmoorSummaryViewController>(shownPage(*pager));
        EXPECT_NE(summary, nullptr);
        EXPECT_EQ(summary, pager->summuryVC);
        return summary;
    }
    std::int64_t userId() { return *backend->state().findUser("ann@example.com"); }
    std::size_t requestsOf(const char* path) { return backend->requests(path).size(); }
    Json lastBody(const char* path) {
        const auto sent = backend->requests(path);
        return sent.empty() ? Json() : Json::parse(sent.back().body, nullptr, false);
    }
    /// Scrolls the page until `view` shows above the continue button, as the shopper would.
    static void reveal(BrenmoorSummaryViewController& summary, const ui::View& view) {
        auto& scroll = *summary.scrollView;
        const auto bottom = view.frame().maxY() + 8 - scroll.bounds().size.height;
        scroll.setContentOffset({0, std::max<ui::Float>(0, bottom)});
    }
    static bool isIdle(BrenmoorSummaryViewController& summary) {
        return !summary.isLoading() && summary.view().isUserInteractionEnabled() && !summary.blurredView->superview();
    }

    std::shared_ptr<PurchaseMainViewController> pager;
    std::shared_ptr<PurchaseCheckoutViewController> page;
};

struct LanguageCase {
    const char* language;
    const char* header;
    const char* firstOption;
    const char* continueTitle;
};

class BrenmoorSummaryLanguageTest : public BrenmoorSummaryTest, public ::testing::WithParamInterface<LanguageCase> {};

INSTANTIATE_TEST_SUITE_P(Languages, BrenmoorSummaryLanguageTest,
                         ::testing::Values(LanguageCase{"en", "Your order", "Call me to choose an alternative", "Place order"},
                                           LanguageCase{"he", "ההזמנה שלך", "התקשרו אליי לבחירת מוצר חלופי", "ביצוע הזמנה"}),
                         [](const auto& info) { return std::string(info.param.language); });

TEST_P(BrenmoorSummaryLanguageTest, TheCheckoutReadsInTheShoppersLanguage) {
    const auto& c = GetParam();
    speak(c.language);
    const bool rtl = std::string(c.language) == "he";
    ASSERT_EQ(Utilities::isRTL(), rtl);
    auto summary = openSummary();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->headerTitleLabel->text(), c.header);
    EXPECT_EQ(summary->contactAboutAlternativeVariantsButton->titleLabel().text(), c.firstOption);
    EXPECT_EQ(summary->bottomContinueButton->titleLabel().text(), c.continueTitle);
    // Every title comes from the language file (never a key path or an empty line).
    auto& resources = ResourceManager::shared();
    using Texts = PurchaseLocalized::BrenmoorSummaryLocalized;
    const std::vector<std::pair<ui::Label*, const char*>> titles = {
        {summary->summarySectionLabel.get(), Texts::summarySectionTitle},
        {summary->priceTitleLabel.get(), Texts::priceLabel},
        {summary->discountTitleLabel.get(), Texts::discountLabel},
        {summary->shippingTitleLabel.get(), Texts::shippingLabel},
        {summary->totalTitleLabel.get(), Texts::totalLabel},
        {summary->deliverySectionLabel.get(), Texts::shippingSectionLabel},
        {summary->ifNotInStockTitleLabel.get(), Texts::ifNotInStockLabel},
        {&summary->notContactAboutAlternativeVariantsButton->titleLabel(), Texts::notContactAboutAlternativeLabel},
        {&summary->doNotProvideAlternativeProductsButton->titleLabel(), Texts::doNotProvideAlternativeLabel},
        {summary->fakeNavBar->label.get(), PurchaseLocalized::navigationBarTitleForSummary},
    };
    for (const auto& [label, key] : titles) {
        EXPECT_EQ(label->text(), resources.LocalizedStringBy(key)) << key;
        EXPECT_FALSE(label->text().empty()) << key;
        EXPECT_EQ(label->text().find('.'), std::string::npos) << key << ": " << label->text();
    }
    EXPECT_EQ(summary->addCommentTextField->placeholder(), resources.LocalizedStringBy(Texts::addCommentPlaceholder));

    // The amounts are the checkout's, written as every amount of the app: two decimals and the
    // currency sign; the discount taken off with a minus.
    const auto symbol = PlatformCurrencySymbol();
    ASSERT_TRUE(model->prices);
    EXPECT_EQ(summary->priceValueLabel->text(), KovaPriceView::priceText(std::string_view(model->prices->total)));
    EXPECT_EQ(summary->shippingValueLabel->text(), KovaPriceView::priceText(std::string_view(model->prices->delivery)));
    EXPECT_EQ(summary->totalValueLabel->text(), KovaPriceView::priceText(std::string_view(model->prices->final)));
    for (auto* amount : {summary->priceValueLabel.get(), summary->shippingValueLabel.get(), summary->totalValueLabel.get(),
                         summary->discountValueLabel.get()}) {
        const auto text = amount->text();
        EXPECT_NE(text.find(symbol), std::string::npos) << text;
        const auto point = text.find('.');
        ASSERT_NE(point, std::string::npos) << text;
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[point + 2]))) << text;
    }
    const double off = std::fabs(std::stod(model->prices->discount));
    // Right to left, a left-to-right mark keeps the minus in front of the figures.
    EXPECT_EQ(summary->discountValueLabel->text(), off < 0.005 ? KovaPriceView::priceText(0.0)
                                                   : (rtl ? "\u200E-" : "-") + KovaPriceView::priceText(off));
    EXPECT_NE(model->prices->final, "0.0");
    // The address line ends at the city (the full address text ends with a separator).
    EXPECT_EQ(model->shippingDetails->activeAddress->textForFullAddress(), "Grote Markt 12 Haarlem, ");
    EXPECT_EQ(summary->deliveryAddressLabel->text(), "Grote Markt 12 Haarlem");
    // The slot line reads as the order screens write a slot: the weekday in the shopper's
    // language, a comma, the day before the month with points, then the hours; left to right,
    // marks keep the day, the date and the hours in that order.
    const auto& activeSlot = *model->shippingDetails->activeTimeslot;
    static const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    static const char* const kHebrewDays[] = {"יום ראשון", "יום שני", "יום שלישי", "יום רביעי", "יום חמישי", "יום שישי", "יום שבת"};
    const foundation::Date start{activeSlot.startInterval()};
    const int weekday = foundation::Calendar(foundation::TimeZone::utc()).weekday(start);
    ASSERT_GE(weekday, 1);
    ASSERT_LE(weekday, 7);
    const auto utc = foundation::TimeZone::utc();
    const std::string slot = std::string(rtl ? kHebrewDays[weekday - 1] : kDays[weekday - 1]) + ", " +
                             foundation::DateFormatter("dd.MM.yy", utc).format(start) + ", " +
                             timeRangeText(foundation::DateFormatter("HH:mm", utc).format(start),
                                           foundation::DateFormatter("HH:mm", utc).format(foundation::Date{activeSlot.endInterval()}));
    auto shown = summary->deliveryTimeSlotLabel->text();
    if (!rtl) {
        const std::string mark = "\u200E";
        EXPECT_EQ(shown.rfind(mark, 0), 0u) << shown;
        const auto date = shown.find(mark, mark.size());
        ASSERT_NE(date, std::string::npos) << shown;
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(shown[date + mark.size()]))) << shown;
    }
    const std::string leftToRight = "\u200E";
    for (auto at = shown.find(leftToRight); at != std::string::npos; at = shown.find(leftToRight)) {
        shown.erase(at, leftToRight.size());
    }
    EXPECT_EQ(shown, slot);
    // The card by its brand and last digits, as the order details name it.
    EXPECT_EQ(summary->deliveryCreditCardLabel->text(), "Visa \u2022\u2022\u2022\u2022 1234");
    // The first option is chosen to begin with.
    EXPECT_EQ(summary->selectedChoice(), OutOfStockChoice::contactAboutAlternativeVariants);

    // A row's title leads (on the right in Hebrew), its amount trails.
    const auto title = summary->priceTitleLabel->frame();
    const auto amount = summary->priceValueLabel->frame();
    EXPECT_EQ(title.minX() > amount.minX(), rtl);
    EXPECT_EQ(summary->priceTitleLabel->textAlignment(), rtl ? ui::TextAlignment::right : ui::TextAlignment::left);
    EXPECT_EQ(summary->contactAboutAlternativeVariantsButton->isIconOnRight(), rtl);
    // The cross stands at the bar's far end, 15 points in: the left one in Hebrew.
    const auto cross = summary->backButton->frame();
    EXPECT_DOUBLE_EQ(rtl ? cross.minX() : summary->view().bounds().width() - cross.maxX(), 15);

    // Shown again, the page reads the checkout again.
    model->creditCard.reset();
    summary->backButton->sendActionsForControlEvents(ui::touchUpInside);
    settle();
    ASSERT_EQ(shownPage(*pager), page);
    purchase()->nextPage();
    settle();
    ASSERT_EQ(shownPage(*pager), summary);
    EXPECT_EQ(summary->deliveryCreditCardLabel->text(), "");
}

// A discount is written in the discount's colour only when something is taken off; nothing off
// reads in the colour of the other amounts.
TEST_F(BrenmoorSummaryTest, OnlyADiscountTakenOffIsWrittenInTheDiscountsColour) {
    auto summary = openSummary();
    ASSERT_NE(summary, nullptr);
    ASSERT_TRUE(model->prices);
    const auto& resources = ResourceManager::shared();
    const auto discountColour = resources.UIColorBy("Purchase.BrenmoorSummaryScreen.DiscountValueLabelTextColor");
    const auto priceColour = resources.UIColorBy("Purchase.BrenmoorSummaryScreen.PriceValueLabelTextColor");
    ASSERT_FALSE(discountColour == priceColour) << "the theme tells a discount apart";
    for (const auto& [discount, taken] : {std::pair{"12.50", true}, std::pair{"0.00", false}, std::pair{"-4.10", true},
                                          std::pair{"0", false}}) {
        SCOPED_TRACE(discount);
        model->prices->discount = discount;
        summary->setData();
        EXPECT_EQ(summary->discountValueLabel->text().find('-') != std::string::npos, taken)
            << summary->discountValueLabel->text();
        EXPECT_TRUE(summary->discountValueLabel->textColor() == (taken ? discountColour : priceColour));
        EXPECT_TRUE(summary->priceValueLabel->textColor() == priceColour);
    }
}

enum class Slot { held, lapsed, gone };

class BrenmoorSummaryReservationTest : public BrenmoorSummaryTest, public ::testing::WithParamInterface<Slot> {};

INSTANTIATE_TEST_SUITE_P(Reservations, BrenmoorSummaryReservationTest,
                         ::testing::Values(Slot::held, Slot::lapsed, Slot::gone), [](const auto& info) {
                             switch (info.param) {
                                 case Slot::held: return std::string("Held");
                                 case Slot::lapsed: return std::string("Lapsed");
                                 case Slot::gone: return std::string("Gone");
                             }
                             return std::string();
                         });

TEST_P(BrenmoorSummaryReservationTest, ContinueChecksTheReservationBeforeThePlacement) {
    const Slot slot = GetParam();
    auto summary = openSummary();
    ASSERT_NE(summary, nullptr);
    auto& details = *model->shippingDetails;
    const auto slotId = details.activeTimeslot->slotId();
    if (slot == Slot::lapsed) {
        // Its time ran out while the shopper read the summary, on the device and on the server.
        const db::Date past{foundation::Date::now().secondsSince1970 - 60};
        details.activeTimeslot->set("validUntil", db::Value(past));
        details.timeslots.front().set("validUntil", db::Value(past));
        demo::lapseReservation(backend->state(), userId(), slotId);
    }
    if (slot == Slot::gone) details.activeTimeslot.reset();
    const auto reservations = requestsOf("/api/order/delivery/reserve");

    backend->holdAnswers(slot == Slot::lapsed ? "/api/order/delivery/reserve" : "/api/orders/continue");
    summary->bottomContinueButton->sendActionsForControlEvents(ui::touchUpInside);
    if (slot != Slot::gone) {
        // Waiting, the page takes no touches and is dimmed above the button.
        ASSERT_TRUE(runUntil([&] {
            return requestsOf(slot == Slot::lapsed ? "/api/order/delivery/reserve" : "/api/orders/continue") >
                   (slot == Slot::lapsed ? reservations : 0);
        }, 10));
        EXPECT_TRUE(summary->isLoading());
        EXPECT_FALSE(summary->view().isUserInteractionEnabled());
        ASSERT_NE(summary->blurredView->superview(), nullptr);
        EXPECT_EQ(summary->blurredView->frame().size.height,
                  summary->view().bounds().size.height - summary->bottomContinueButton->frame().size.height);
        if (slot == Slot::lapsed) {
            EXPECT_EQ(requestsOf("/api/orders/continue"), 0u);
        }
    }
    backend->releaseAnswers();
    ASSERT_TRUE(runUntil([&] { return !summary->isLoading(); }, 10));
    settle();
    EXPECT_TRUE(isIdle(*summary));
    switch (slot) {
        case Slot::held:
            EXPECT_EQ(requestsOf("/api/order/delivery/reserve"), reservations);
            EXPECT_EQ(requestsOf("/api/orders/continue"), 1u);
            EXPECT_NE(pager->finishView, nullptr);
            break;
        case Slot::lapsed:
            EXPECT_EQ(requestsOf("/api/order/delivery/reserve"), reservations + 1);
            EXPECT_EQ(lastBody("/api/order/delivery/reserve").value("slotId", ""), slotId);
            // Renewed, the reservation holds for the order the server then places.
            EXPECT_EQ(requestsOf("/api/orders/continue"), 1u);
            EXPECT_NE(pager->finishView, nullptr);
            EXPECT_FALSE(alerts().isShowing());
            break;
        case Slot::gone:
            // Nothing is ordered: the checkout comes back and asks for a new slot.
            EXPECT_EQ(requestsOf("/api/orders/continue"), 0u);
            EXPECT_EQ(pager->finishView, nullptr);
            EXPECT_EQ(purchase()->page().value(), DefaultPurchaseCustomizationLayer::Page::checkout);
            EXPECT_EQ(shownPage(*pager), page);
            EXPECT_NE(dynamic_cast<ExpiredTimeSlotViewController*>(navigation()->presentedViewController()), nullptr);
            EXPECT_TRUE(page->isPopUpOpened());
            break;
    }
}

TEST_F(BrenmoorSummaryTest, TheOrderCarriesTheChoicesCodeWhateverTheLanguageAndARefusalIsTold) {
    speak("he");
    auto summary = openSummary();
    ASSERT_NE(summary, nullptr);
    // Refused placements keep the page, so each choice is sent in turn.
    backend->failAnswers("/api/orders/continue", 500);
    struct Case {
        ui::RadioButton* tapped;
        const char* code;
        const char* comment;
    };
    const std::vector<Case> cases = {
        {summary->notContactAboutAlternativeVariantsButton.get(), "notContactAboutAlternativeVariants", "לצלצל פעמיים"},
        {summary->doNotProvideAlternativeProductsButton.get(), "doNotProvideAlternativeProducts", ""},
        {summary->contactAboutAlternativeVariantsButton.get(), "contactAboutAlternativeVariants", "ring twice"},
        {nullptr, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        if (c.tapped) {
            reveal(*summary, *c.tapped);
            settle();
            touch().tap(*c.tapped);
            EXPECT_TRUE(c.tapped->isSelected());
        } else {
            // No option chosen.
            for (auto* option : {summary->contactAboutAlternativeVariantsButton.get(),
                                 summary->notContactAboutAlternativeVariantsButton.get(),
                                 summary->doNotProvideAlternativeProductsButton.get()}) {
                option->setSelected(false);
            }
        }
        summary->addCommentTextField->setText(c.comment);
        const auto sent = requestsOf("/api/orders/continue");
        touch().tap(*summary->bottomContinueButton);
        ASSERT_TRUE(runUntil([&] { return requestsOf("/api/orders/continue") > sent && !summary->isLoading(); }, 10));
        settle();
        const auto body = lastBody("/api/orders/continue");
        EXPECT_EQ(body.value("notAvailableProductAction", "?"), c.code);
        EXPECT_EQ(body.value("orderComment", "?"), c.comment);
        EXPECT_EQ(model->notAvailableProductAction, c.code);
        // The shopper is told, and may try again from the same page.
        ASSERT_TRUE(alerts().isShowing());
        EXPECT_FALSE(summary->lastOrderMessage().empty());
        EXPECT_EQ(alerts().message(), summary->lastOrderMessage());
        EXPECT_TRUE(isIdle(*summary));
        EXPECT_EQ(summary->bottomContinueButton->titleLabel().text(), "ביצוע הזמנה");
        EXPECT_EQ(pager->finishView, nullptr);
        EXPECT_EQ(shownPage(*pager), summary);
        alerts().tap("OK");
        settle();
    }

    // Served again, the same page places the order with the last choice.
    backend->answersRestored();
    reveal(*summary, *summary->notContactAboutAlternativeVariantsButton);
    settle();
    touch().tap(*summary->notContactAboutAlternativeVariantsButton);
    touch().tap(*summary->bottomContinueButton);
    ASSERT_TRUE(runUntil([&] { return pager->finishView != nullptr; }, 10));
    settle();
    EXPECT_FALSE(alerts().isShowing());
    Json placed;
    backend->state().updateUser(userId(), [&](demo::DemoUser& user) { placed = user.data["orders"]["placed"]; });
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].value("notAvailableProductAction", ""), "notContactAboutAlternativeVariants");
}

TEST_F(BrenmoorSummaryTest, ACardConfirmedJustBeforeContinuingLeavesThePricedCheckoutAndTheSummarySlidesIn) {
    // The catalogue is ready on the store of the shopper's active address, as after a launch.
    create("Store", {{"storeId", "1"}, {"storeIsSelected", true}});
    const auto shopper = Manager::DBGetCurrentUser(false)->userID();
    ASSERT_TRUE(localRealmWriterWithRealm([&](db::Database& users) {
        users.create("KartovaUser", Json{{"userID", shopper}, {"activeAddress", {{"addressId", 12}, {"storeId", "1"}}}},
                     db::UpdatePolicy::modified);
    }));
    const auto catalogue = CustomizationLayer::current()->dataBaseManager();
    ASSERT_NE(catalogue, nullptr);
    catalogue->isDataBaseUpdated = true;
    int announced = 0;
    auto announcements = foundation::NotificationCenter::defaultCenter().addObserver(
        DefaultDataBaseManager::DataBaseDownloadFinished, [&](const foundation::Notification&) { ++announced; });

    pager = openPurchase();
    page = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(shownPage(*pager));
    ASSERT_NE(page, nullptr);
    chooseDetails(*page);
    model->shippingDetails->activeAddress->set("house", db::Value("12"));
    page->reloadPriceData();
    ASSERT_TRUE(runUntil([&] { return !model->isCalculating(); }, 10));
    settle();
    ASSERT_TRUE(model->prices);
    const auto priced = model->prices->final;
    ASSERT_NE(priced, "0.0");

    // The card processor's page confirmed a card: it reloads the shopper's saved cards. A price
    // call asked from here on is not answered until the shopper has continued.
    backend->holdAnswers("/api/carts/price");
    const auto pricesAsked = backend->requests("/api/carts/price").size();
    std::optional<bool> reloaded;
    layer->apiCustomizationLayer()->profileAPILayer()->getFullProfile(
        {"creditCards"}, [&](bool success, std::optional<KartovaUser>, std::optional<PlatformError>) { reloaded = success; });
    // Quiet: no background work runs and the main queue has nothing left, so whatever the reload
    // set off has ended.
    const auto quiet = [] {
        return dispatch::waitUntilBackgroundIdle(0.05) && dispatch::MainQueue::shared().drain() == 0 &&
               dispatch::waitUntilBackgroundIdle(0.05);
    };
    ASSERT_TRUE(runUntil([&] { return reloaded.has_value() && quiet(); }, 10));
    settle(1);
    EXPECT_TRUE(*reloaded);
    EXPECT_EQ(announced, 0) << "the cards say nothing about the catalogue";
    EXPECT_EQ(backend->requests("/api/carts/price").size(), pricesAsked);
    EXPECT_FALSE(model->isCalculating());
    EXPECT_EQ(model->prices->final, priced);
    EXPECT_EQ(page->bottomPanel->lastState, DefaultPurchaseBottomPanelStates::filled);

    // The shopper continues: the order starts and the summary slides in with the checkout's total.
    touch().tap(*page->bottomPanelContainer);
    ASSERT_TRUE(runUntil([&] { return !page->isStartingOrder(); }, 10));
    settle();
    backend->releaseAnswers();
    auto summary = std::dynamic_pointer_cast<BrenmoorSummaryViewController>(shownPage(*pager));
    ASSERT_NE(summary, nullptr) << "the checkout page stayed, priced again after " << announced << " catalogue notices";
    EXPECT_EQ(summary->totalValueLabel->text(), KovaPriceView::priceText(std::string_view(priced)));
    EXPECT_EQ(backend->requests("/api/orders/start").size(), 1u);
    // Nothing of the reload reaches the catalogue later either.
    ASSERT_TRUE(runUntil(quiet, 10));
    EXPECT_EQ(announced, 0);
    announcements.remove();
}

TEST_F(BrenmoorSummaryTest, TheFloatingBarFadesInOncePastTheNavigationBar) {
    auto summary = openSummary();
    ASSERT_NE(summary, nullptr);
    auto& bar = *summary->fakeNavBar;
    const auto* navigationBar = &navigation()->navigationBar();
    const ui::Float threshold = navigationBar->bounds().size.height;
    ASSERT_GT(threshold, 0);
    EXPECT_EQ(bar.alpha(), 0);
    summary->scrollView->setContentOffset({0, threshold});
    settle();
    EXPECT_EQ(bar.alpha(), 0);
    summary->scrollView->setContentOffset({0, threshold + 1});
    advance(BrenmoorSummaryViewController::navigationBarFadeDuration / 2);
    EXPECT_GT(bar.layer().presentation()->opacity(), 0);
    EXPECT_LT(bar.layer().presentation()->opacity(), 1);
    settle();
    EXPECT_EQ(bar.alpha(), 1);
    // The back button stays above the bar, and scrolling closes the keyboard.
    summary->addCommentTextField->becomeFirstResponder();
    ASSERT_TRUE(summary->addCommentTextField->isFirstResponder());
    summary->scrollView->setContentOffset({0, 0});
    settle();
    EXPECT_FALSE(summary->addCommentTextField->isFirstResponder());
    EXPECT_EQ(bar.alpha(), 0);
    ASSERT_NE(summary->backButton, nullptr);
    EXPECT_EQ(summary->view().subviews().back().get(), summary->backButton.get());
}

}  // namespace
}  // namespace kartova::test
