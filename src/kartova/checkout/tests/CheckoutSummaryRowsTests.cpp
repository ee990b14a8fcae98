// The order summary's details row and promotion rows, the summary table's row height and
// position, and the floating bar that takes over from the header's title on scrolling.
#include "CheckoutTest.hpp"

#include "kartova/checkout/DefaultSummuryViewCustomLayer.hpp"
#include "kartova/checkout/CheckoutRecords.hpp"
#include "kartova/checkout/Purchase.hpp"
#include "kartova/checkout/views/DefaultPurchaseSummuryViewDataCell.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/checkout/views/PurchaseProductPromoCell.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/checkout/views/PurchaseSummuryViewController.hpp"
#include "kartova/checkout/views/DefaultHeaderPurchaseSummury.hpp"
#include "kartova/checkout/views/DefaultPurchaseHeaderSummuryView.hpp"
#include "kartova/checkout/views/DefaultPurchaseHeaderTopView.hpp"
#include "kartova/checkout/views/PurchaseSummuryPromoCell.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {
namespace {

using Row = DefaultPurchaseSummuryViewDataCell;

class SummaryRowTest : public test::CheckoutTest {
protected:
    void SetUp() override {
        test::CheckoutTest::SetUp();
        item("a", 10.0);
        item("b", 4.0);
        line("a", 1);
        line("b", 2);
        openCheckout();
        Row::registerNib();
    }
    void TearDown() override {
        foundation::TimeZone::setCurrent(std::nullopt);
        test::CheckoutTest::TearDown();
    }

    std::shared_ptr<Row> row() {
        auto cell = ui::ScreenRegistry::shared().loadNib<Row>(Row::reuseIdentifier);
        EXPECT_NE(cell, nullptr);
        cell->setFrame({0, 0, 375, 220});
        return cell;
    }
    void makeDigital(std::initializer_list<std::string> ids) {
        auto store = model->getCheckoutRealm();
        store->write([&] {
            for (auto product : store->objects<DefaultCheckoutProduct>()) {
                const bool digital = std::find(ids.begin(), ids.end(), product.productID()) != ids.end();
                product.set("isDigitalProduct", digital);
            }
        });
    }
    /// A slot whose server times are `start` and `end` (UTC wall clock).
    static TimeSlot slot(const std::string& start, const std::string& end) {
        const auto slots = TimeSlot::parse(
            Json::array({{{"slotId", "s-1"}, {"startTime", start}, {"endDate", end}, {"delimeterDate", start}}}));
        EXPECT_EQ(slots.size(), 1u);
        return slots.front();
    }
    static UserAddress address(std::optional<std::string> city) {
        UserAddress a;
        a.set("addressId", std::int64_t{4});
        a.set("street", db::Value("Grote Markt 12"));
        if (city) a.set("city", db::Value(*city));
        a.set("zip", db::Value("2011 RD"));
        return a;
    }
    static std::string text(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }
    void createStore(const std::string& id, const std::string& name) { create("Store", {{"storeId", id}, {"storeName", name}}); }
    void giveShopperEmail(const std::string& email) {
        localRealmWriterWithRealm([&](db::Database& database) {
            auto user = Manager::DBGetCurrentUser(false, &database);
            ASSERT_TRUE(user);
            auto profile = database.create("Profile", {{"externalId", "p-1"}, {"email", email}}, db::UpdatePolicy::all);
            user->setLink("profile", profile);
        });
    }
};

TEST_F(SummaryRowTest, HomeDeliveryNamesTheAddressAndTheSlotHoursAsTheServerWroteThem) {
    // A device far east of the server: the slot's evening is already the next day there.
    foundation::TimeZone::setCurrent(foundation::TimeZone::fixed(14 * 3600));
    model->shippingDetails->deliveryMethod = DeliveryMethods::homeDelivery;
    model->shippingDetails->activeAddress = address(std::nullopt);
    // 25 Dec 2026 is a Friday in the zone the server writes.
    model->shippingDetails->activeTimeslot = slot("2026-12-25 20:00:00", "2026-12-25 22:00:00");
    auto cell = row();
    cell->setData(*model);
    EXPECT_EQ(cell->deliveryBlockHeader->text(), text(PurchaseLocalized::SummaryCell::homeDelivery));
    EXPECT_FALSE(cell->deliveryBlockHeader->text().empty());
    // The separators stay around the missing city.
    EXPECT_EQ(cell->deliveryBlockLabel->text(), "Grote Markt 12, , 2011 RD");
    EXPECT_EQ(cell->timeslotBlockHeader->text(), "Delivery date") << "the language's text, not the literal";
    EXPECT_EQ(cell->timeslotBlockLabel->text(), text("HomePage.NewShopDescrView.Friday") + ", 25.12.26, 20:00\u00A0-\u2060\u00A022:00");
    EXPECT_FALSE(cell->timeslotBlockLabel->isHidden());
    // No digital product: the whole digital block is hidden.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             cell->digitalBlockMainView, cell->digitalBlockHeader, cell->digitalBlockLabel, cell->digitalBlockEmail}) {
        EXPECT_TRUE(view->isHidden());
    }
}

TEST_F(SummaryRowTest, ThePlaceByDeliveryMethod) {
    createStore("3", "Brenmoor Centrum");
    struct Case {
        const char* name;
        DeliveryMethods method;
        std::string favouriteStore;
        std::string header;  // empty: the header keeps the text it had
        std::string label;
        std::string slotText;
    };
    const std::string earlierHeader = "earlier header";
    const std::string earlierLabel = "earlier label";
    const std::string weekdayDate = text("HomePage.NewShopDescrView.Friday") + ", 25.12.26";
    const std::vector<Case> cases{
        {"pick-up", DeliveryMethods::pickUpInStore, "3", text(PurchaseLocalized::SummaryCell::pickUpStore),
         "Brenmoor Centrum", weekdayDate},
        // A favourite store the catalogue does not hold leaves the block as it was.
        {"unknown store", DeliveryMethods::pickUpInStore, "99", earlierHeader, earlierLabel, weekdayDate},
        {"check-out in store", DeliveryMethods::checkOutInStore, "3", earlierHeader, "", weekdayDate},
        // Delivered nowhere: neither block is touched.
        {"none", DeliveryMethods::none, "3", earlierHeader, earlierLabel, "earlier slot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = row();
        cell->deliveryBlockHeader->setText(earlierHeader);
        cell->deliveryBlockLabel->setText(earlierLabel);
        cell->timeslotBlockLabel->setText("earlier slot");
        model->shippingDetails->deliveryMethod = c.method;
        FavoriteStore shop;
        shop.set("favoriteStoreID", c.favouriteStore);
        model->shippingDetails->activeShop = shop;
        model->shippingDetails->activeTimeslot = slot("2026-12-25 09:00:00", "2026-12-25 11:00:00");
        cell->setData(*model);
        EXPECT_EQ(cell->deliveryBlockHeader->text(), c.header);
        EXPECT_EQ(cell->deliveryBlockLabel->text(), c.label);
        EXPECT_EQ(cell->timeslotBlockLabel->text(), c.slotText);
    }
}

TEST_F(SummaryRowTest, DigitalProductsGoToTheShoppersEmail) {
    giveShopperEmail("ann@example.com");
    model->shippingDetails->deliveryMethod = DeliveryMethods::homeDelivery;
    model->shippingDetails->activeAddress = address("Haarlem");
    model->shippingDetails->activeTimeslot = slot("2026-12-25 09:00:00", "2026-12-25 11:00:00");

    // One of two products is digital: every block shows.
    makeDigital({"a"});
    auto cell = row();
    cell->setData(*model);
    EXPECT_FALSE(cell->deliveryBlockLabel->isHidden());
    EXPECT_FALSE(cell->timeslotBlockLabel->isHidden());
    EXPECT_FALSE(cell->digitalBlockMainView->isHidden());
    EXPECT_EQ(cell->digitalBlockHeader->text(), "Digitale producten");
    EXPECT_EQ(cell->digitalBlockLabel->text(), "Dit product is verzonden naar jouw e-mailadres");
    EXPECT_EQ(cell->digitalBlockEmail->text(), "ann@example.com");

    // Only digital products: the delivery and slot blocks go; a later fill without digital
    // products hides the digital block again.
    makeDigital({"a", "b"});
    cell->setData(*model);
    for (const auto& label : {cell->deliveryBlockHeader, cell->deliveryBlockLabel, cell->timeslotBlockHeader,
                              cell->timeslotBlockLabel}) {
        EXPECT_TRUE(label->isHidden());
    }
    EXPECT_FALSE(cell->digitalBlockEmail->isHidden());
    makeDigital({});
    cell->setData(*model);
    EXPECT_TRUE(cell->digitalBlockMainView->isHidden());
    EXPECT_TRUE(cell->digitalBlockEmail->isHidden());
    EXPECT_FALSE(cell->deliveryBlockLabel->isHidden());
}

TEST_F(SummaryRowTest, TheRowIsAsHighAsWhatItShows) {
    struct Case {
        const char* name;
        ui::DeviceProfile device;
        DeliveryMethods method;
        bool digital;
        ui::Float height;
    };
    const std::vector<Case> cases{
        {"delivered nowhere", ui::DeviceProfile::standard(), DeliveryMethods::none, true, 120},
        {"no digital product", ui::DeviceProfile::standard(), DeliveryMethods::homeDelivery, false, 150},
        {"digital product", ui::DeviceProfile::standard(), DeliveryMethods::homeDelivery, true, 220},
        {"digital product, small phone", ui::DeviceProfile::compact(), DeliveryMethods::pickUpInStore, true, 250},
    };
    DefaultCheckoutManager::manager().purchaseArray = {model};
    DefaultSummuryViewCustomLayer layer;
    ui::TableView table({0, 0, 375, 600});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useDevice(c.device);
        model->shippingDetails->deliveryMethod = c.method;
        makeDigital(c.digital ? std::initializer_list<std::string>{"a"} : std::initializer_list<std::string>{});
        EXPECT_EQ(layer.heightForRow(ui::IndexPath::forRow(0, 0), table), c.height);
    }
    EXPECT_EQ(layer.numberOfRows(0), 1);
    EXPECT_EQ(layer.numberOfRows(1), 0);
}

TEST(SummaryPromoRows, EachFamilyMemberWritesTheDiscountItsOwnWay) {
    struct Case {
        double discount;
        const char* checkoutText;
        const char* historyText;
    };
    const std::vector<Case> cases{
        {5, "5.00", "5.0"}, {2.25, "2.25", "2.25"}, {0.1 + 0.2, "0.30", "0.30000000000000004"}, {0, "0.00", "0.0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.discount);
        DefaultPurchaseSummuryPromoCell checkoutRow;
        DefaultCheckoutPromo promo;
        promo.description = "Two for one";
        promo.discount = c.discount;
        promo.promoID = 41;
        checkoutRow.setData(promo);
        EXPECT_EQ(checkoutRow.promoDiscountLabel->text(), c.checkoutText);
        EXPECT_EQ(checkoutRow.promoNameLabel->text(), "Two for one");
        EXPECT_EQ(checkoutRow.promoID, 41);
        PurchaseSummuryPromoCell historyRow;
        PurchasePromo historyPromo;
        historyPromo.description = "Weekend deal";
        historyPromo.discount = c.discount;
        historyPromo.promoID = 42;
        historyRow.setData(historyPromo);
        EXPECT_EQ(historyRow.promoDiscountLabel->text(), c.historyText);
        EXPECT_EQ(historyRow.promoID, 42);
    }
}

// Both promotion rows write their name and discount in the price card's small labels, the look
// of the card's other small lines, and follow the theme when it changes.
TEST_F(SummaryRowTest, PromotionRowsWriteInThePriceCardsSmallLabels) {
    auto& resources = ResourceManager::shared();
    const auto font = resources.UIFontBy("Purchase.OrderTopSummuryCell.SmallLabelsTextFont");
    const auto colour = resources.UIColorBy("Purchase.OrderTopSummuryCell.SmallLabelsTextColor");
    ASSERT_NE(colour, resources.UIColorBy("Purchase.OrderTopSummuryCell.DiscountInfoLabelTextColor"));
    DefaultPurchaseSummuryPromoCell checkoutRow;
    PurchaseSummuryPromoCell historyRow;
    for (const auto* row : std::initializer_list<const DefaultPurchaseSummuryPromoCell*>{&checkoutRow, &historyRow}) {
        for (const auto& label : {row->promoNameLabel, row->promoDiscountLabel}) {
            EXPECT_EQ(label->font(), font);
            EXPECT_EQ(label->textColor(), colour);
        }
    }
}

TEST_F(SummaryRowTest, AProductPromotionTileShowsItsTextAndAnOrBetweenTiles) {
    registerSummaryScreens(ui::ScreenRegistry::shared());
    auto tile = ui::ScreenRegistry::shared().loadNib<PurchaseProductPromoCell>(PurchaseProductPromoCell::reuseIdentifier);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->promoText->type(), MarqueeLabel::Type::continuous);
    EXPECT_EQ(tile->promoText->fadeLength(), 10);
    EXPECT_EQ(tile->orLabel->text(), text("ProductInfoView.PromotionInnerCell.Or"));
    EXPECT_FALSE(tile->orLabel->text().empty());
    const auto promotion = Promotion(create("Promotion", {{"promotionId", "p-9"}, {"promotionDescription", "2 for 3.00"}}));
    for (const bool last : {false, true}) {
        tile->setupInnerPromotionCell(promotion, last);
        EXPECT_EQ(tile->promoText->text(), "2 for 3.00");
        EXPECT_EQ(tile->orLabel->isHidden(), last);
        ASSERT_TRUE(tile->promotion());
        EXPECT_EQ(tile->promotion()->promotionId(), "p-9");
    }
}

// ---- The summary page's table position and floating bar ------------------------------------

/// A summary layer whose floating bar can be switched off, as a retailer's may.
class FixedBarSummaryLayer : public DefaultSummuryViewCustomLayer {
public:
    bool isFloatingNavBar() const override { return floating; }
    bool floating = true;
};

class SummaryPageTest : public test::CheckoutTest {
protected:
    void SetUp() override {
        test::CheckoutTest::SetUp();
        item("a", 10.0);
        line("a", 1);
        purchase()->createPurchaseObject();
        model = purchase()->checkoutModel();
        summaryLayer = std::make_shared<FixedBarSummaryLayer>();
        purchase()->summuryLayer = summaryLayer;
    }
    std::shared_ptr<DefaultPurchaseCustomizationLayer> purchase() {
        return std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(layer->purchaseCustomizationLayer());
    }
    std::shared_ptr<PurchaseSummuryViewController> showSummary() {
        auto screen = show(std::make_shared<PurchaseSummuryViewController>());
        settle();
        return screen;
    }

    std::shared_ptr<FixedBarSummaryLayer> summaryLayer;
};

TEST_F(SummaryPageTest, TheTableSitsByDeviceAndBar) {
    struct Case {
        const char* name;
        ui::DeviceProfile device;
        bool floating;
        ui::Float top;
        ui::EdgeInsets insets;
    };
    const std::vector<Case> cases{
        {"no notch, floating", ui::DeviceProfile::standard(), true, -20, {-20, 0, 0, 0}},
        {"no notch, fixed", ui::DeviceProfile::compact(), false, 44, {-44, 0, 44, 0}},
        {"notch, floating", ui::DeviceProfile::tall(), true, -44, {-44, 0, 0, 0}},
        {"notch, fixed", ui::DeviceProfile::large(), false, 44, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useDevice(c.device);
        summaryLayer->floating = c.floating;
        auto screen = showSummary();
        EXPECT_EQ(screen->tableViewToTopConstraint, c.top);
        const auto insets = screen->tableView->contentInset();
        EXPECT_EQ(insets.top, c.insets.top);
        EXPECT_EQ(insets.bottom, c.insets.bottom);
        EXPECT_EQ(insets.left, 0);
        EXPECT_EQ(insets.right, 0);
        const bool notch = c.device.screenSize.height >= 812;
        EXPECT_EQ(screen->bottomBarHeight, notch ? 72 : 60);
        EXPECT_EQ(screen->bottomBar->frame().size.height, screen->bottomBarHeight);
    }
}

TEST_F(SummaryPageTest, TheFloatingBarTakesOverOnceTheTitlePassesUnderIt) {
    auto screen = showSummary();
    ASSERT_NE(screen->fakeNavBar, nullptr);
    const auto header = summaryLayer->header();
    ASSERT_NE(header, nullptr);
    ASSERT_NE(header->topView, nullptr);
    EXPECT_EQ(screen->tableView->tableHeaderView(), header);
    EXPECT_EQ(screen->fakeNavBar->alpha(), 0);
    const auto& title = *header->topView->topViewLabel;
    const auto& logo = *header->topView->retailerImageView;
    // The bar shows once the title's bottom, less the bar's height, plus 8 is scrolled past.
    const auto threshold = title.frame().maxY() - screen->fakeNavBar->frame().size.height + 8;
    ASSERT_EQ(screen->navigationBarThreshold(), std::optional<ui::Float>(threshold));
    screen->tableView->setContentOffset({0, threshold});
    EXPECT_EQ(screen->fakeNavBar->alpha(), 1);
    EXPECT_EQ(title.alpha(), 0);
    EXPECT_EQ(logo.alpha(), 0);
    screen->tableView->setContentOffset({0, threshold - 1});
    EXPECT_EQ(screen->fakeNavBar->alpha(), 0);
    EXPECT_EQ(title.alpha(), 1);
    EXPECT_EQ(logo.alpha(), 1);

    // Building the bar again adds no second one.
    const auto bar = screen->fakeNavBar;
    summaryLayer->initNavBar();
    EXPECT_EQ(screen->fakeNavBar, bar);
    long bars = 0;
    for (const auto& view : screen->view().subviews()) bars += dynamic_cast<PurchaseFakeNavigationBar*>(view.get()) != nullptr;
    EXPECT_EQ(bars, 1);
}

// The price card overlaps the foot of the logo's strip; the logo must stay whole beside it, and
// clear of the title and the back button, whatever the language and the screen's width.
TEST_F(SummaryPageTest, TheLogoStaysWholeAboveThePriceCard) {
    struct Case {
        const char* language;
        ui::DeviceProfile device;
        const char* deviceName;
    };
    const std::vector<Case> cases{
        {"en", ui::DeviceProfile::standard(), "standard"},
        {"en", ui::DeviceProfile::compact(), "compact"},
        {"he", ui::DeviceProfile::standard(), "standard"},
        {"he", ui::DeviceProfile::compact(), "compact"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.deviceName);
        speak(c.language);
        useDevice(c.device);
        auto screen = showSummary();
        const auto header = summaryLayer->header();
        ASSERT_NE(header, nullptr);
        ASSERT_NE(header->topView, nullptr);
        ASSERT_NE(header->summuryView, nullptr);
        ASSERT_NE(screen->backButton, nullptr);
        const auto& top = *header->topView;
        const auto inWindow = [&](const ui::View& v) { return v.convertRectTo(v.bounds(), nullptr); };
        const auto overlaps = [](const ui::Rect& a, const ui::Rect& b) {
            const auto both = a.intersection(b);
            return !both.isNull() && both.size.width > 0 && both.size.height > 0;
        };
        const auto logo = inWindow(*top.retailerImageView);
        EXPECT_GE(logo.size.height, 24);
        EXPECT_GE(logo.size.width, 24);
        EXPECT_TRUE(inWindow(top).contains(logo));
        EXPECT_FALSE(overlaps(logo, inWindow(*header->summuryView))) << "under the price card";
        EXPECT_FALSE(overlaps(logo, inWindow(*top.topViewLabel))) << "under the title";
        EXPECT_FALSE(overlaps(logo, inWindow(*screen->backButton))) << "under the back button";
        EXPECT_FALSE(overlaps(inWindow(*top.topViewLabel), inWindow(*header->summuryView))) << "title under the card";
        // The back arrow leads the bar, on its right in Hebrew, pointing back that way.
        const bool rtl = std::string_view(c.language) == "he";
        const auto back = inWindow(*screen->backButton);
        EXPECT_DOUBLE_EQ(rtl ? screen->view().bounds().width() - back.maxX() : back.minX(), 15);
        EXPECT_EQ(screen->backButton->backgroundImageView().showsImageMirrored(), rtl);
    }
}

TEST_F(SummaryPageTest, AFixedBarShowsFromTheStartAndNeverToggles) {
    summaryLayer->floating = false;
    auto screen = showSummary();
    ASSERT_NE(screen->fakeNavBar, nullptr);
    EXPECT_EQ(screen->fakeNavBar->alpha(), 1);
    EXPECT_EQ(screen->tableViewToTopConstraint, 44);
    for (const ui::Float offset : {200.0, 0.0}) {
        screen->tableView->setContentOffset({0, offset});
        EXPECT_EQ(screen->fakeNavBar->alpha(), 1);
    }
}

}  // namespace
}  // namespace kartova
