// The order history of a Velmstad shopper as she reaches it: the SDK started with Velmstad's
// layer and platform, the real shelf's avatar opens the profile, its orders tab shows her orders
// from the demo backend, and a tap on the centred card opens the details. What each text key
// gives in English and Hebrew, and the order history theme on the screen.
#include "retailers/velmstad/VelmstadCustomizationLayer.hpp"

#include "demobackend/OrderHistoryFixtures.hpp"
#include "demobackend/TestBackend.hpp"
#include "demobackend/UserData.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/carts/OrderAPILayerProtocol.hpp"
#include "kartova/api/tests/AnswerWait.hpp"
#include "kartova/api/tests/ApiTestSupport.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/elements/reusable/ReusebleCell.hpp"
#include "kartova/elements/reusable/ReusebleScrollView.hpp"
#include "kartova/elements/reusable/ScalledView.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/elements/tests/WindowShell.hpp"
#include "kartova/keys/TextKeysOrderHistory.hpp"
#include "kartova/keys/ThemeKeysOrderHistory.hpp"
#include "kartova/orders/ActionsViewLayout.hpp"
#include "kartova/orders/ConfirmationPopTip.hpp"
#include "kartova/orders/DefaultOrderCustomizationLayer.hpp"
#include "kartova/orders/DefaultOrderHistoryCustomizationLayer.hpp"
#include "kartova/orders/OrderDetailCells.hpp"
#include "kartova/orders/OrderHistoryViewController.hpp"
#include "kartova/orders/OrderViewController.hpp"
#include "kartova/orders/tests/OrderTestCatalogue.hpp"
#include "kartova/profile/PageViewController.hpp"
#include "kartova/profile/ProfileBottomBar.hpp"
#include "kartova/profile/ProfileScreens.hpp"
#include "kartova/profile/ProfileViewController.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/util/Reachability.hpp"
#include "net/Reachability.hpp"
#include "objectdb/Database.hpp"
#include "security/Keychain.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/CollectionView.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kartova {
namespace {

using Texts = OrderHistoryLocalization;
using Themes = OrderHistoryThemes;

struct TextCase {
    const char* key;
    const char* english;
    const char* hebrew;
};

// What every key of the catalogue reads in the order history's two languages.
const std::vector<TextCase>& textCases() {
    using H = Texts::HeaderCell;
    using S = Texts::SummaryCell;
    using A = Texts::ActionConfirmationView;
    static const std::vector<TextCase> cases{
        {Texts::navigationBarTitle, "Order details", "פרטי הזמנה"},
        {Texts::summaryHeader, "Payment summary", "סיכום תשלום"},
        {Texts::shippingDetailsHeader, "Delivery to", "משלוח אל"},
        {Texts::pickupStoreHeader, "Pick-up from", "איסוף מסניף"},
        {Texts::itemsPurchasedHeader, "Items in the order", "מוצרים בהזמנה"},
        {H::orderStatusUndefined, "Unknown", "לא ידוע"},
        {H::orderStatusNew, "Received", "התקבלה"},
        {H::orderStatusInProgress, "Being prepared", "בהכנה"},
        {H::orderStatusWaitingForProcessing, "Waiting for processing", "ממתינה לעיבוד"},
        {H::orderStatusWaitingForDelivery, "Waiting for delivery", "ממתינה למשלוח"},
        {H::orderStatusWitingForPickup, "Ready for pick-up", "מוכנה לאיסוף"},
        {H::orderStatusWitingForTreatment, "Waiting for treatment", "ממתינה לטיפול"},
        {H::orderStatusInDelivery, "On its way", "בדרך אליך"},
        {H::orderStatusPaymentError, "Payment failed", "התשלום נכשל"},
        {H::orderStatusCanceled, "Cancelled", "בוטלה"},
        {H::orderStatusProvidedToCustomer, "Delivered", "נמסרה"},
        {H::orderStatusCollectionProcess, "Being packed", "בליקוט"},
        {H::orderNumberTitle, "Order no.", "הזמנה מס'"},
        {H::contactServiceText, "Call us", "התקשרו אלינו"},
        {H::writeToServiceText, "Chat with us", "צ'אט איתנו"},
        {H::loadItemsText, "Order again", "הזמן שוב"},
        {H::statusText, "Status: ", "סטטוס: "},
        {H::orderCancelErrorText, "The order could not be cancelled", "לא ניתן לבטל את ההזמנה"},
        {H::editText, "Edit", "עריכה"},
        {H::receiptText, "Receipt", "קבלה"},
        {H::deleteText, "Cancel order", "ביטול הזמנה"},
        {S::headerLabel, "Order summary", "סיכום הזמנה"},
        {S::couldEarnPoints, "Points this order could earn", "נקודות שההזמנה יכולה לצבור"},
        {S::points, "points", "נקודות"},
        {S::highVAT, "VAT at the full rate", "מע\"מ בשיעור מלא"},
        {S::lowVAT, "VAT at the low rate", "מע\"מ בשיעור מופחת"},
        {S::priceLabel, "Items", "מוצרים"},
        {S::deliveryLabel, "Delivery", "משלוח"},
        {S::discountLabel, "Discount", "הנחה"},
        {S::totalLabel, "Total paid", "סה\"כ שולם"},
        {A::titleText, "Cancel this order?", "לבטל את ההזמנה?"},
        {A::yesText, "Yes", "כן"},
        {A::noText, "No", "לא"},
    };
    return cases;
}

class VelmstadOrderHistoryTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(test::useGeneratedCatalogue(makeTempDir("catalogue") / "catalogue.kdb", 30, 8, true, ids));
        ASSERT_GE(ids.size(), 6u);

        // The SDK as Velmstad starts it: its platform and its layer.
        ExtractedLogic::setPlatformID(PlatformId::velmstad);
        layer = std::make_shared<VelmstadCustomizationLayer>();
        CustomizationLayer::set(layer);
        registerProfileScreens(ui::ScreenRegistry::shared());
        // The shelf opens the profile only while the backend can be reached.
        reachability = net::Reachability::create("127.0.0.1", {.port = backend->port(), .probeInterval = 3600});
        Reachability::useManager(reachability);
        (void)Reachability::isReachable();
        reachability->forceStatus(net::Reachability::Status::reachable);
        drain();
        Constants::setURL_API(backend->apiURL());
        auto environment = ExtractedLogic::currentEnvironment();
        environment.resourcesBaseURL = backend->baseURL();
        ExtractedLogic::setCurrentEnvironment(environment);

        // Maya has ordered before: her orders are on the server.
        account = *backend->state().createUser("maya.cohen@example.com", "fig-2021");
        backend->state().updateUser(account, [](demo::DemoUser& shopper) {
            auto& profile = demo::userdata::profileOf(shopper);
            profile["firstName"] = "Maya";
            profile["lastName"] = "Cohen";
        });
        demo::addOrderHistory(backend->state(), account, ids);
        const Json user{{"userID", account},
                        {"anonymous", false},
                        {"active", Json::object()},
                        {"profile", {{"firstName", "Maya"}, {"lastName", "Cohen"}, {"email", "maya.cohen@example.com"}}}};
        const auto type = layer->dataCustomizationLayer()->getUserType().className();
        localRealmWriterWithRealm([&](db::Database& database) { database.create(type, user, db::UpdatePolicy::all); });
        Manager::getKeychain().set(backend->state().issueToken(account), "userToken");
        shell = std::make_shared<test::WindowShell>(windowPtr());
        setAppDelegate(shell);
    }
    void TearDown() override {
        setAppDelegate(nullptr);
        ExtractedLogic::setPlatformID(PlatformId::unknown);
        BrenmoorScreenTest::TearDown();
    }

    /// Her history as the application loads it from the server into the user database.
    void loadHistory() {
        const auto orders = layer->apiCustomizationLayer()->orderAPILayer();
        ASSERT_TRUE(orders);
        ASSERT_EQ(apitest::runAndWait(orders->history()).values.size(), 1u);
    }

    void tapShown(const ui::View& view) {
        touch().tap(view.convertPointTo({view.bounds().width() / 2, view.bounds().height() / 2}, nullptr));
        settle();
    }

    /// From the real shelf's avatar to the profile, its orders tab, and a tap on the centred card:
    /// the details the carousel presents.
    OrderHistoryViewController* walkToTheNewestOrder() {
        shelf = show(std::make_shared<ShelfViewController>(), Container::navigation);
        settle();
        const auto& corner = shelf->userAreaOnTheRight() ? shelf->rightButtonWindow : shelf->leftButtonWindow;
        EXPECT_TRUE(corner);
        if (!corner) return nullptr;
        const double x = shelf->userAreaOnTheRight() ? corner->bounds().width() - 5 : 5;
        touch().tap(corner->convertPointTo({x, corner->bounds().height() / 2}, nullptr));
        settle(2);
        auto* profile = dynamic_cast<ProfileViewController*>(navigation()->topViewController());
        EXPECT_NE(profile, nullptr) << "the avatar opens the profile";
        if (!profile) return nullptr;
        std::size_t ordersTab = 0;
        const auto items = profile->bottomBar->profileItems();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i]->accessibilityIdentifier() == "orders") ordersTab = i;
        }
        touch().tap(*profile->bottomBar->buttons()[ordersTab]);
        settle();
        auto* carousel = dynamic_cast<OrderViewController*>(profile->pageControll->viewControllers().front().get());
        EXPECT_NE(carousel, nullptr) << "the orders tab shows the order cards";
        if (!carousel || !carousel->orderList || carousel->orderList->count() == 0) return nullptr;
        auto& cards = *carousel->scalledCollection->collectionView;
        cards.layoutIfNeeded();
        const ReusebleCell* centred = nullptr;
        for (const auto& cell : cards.visibleCells) {
            if (cell->index == 0) centred = cell.get();
        }
        EXPECT_NE(centred, nullptr) << "the newest order's card in the middle";
        if (!centred) return nullptr;
        tapShown(*centred);
        settle(1);
        auto* presented = navigation()->presentedViewController() ? navigation()->presentedViewController() : profile->presentedViewController();
        return dynamic_cast<OrderHistoryViewController*>(presented);
    }

    static std::string sectionTitle(OrderHistoryViewController& screen, long section) {
        const auto header = screen.viewForHeaderInSection(*screen.tableView, section);
        if (!header) return "?";
        for (const auto& view : header->subviews()) {
            if (auto* label = dynamic_cast<ui::Label*>(view.get())) return label->text();
        }
        return "?";
    }

    static std::vector<std::string> actionTitles(OrderHistoryViewController& screen) {
        std::vector<std::string> titles;
        for (const auto& action : screen.actions) titles.push_back(action->text.value_or(""));
        return titles;
    }

    demo::TestBackend backend;
    std::vector<std::string> ids;
    std::int64_t account = 0;
    std::shared_ptr<VelmstadCustomizationLayer> layer;
    std::shared_ptr<test::WindowShell> shell;
    std::shared_ptr<net::Reachability> reachability;
    std::shared_ptr<ShelfViewController> shelf;
};

TEST_F(VelmstadOrderHistoryTest, EveryTextKeyReadsItsTextInBothLanguages) {
    auto& resources = ResourceManager::shared();
    for (const char* language : {"en", "he"}) {
        speak(language);
        const bool he = std::string(language) == "he";
        for (const auto& c : textCases()) {
            EXPECT_EQ(resources.LocalizedStringBy(c.key), he ? c.hebrew : c.english) << c.key << " in " << language;
        }
    }
}

// In each language a shopper tells every status from the others.
TEST_F(VelmstadOrderHistoryTest, NoTwoStatusesReadAlike) {
    using H = Texts::HeaderCell;
    const std::vector<const char*> statuses{
        H::orderStatusUndefined,          H::orderStatusNew,        H::orderStatusWaitingForProcessing,
        H::orderStatusWitingForTreatment, H::orderStatusInProgress, H::orderStatusWaitingForDelivery,
        H::orderStatusInDelivery,         H::orderStatusPaymentError, H::orderStatusCanceled,
        H::orderStatusWitingForPickup,    H::orderStatusCollectionProcess, H::orderStatusProvidedToCustomer};
    for (const char* language : {"en", "he"}) {
        speak(language);
        std::set<std::string> texts;
        for (const char* key : statuses) texts.insert(ResourceManager::shared().LocalizedStringBy(key));
        EXPECT_EQ(texts.size(), statuses.size()) << language;
    }
}

struct WalkCase {
    const char* language;
    const char* title;
    const char* statusLine;
    const char* summary;
    const char* delivery;
    const char* items;
    std::vector<std::string> actions;
    const char* summaryRows[4];
};

class VelmstadOrderHistoryWalkTest : public VelmstadOrderHistoryTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(VelmstadOrderHistoryWalkTest, TheProfilesNewestOrderOpensWithItsTextsInTheLanguage) {
    const auto& c = GetParam();
    speak(c.language);
    loadHistory();
    auto* screen = walkToTheNewestOrder();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->orderObject);
    EXPECT_EQ(screen->orderObject->orderStatusName(), "IN_DELIVERY") << "the newest order, on its way home";
    auto& header = *screen->orderHistoryHeader;
    EXPECT_EQ(header.orderDetailsLabel->text(), c.title);
    EXPECT_EQ(header.orderStatusLabel->attributedText().string(), c.statusLine);
    EXPECT_EQ(header.orderNumberLabel->text(),
              ResourceManager::shared().LocalizedStringBy(Texts::HeaderCell::orderNumberTitle) + " " +
                  screen->orderObject->externalOrderId().value_or("?"));
    EXPECT_EQ(sectionTitle(*screen, 0), c.summary);
    EXPECT_EQ(sectionTitle(*screen, 1), c.delivery);
    EXPECT_EQ(sectionTitle(*screen, 3), c.items);
    EXPECT_EQ(actionTitles(*screen), c.actions);
    auto summary = std::dynamic_pointer_cast<DefaultOrderPopupSummaryCell>(screen->cellForRowAt(*screen->tableView, {0, 0}));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->priceTitle->text(), c.summaryRows[0]);
    EXPECT_EQ(summary->discountTitle->text(), c.summaryRows[1]);
    EXPECT_EQ(summary->deliveryTitle->text(), c.summaryRows[2]);
    EXPECT_EQ(summary->totalLabelTitle->text(), c.summaryRows[3]);
    png(std::string("velmstad-order-details-") + c.language);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, VelmstadOrderHistoryWalkTest,
    ::testing::Values(WalkCase{"en", "Order details", "Status: On its way", "Payment summary", "Delivery to",
                               "Items in the order", {"Order again", "Receipt", "Call us"},
                               {"Items", "Discount", "Delivery", "Total paid"}},
                      WalkCase{"he", "פרטי הזמנה", "סטטוס: בדרך אליך", "סיכום תשלום", "משלוח אל", "מוצרים בהזמנה",
                               {"הזמן שוב", "קבלה", "התקשרו אלינו"},
                               {"מוצרים", "הנחה", "משלוח", "סה\"כ שולם"}}),
    [](const auto& info) { return std::string(info.param.language); });

// The order history theme's values on the details screen: backgrounds, the header's labels, the
// section titles, the summary and comment rows, and the status bar.
TEST_F(VelmstadOrderHistoryTest, TheDetailsWearTheOrderHistoryTheme) {
    loadHistory();
    auto* screen = walkToTheNewestOrder();
    ASSERT_NE(screen, nullptr);
    auto& resources = ResourceManager::shared();
    const auto color = [&](const char* key) { return resources.UIColorBy(key); };
    const auto font = [&](const char* key) { return resources.UIFontBy(key); };
    auto& header = *screen->orderHistoryHeader;
    // The heading font is the theme's own file: the strip takes it once it has arrived.
    EXPECT_TRUE(apitest::runUntilAnswered(mainQueue(), [&] {
        drain();
        return header.orderDetailsLabel->font() == font(Themes::sectionHeaderTextFont);
    }, 10));
    auto& table = *screen->tableView;
    const auto sectionHeader = screen->viewForHeaderInSection(table, 3);
    ASSERT_TRUE(sectionHeader);
    ui::Label* sectionLabel = nullptr;
    for (const auto& view : sectionHeader->subviews()) {
        if (!sectionLabel) sectionLabel = dynamic_cast<ui::Label*>(view.get());
    }
    ASSERT_NE(sectionLabel, nullptr);
    auto summary = std::dynamic_pointer_cast<DefaultOrderPopupSummaryCell>(screen->cellForRowAt(table, {0, 0}));
    auto comment = std::dynamic_pointer_cast<DefaultOrderHistoryCommentCell>(screen->cellForRowAt(table, {0, 2}));
    ASSERT_TRUE(summary && comment);

    struct ColorCase {
        const char* what;
        std::optional<ui::Color> shown;  // a background may be unset
        const char* key;
    };
    for (const auto& c : std::vector<ColorCase>{
             {"screen background", screen->view().backgroundColor(), Themes::backgroundColor},
             {"section header background", sectionHeader->backgroundColor(), Themes::backgroundColor},
             {"section title", sectionLabel->textColor(), Themes::sectionHeaderTextColor},
             {"title strip", header.orderDetailsLabel->backgroundColor(), Themes::HeaderCell::topBackgroundColor},
             {"date", header.orderDateLabel->textColor(), Themes::NavigationBar::orderDateLabelTextColor},
             {"order number", header.orderNumberLabel->textColor(), Themes::HeaderCell::orderNumberLabelTextColor},
             {"summary titles", summary->priceTitle->textColor(), Themes::SummuryCell::labelsTextColorLeftSide},
             {"summary amounts", summary->priceValue->textColor(), Themes::SummuryCell::labelsTextColorRightSide},
             {"total", summary->totalLabelValue->textColor(), Themes::SummuryCell::totalPriceTextColor},
             {"comment", comment->commentLabel->textColor(), Themes::CommentCell::commentLabelTextColor},
         }) {
        EXPECT_EQ(c.shown, std::optional<ui::Color>(color(c.key))) << c.what;
    }
    struct FontCase {
        const char* what;
        ui::Font shown;
        const char* key;
    };
    for (const auto& c : std::vector<FontCase>{
             {"section title", sectionLabel->font(), Themes::sectionHeaderTextFont},
             {"title strip", header.orderDetailsLabel->font(), Themes::sectionHeaderTextFont},
             {"date", header.orderDateLabel->font(), Themes::NavigationBar::orderDateLabelTextFont},
             {"order number", header.orderNumberLabel->font(), Themes::HeaderCell::orderNumberLabelFont},
             {"summary titles", summary->priceTitle->font(), Themes::SummuryCell::labelsTextFontLeftSide},
             {"total", summary->totalLabelValue->font(), Themes::SummuryCell::totalPriceTextFont},
             {"comment", comment->commentLabel->font(), Themes::CommentCell::commentLabelTextFont},
         }) {
        EXPECT_EQ(c.shown, font(c.key)) << c.what;
    }
    // "light" in the theme: light content over the details.
    ASSERT_EQ(resources.stringBy(Themes::statusBarColorPath), "light");
    EXPECT_EQ(screen->preferredStatusBarStyle(), ui::StatusBarStyle::lightContent);
}

}  // namespace
}  // namespace kartova
