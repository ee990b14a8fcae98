// The order detail popup and the order delivery and summary cards with the Brenmoor looks, over
// the demo backend's order history stored by the real orders layer.
#include "OrderHistoryTest.hpp"

#include "demobackend/OrderHistoryFixtures.hpp"
#include "kartova/carts/DefaultOrdersAPILayer.hpp"
#include "kartova/api/tests/ApiTestSupport.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/elements/widgets/AttributedLabel.hpp"
#include "kartova/orders/DefaultOrderCustomizationLayer.hpp"
#include "kartova/orders/DefaultOrderHistoryHeader.hpp"
#include "kartova/orders/DefaultOrderHistoryPopupCustomizationLayer.hpp"
#include "kartova/elements/widgets/PromosLabel.hpp"
#include "kartova/orders/OrderDetailCells.hpp"
#include "kartova/orders/OrderHistoryDeliveryCell.hpp"
#include "kartova/orders/OrderHistoryPopupView.hpp"
#include "kartova/orders/OrderHistorySummuryCell.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/util/Utilities.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "objectdb/Database.hpp"
#include "render/Renderer.hpp"
#include "ui/images/Image.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace kartova {
namespace {

class OrderPopupAndCardsTest : public test::OrderHistoryTest {
protected:
    void SetUp() override {
        OrderHistoryTest::SetUp();
        DefaultOrdersAPILayer::saveOrders(std::vector<Json>(history.begin(), history.end())).start();
    }

    static Order stored(const std::string& status) {
        auto found = Manager::getLocalDB(true)->objects<Order>().filter("orderStatusName == %@", status);
        EXPECT_GT(found.count(), 0u) << status;
        return found[0];
    }

    std::shared_ptr<DefaultOrderHistoryPopupCustomizationLayer> popupLayer() {
        return DefaultOrderCustomizationLayer::active()->orderPopupCustomizationLayer;
    }

};

TEST_F(OrderPopupAndCardsTest, ThePopupFitsTheOrdersFourSectionsWithTheirHeadersAndHeights) {
    auto popup = OrderHistoryPopupView::create({0, 0, 343, 600});
    ASSERT_EQ(popup->customizationLayer, popupLayer()) << "every popup view shares the order layer's popup layer";
    EXPECT_EQ(popupLayer()->popupView, popup);
    auto& table = *popup->tableView;
    EXPECT_EQ(table.frame(), popup->bounds());
    // Without an order: the summary, delivery and comment rows, no products.
    EXPECT_EQ(popup->numberOfRowsInSection(table, 3), 0);
    const auto order = stored("COLLECTION_PROCESS");
    ASSERT_EQ(order.products().count(), 4u);
    popupLayer()->setData(order);
    popup->layoutIfNeeded();
    table.layoutIfNeeded();
    ASSERT_EQ(table.numberOfSections(), 4);
    const long rows[4] = {1, 1, 1, 4};
    const double headers[4] = {220, 50, 0, 50};
    for (long section = 0; section < 4; ++section) {
        SCOPED_TRACE(section);
        EXPECT_EQ(table.numberOfRows(section), rows[section]);
        EXPECT_EQ(popup->heightForHeaderInSection(table, section), headers[section]);
        EXPECT_EQ(popup->heightForFooterInSection(table, section), 0);
        EXPECT_EQ(popup->viewForFooterInSection(table, section), nullptr);
    }
    EXPECT_EQ(popup->heightForRowAt(table, {0, 3}), 120);
    EXPECT_EQ(popup->heightForRowAt(table, {0, 1}), 130);
    EXPECT_EQ(popup->heightForRowAt(table, {0, 2}), 0) << "this order has no comment";
    EXPECT_EQ(popupLayer()->heightForRowAtIndexPath(table, {0, 7}), 0);
    EXPECT_EQ(popupLayer()->heightForHeaderInSection(table, 7), 0);
    EXPECT_EQ(popupLayer()->viewForHeaderInSection(table, 2), nullptr);
    // The order header over the summary comes styled, but the popup fills nothing in.
    auto* header = dynamic_cast<DefaultOrderHistoryHeader*>(table.headerView(0));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->orderNumberLabel->text(), "");
    // The two titles: one blank, then the section's text, as wide as the table and 50 high.
    auto title = std::dynamic_pointer_cast<AttributedLabel>(popup->viewForHeaderInSection(table, 1));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->frame(), (ui::Rect{0, 0, table.frame().size.width, 50}));
    EXPECT_EQ(title->text(), std::optional<std::string>(" Delivery to"));
    title = std::dynamic_pointer_cast<AttributedLabel>(popup->viewForHeaderInSection(table, 3));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), std::optional<std::string>(" Items in the order"));
    // Resizing the popup re-fits the table at the next layout pass.
    popup->setFrame({0, 0, 300, 420});
    popup->layoutIfNeeded();
    EXPECT_EQ(table.frame(), (ui::Rect{0, 0, 300, 420}));
    settle();  // the product rows' pictures finish loading
}

// The header's bar draws each step's picture, as the details screen's bar does: the step
// images of an open order, the cancel picture on a cancelled order's one point.
TEST_F(OrderPopupAndCardsTest, ThePopupsStatusStepsWearTheirPictures) {
    const auto layer = DefaultOrderCustomizationLayer::active();
    ASSERT_TRUE(layer);
    for (const char* status : {"IN_DELIVERY", "CANCELED"}) {
        SCOPED_TRACE(status);
        auto popup = OrderHistoryPopupView::create({0, 0, 343, 600});
        const auto order = stored(status);
        popupLayer()->setData(order);
        popup->layoutIfNeeded();
        popup->tableView->layoutIfNeeded();
        auto* header = dynamic_cast<DefaultOrderHistoryHeader*>(popup->tableView->headerView(0));
        ASSERT_NE(header, nullptr);
        // Filled as its caller fills it; the bar is made again for the order's points.
        header->fill(order, order);
        auto& bar = *header->orderStatusView;
        const auto owner = bar.delegate.lock();
        ASSERT_EQ(owner.get(), static_cast<SteppedProgressBarDelegate*>(popup.get())) << "the popup answers its header's bar";
        const int points = std::string_view(status) == "CANCELED" ? 1 : 2;
        EXPECT_EQ(bar.numberOfPoints(), points);
        for (int index = 0; index < points; ++index) {
            const auto drawn = owner->progressBarImageAtIndex(bar, index);
            const auto expected = layer->progressImage(index, order);
            ASSERT_TRUE(drawn && expected);
            EXPECT_EQ(drawn->pixels(), expected->pixels()) << "step " << index;
        }
        if (points == 2) {
            EXPECT_NE(owner->progressBarImageAtIndex(bar, 0)->pixels(), owner->progressBarImageAtIndex(bar, 1)->pixels())
                << "each step its own picture";
        }
        settle();
    }
}

TEST_F(OrderPopupAndCardsTest, ASecondPopupTakesTheSharedLayerOverAndOnlyItReloads) {
    auto first = OrderHistoryPopupView::create({0, 0, 343, 600});
    popupLayer()->setData(stored("IN_DELIVERY"));
    first->tableView->layoutIfNeeded();
    const long firstRows = first->tableView->numberOfRows(3);
    auto second = OrderHistoryPopupView::create({0, 0, 343, 600});
    EXPECT_EQ(popupLayer()->popupView, second);
    const auto other = stored("COLLECTION_PROCESS");
    ASSERT_NE(other.products().count(), static_cast<std::size_t>(firstRows));
    popupLayer()->setData(other);
    second->tableView->layoutIfNeeded();
    first->tableView->layoutIfNeeded();
    EXPECT_EQ(second->tableView->numberOfRows(3), static_cast<long>(other.products().count()));
    EXPECT_EQ(first->tableView->numberOfRows(3), firstRows) << "the first popup's table was not reloaded";
    // A view made from an archive builds its table at its first layout pass.
    auto archived = OrderHistoryPopupView::createFromCoder();
    EXPECT_EQ(archived->tableView, nullptr);
    archived->setFrame({0, 0, 200, 300});
    archived->layoutIfNeeded();
    ASSERT_NE(archived->tableView, nullptr);
    EXPECT_EQ(popupLayer()->popupView, archived);
}

TEST_F(OrderPopupAndCardsTest, TheSummaryCardWakesStyledWithFixedSidesAndFillsFromTheOrder) {
    OrderHistorySummuryCell bare;
    EXPECT_EQ(bare.totalValue->text(), "") << "nothing happens before the cell wakes";
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        auto cell = OrderHistorySummuryCell::loadFromNib();
        for (auto* amount : {cell->priceValue.get(), cell->discountValue.get(), cell->deliveryValue.get(),
                             cell->totalValue.get(), cell->lowVATValueLabel.get(), cell->hightVATValueLabel.get()}) {
            EXPECT_EQ(amount->text(), "0.0");
            EXPECT_EQ(amount->textAlignment(), ui::TextAlignment::right) << "amounts right in every language";
        }
        for (auto* title : {cell->priceTitle.get(), cell->discountTitle.get(), cell->deliveryTitle.get(),
                            cell->lowVATTitleLabel.get(), cell->highVATTitleLabel.get(), cell->pointsLabelTitle.get()}) {
            EXPECT_EQ(title->textAlignment(), ui::TextAlignment::left);
        }
        EXPECT_EQ(cell->totalTitle->textAlignment(), ui::TextAlignment::right);
        EXPECT_EQ(cell->pointsLabelValue->text(), "") << "the points placeholder names no text of the language files";
        EXPECT_FALSE(cell->headerLabel->text().empty());
        EXPECT_EQ(cell->topBorderView->tintColor(), ResourceManager::shared().UIColorBy("OrderHistory.SummuryCell.SmallLabelsTextColor"));
    }
    speak("en");
    auto cell = OrderHistorySummuryCell::loadFromNib();
    EXPECT_EQ(cell->priceTitle->text(), "Items");
    const auto order = stored("IN_DELIVERY");
    cell->setData(order);
    const auto symbol = PlatformCurrencySymbol();
    const auto summary = *order.summaryPrice();
    EXPECT_EQ(cell->totalValue->text(), DefaultOrderProductCell::priceText(summary.finalPrice()));
    EXPECT_EQ(cell->discountValue->text(), "-5.00" + symbol) << "taken off, with its minus";
    drain();
    ASSERT_EQ(order.products().count(), 3u);
    EXPECT_EQ(cell->itemsLabel->text(), "4 items") << "2, 1 and 1 pieces: items, not lines";
    EXPECT_EQ(cell->hightVATValueLabel->text(), DefaultOrderProductCell::priceText(order.vat()->high()));
    EXPECT_EQ(cell->lowVATValueLabel->text(), "0.00" + symbol);
    EXPECT_TRUE(cell->pointsLabelValue->isHidden()) << "orders carry no points figure";
    // A language change re-applies the titles; the amounts stay.
    auto fresh = OrderHistorySummuryCell::loadFromNib();
    speak("he");
    EXPECT_EQ(fresh->priceTitle->text(), ResourceManager::shared().LocalizedStringBy("OrderHistory.SummaryCell.PriceLabel"));
    EXPECT_NE(fresh->priceTitle->text(), "Items");
    EXPECT_EQ(fresh->priceValue->text(), "0.0");
    speak("en");
}

// Where a label's shown text starts and ends, in the coordinates of `in`.
std::pair<double, double> shownTextSpan(const ui::Label& label, const ui::View& in) {
    double left = 1e9, right = -1e9;
    const auto layout = label.currentLayout();
    for (const auto& line : layout.lines()) {
        left = std::min(left, line.rect.minX());
        right = std::max(right, line.rect.maxX());
    }
    const auto frame = label.convertRectTo(label.bounds(), &in);
    return {frame.minX() + left, frame.minX() + right};
}

// Both price cards of an order read from the language's own side: each title starts at the
// leading edge (the right one in Hebrew) and its amount ends at the trailing edge, whatever
// alignment the titles keep.
TEST_F(OrderPopupAndCardsTest, ThePriceCardsPutTitlesAtTheLeadingEdgeAndAmountsAtTheTrailingOne) {
    const auto order = stored("IN_DELIVERY");
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        const bool rtl = std::string(language) == "he";
        struct Line {
            const char* name;
            ui::Label* title;
            ui::Label* amount;
        };
        const auto check = [&](const std::vector<Line>& lines, const ui::View& row, double from, double to) {
            for (const auto& line : lines) {
                SCOPED_TRACE(line.name);
                ASSERT_FALSE(line.title->text().empty());
                ASSERT_FALSE(line.amount->text().empty());
                const auto [titleStart, titleEnd] = shownTextSpan(*line.title, row);
                const auto [amountStart, amountEnd] = shownTextSpan(*line.amount, row);
                EXPECT_NEAR(rtl ? titleEnd : titleStart, rtl ? to : from, 1.0) << "the title at the leading edge";
                EXPECT_NEAR(rtl ? amountStart : amountEnd, rtl ? from : to, 1.0) << "the amount at the trailing edge";
                EXPECT_TRUE(rtl ? amountEnd < titleStart : titleEnd < amountStart) << "title and amount apart";
                for (const auto* label : {line.title, line.amount}) EXPECT_FALSE(label->currentLayout().isTruncated());
            }
        };
        auto card = OrderHistorySummuryCell::loadFromNib();
        card->setFrame({0, 0, 375, 260});
        card->setData(order);
        card->layoutIfNeeded();
        const double inner = card->checkOutView->bounds().size.width - 12;
        check({{"price", card->priceTitle.get(), card->priceValue.get()},
               {"discount", card->discountTitle.get(), card->discountValue.get()},
               {"delivery", card->deliveryTitle.get(), card->deliveryValue.get()},
               {"total", card->totalTitle.get(), card->totalValue.get()},
               {"low VAT", card->lowVATTitleLabel.get(), card->lowVATValueLabel.get()},
               {"high VAT", card->highVATTitleLabel.get(), card->hightVATValueLabel.get()}},
              *card->checkOutView, 12, inner);
        // The popup's card lays each line out in its own stack, mirrored with the language.
        auto popupCard = ui::View::make<DefaultOrderPopupSummaryCell>();
        popupCard->setFrame({0, 0, 375, DefaultOrderPopupSummaryCell::rowHeight});
        popupCard->setData(order);
        popupCard->layoutIfNeeded();
        ASSERT_EQ(popupCard->stackViews.size(), 4u);
        const std::pair<const char*, std::pair<ui::Label*, ui::Label*>> rows[4] = {
            {"price", {popupCard->priceTitle.get(), popupCard->priceValue.get()}},
            {"discount", {popupCard->discountTitle.get(), popupCard->discountValue.get()}},
            {"delivery", {popupCard->deliveryTitle.get(), popupCard->deliveryValue.get()}},
            {"total", {popupCard->totalLabelTitle.get(), popupCard->totalLabelValue.get()}}};
        for (std::size_t i = 0; i < 4; ++i) {
            const auto& stack = *popupCard->stackViews[i];
            check({{rows[i].first, rows[i].second.first, rows[i].second.second}}, stack, 0, stack.bounds().size.width);
        }
    }
    speak("en");
}

// A cancelled order was not charged: both summary cards title its total "not charged", in either language,
// and a cell reused for an open order says "paid" again, each wording shown whole.
TEST_F(OrderPopupAndCardsTest, ACancelledOrdersTotalIsNotCalledPaid) {
    struct Case {
        const char* language;
        const char* status;
        const char* title;
    };
    const Case cases[] = {{"en", "CANCELED", "Not charged"}, {"en", "IN_DELIVERY", "Total paid"},
                          {"he", "CANCELED", "לא חויב"}, {"he", "IN_DELIVERY", "סה\"כ שולם"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.status);
        speak(c.language);
        auto card = OrderHistorySummuryCell::loadFromNib();
        auto popupCard = ui::View::make<DefaultOrderPopupSummaryCell>();
        popupCard->setFrame({0, 0, 375, DefaultOrderPopupSummaryCell::rowHeight});
        // Laid out after each order, as a shown card is when the order changes under it.
        for (const char* status : {"CANCELED", "IN_DELIVERY", c.status}) {
            card->setData(stored(status));
            popupCard->setData(stored(status));
            popupCard->layoutIfNeeded();
        }
        EXPECT_EQ(card->totalTitle->text(), c.title);
        EXPECT_EQ(popupCard->totalLabelTitle->attributedText().string(), c.title);
        // On the order details page the title reads whole, clear of the total beside it, also
        // when the card was laid out for the other wording (an order cancelled while shown).
        popupCard->setFrame({0, 0, 375, DefaultOrderPopupSummaryCell::rowHeight});
        popupCard->setData(stored(std::string(c.status) == "CANCELED" ? "IN_DELIVERY" : "CANCELED"));
        popupCard->layoutIfNeeded();
        popupCard->setData(stored(c.status));
        popupCard->layoutIfNeeded();
        const auto title = popupCard->totalLabelTitle->frame();
        const auto amount = popupCard->totalLabelValue->frame();
        EXPECT_GE(title.width(), std::ceil(popupCard->totalLabelTitle->intrinsicContentSize().width));
        EXPECT_GE(amount.width(), std::ceil(popupCard->totalLabelValue->intrinsicContentSize().width));
        EXPECT_FALSE(title.intersects(amount)) << c.title << " / " << popupCard->totalLabelValue->text();
        EXPECT_FALSE(popupCard->totalLabelTitle->currentLayout().isTruncated()) << "the total's title cut short";
        EXPECT_FALSE(popupCard->totalLabelValue->currentLayout().isTruncated()) << "the total cut short";
        // The title starts where the rows' other titles start, the shorter wording too.
        EXPECT_EQ(popupCard->totalLabelTitle->textAlignment(), popupCard->priceTitle->textAlignment());
        EXPECT_EQ(popupCard->totalLabelTitle->textAlignment(),
                  std::string(c.language) == "he" ? ui::TextAlignment::right : ui::TextAlignment::left);
    }
    speak("en");
}

// The total's title leads with its first word set large and bold ("Total" of "Total paid"); the
// cancelled wording is one phrase, so it reads in one style, not as a large "Not" and a small
// "charged", and whole on a narrow phone. A card reused between the two orders restyles its title.
TEST_F(OrderPopupAndCardsTest, TheTotalTitleStylesItsFirstWordOnlyWhenTheOrderWasPaid) {
    struct Case {
        const char* language;
        const char* status;
        std::size_t boldLength;  // UTF-16 units set bold at 18 from the start; the rest regular at 14
    };
    const Case cases[] = {{"en", "IN_DELIVERY", 5}, {"en", "CANCELED", 0},
                          {"he", "IN_DELIVERY", 4}, {"he", "CANCELED", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.status);
        speak(c.language);
        auto card = ui::View::make<DefaultOrderPopupSummaryCell>();
        card->setFrame({0, 0, 375, DefaultOrderPopupSummaryCell::rowHeight});
        for (const char* status : {"CANCELED", "IN_DELIVERY", c.status}) card->setData(stored(status));
        const auto& title = card->totalLabelTitle->attributedText();
        ASSERT_GE(title.length(), c.boldLength) << title.string();
        for (std::size_t i = 0; i < title.length(); ++i) {
            const bool bold = i < c.boldLength;
            const auto& font = title.attributesAt(i).font;
            ASSERT_TRUE(font.has_value()) << i;
            EXPECT_EQ(font->family, bold ? "OpenSansHebrew-Bold" : "OpenSansHebrew-Regular") << title.string() << " at " << i;
            EXPECT_EQ(font->pointSize, bold ? 18 : 14) << title.string() << " at " << i;
        }
        EXPECT_EQ(title.runs().size(), c.boldLength == 0 ? 1u : 2u) << title.string();
        // Read whole beside the total on the narrowest phone too.
        card->setFrame({0, 0, 320, DefaultOrderPopupSummaryCell::rowHeight});
        card->layoutIfNeeded();
        EXPECT_FALSE(card->totalLabelTitle->currentLayout().isTruncated()) << title.string();
    }
    speak("en");
}

// The details' discount reads as an amount taken off in both languages and on both summary
// cards: its minus is drawn in front of the figures (at their left), also in a Hebrew line, where
// a text of signs and digits alone would put it after them.
TEST_F(OrderPopupAndCardsTest, TheDetailsDiscountDrawsItsMinusInFrontInEitherLanguage) {
    for (const auto& [language, popup] : {std::pair{"en", true}, std::pair{"he", true}, std::pair{"en", false},
                                          std::pair{"he", false}}) {
        SCOPED_TRACE(std::string(language) + (popup ? " popup card" : " summary card"));
        speak(language);
        std::shared_ptr<ui::View> card;
        ui::Label* discount = nullptr;
        if (popup) {
            auto popupCard = ui::View::make<DefaultOrderPopupSummaryCell>();
            popupCard->setFrame({0, 0, 375, DefaultOrderPopupSummaryCell::rowHeight});
            popupCard->setData(stored("IN_DELIVERY"));
            discount = popupCard->discountValue.get();
            card = popupCard;
        } else {
            auto summaryCard = OrderHistorySummuryCell::loadFromNib();
            summaryCard->setFrame({0, 0, 375, 260});
            summaryCard->setData(stored("IN_DELIVERY"));
            discount = summaryCard->discountValue.get();
            card = summaryCard;
        }
        card->layoutIfNeeded();
        auto& amount = *discount;
        ASSERT_NE(amount.text().find("-5.00"), std::string::npos) << amount.text();
        const auto drawn = render::renderView(amount, {.scale = 2});
        ASSERT_NE(drawn, nullptr);
        const auto ink = [&](int x, int y) { return drawn->pixel(x, y).alpha > 0.5; };
        // The first column with ink, and how tall the ink is there: a minus is a thin bar, a
        // digit stands as tall as the line's figures.
        int first = -1;
        for (int x = 0; x < drawn->pixelWidth() && first < 0; ++x) {
            for (int y = 0; y < drawn->pixelHeight(); ++y) {
                if (ink(x, y)) {
                    first = x;
                    break;
                }
            }
        }
        ASSERT_GE(first, 0) << "nothing drawn";
        int top = drawn->pixelHeight(), bottom = -1;
        for (int x = first; x < std::min(first + 3, drawn->pixelWidth()); ++x) {
            for (int y = 0; y < drawn->pixelHeight(); ++y) {
                if (ink(x, y)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        EXPECT_LE(bottom - top + 1, 6) << "the leftmost mark of \"" << amount.text() << "\" is not the minus";
    }
    speak("en");
}

TEST_F(OrderPopupAndCardsTest, ASummaryLayoutWithoutTheDiscountAmountStillSetsUpTheRest) {
    auto cell = OrderHistorySummuryCell::loadFromNibWithoutAmounts(false, true, false);
    EXPECT_EQ(cell->discountValue, nullptr);
    EXPECT_EQ(cell->priceValue->text(), "0.0");
    EXPECT_EQ(cell->deliveryValue->text(), "0.0");
    EXPECT_EQ(cell->discountTitle->text(), "Discount");
    EXPECT_EQ(cell->totalTitle->text(), "Total paid");
    cell->setData(stored("IN_DELIVERY"));
    EXPECT_NE(cell->priceValue->text(), "0.0");
}

TEST_F(OrderPopupAndCardsTest, TheDeliveryCardShowsWhereAndWhenForADeliveryAndAPickUp) {
    OrderHistoryDeliveryCell bare;
    EXPECT_EQ(ThemeBindings::_font(*bare.addressTitleLabel), std::nullopt) << "nothing is styled before the cell wakes";
    auto cell = OrderHistoryDeliveryCell::loadFromNib();
    EXPECT_EQ(ThemeBindings::_font(*cell->addressTitleLabel), std::optional<std::string>("OrderHistory.DeliveryCell.HeaderTextFont"));
    EXPECT_EQ(ThemeBindings::_textColor(*cell->timeslotValueLabel),
              std::optional<std::string>("OrderHistory.DeliveryCell.SmallLabelsTextColor"));
    EXPECT_EQ(cell->addressTitleLabel->text(), "") << "no text until the card is given an order";
    const auto home = stored("IN_DELIVERY");
    cell->setData(home);
    EXPECT_EQ(cell->order->orderId(), home.orderId());
    EXPECT_EQ(cell->addressTitleLabel->text(), "Delivery address");
    const auto [place, time] = DefaultOrderHistoryCustomizationLayer::deliveryPlaceAndTime(home);
    EXPECT_EQ(cell->addressValueLabel->text(), place);
    EXPECT_NE(place.find("Herzl"), std::string::npos);
    EXPECT_EQ(cell->timeslotValueLabel->text(), time);
    EXPECT_FALSE(time.empty());
    // The same cell given a pick-up order shows the store's titles and that order's values.
    const auto pickup = stored("COLLECTION_PROCESS");
    cell->setData(pickup);
    EXPECT_EQ(cell->addressTitleLabel->text(), "Pick-up store");
    EXPECT_EQ(cell->timeslotTitleLabel->text(), "Pick-up day");
    EXPECT_EQ(cell->addressValueLabel->text(), DefaultOrderHistoryCustomizationLayer::deliveryPlaceAndTime(pickup).first);
    EXPECT_EQ(cell->timeslotValueLabel->text(), DefaultOrderHistoryCustomizationLayer::deliveryPlaceAndTime(pickup).second);
    // The store's address as a line (street, city, postcode), never the record it is kept as.
    const auto store = db::Database::open()->object<Store>(db::Value(std::string("1")));
    ASSERT_TRUE(store);
    const auto line = Utilities::getAddressFrom(store->storeAddress());
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(cell->addressValueLabel->text(), line);
}

// Under its section's bold heading the delivery row reads as body text, in the retailer's body
// font: the address, the time and the card, not a second block of headings.
TEST_F(OrderPopupAndCardsTest, TheDeliveryRowReadsAsBodyTextUnderItsHeading) {
    auto popup = OrderHistoryPopupView::create({0, 0, 343, 600});
    popupLayer()->setData(stored("IN_DELIVERY"));
    popup->layoutIfNeeded();
    auto& table = *popup->tableView;
    table.layoutIfNeeded();
    auto* row = table.cellForRow({0, 1});
    ASSERT_NE(row, nullptr);
    auto* standard = dynamic_cast<DefaultOrderHistoryDeliveryStandardCell*>(row);
    ASSERT_NE(standard, nullptr);
    const auto& text = *standard->textLabel;
    ASSERT_FALSE(text.text().empty());
    auto title = std::dynamic_pointer_cast<AttributedLabel>(popup->viewForHeaderInSection(table, 1));
    ASSERT_NE(title, nullptr);
    EXPECT_NE(text.font().family, title->font().family) << "not the heading's face";
    EXPECT_LT(text.font().pointSize, title->font().pointSize) << "smaller than its heading";
    EXPECT_EQ(text.font().weight, ui::FontWeight::regular);
}

TEST_F(OrderPopupAndCardsTest, AReusedProductRowShowsOnlyItsOwnLine) {
    // An order whose second line names a product the catalogue no longer has, without a quantity.
    Json order = history[0];
    order["orderId"] = "77001";
    order["products"][1]["productId"] = "999999";
    order["products"][1].erase("availableQuantity");
    order["products"][1]["totalPrice"] = "12.5";
    DefaultOrdersAPILayer::saveOrders({order}).start();
    const auto stored = *Manager::getLocalDB(true)->object<Order>(db::Value(std::string("77001")));
    const auto known = stored.products()[0];
    const auto missing = stored.products()[1];
    auto cell = std::make_shared<DefaultOrderProductCell>();
    cell->setData(known);
    ASSERT_FALSE(cell->productNameLabel->text().empty());
    ASSERT_FALSE(cell->productQtyOnImageLabel->text().empty());
    cell->setData(missing);
    EXPECT_EQ(cell->productNameLabel->text(), "") << "no name of the line before";
    EXPECT_EQ(cell->productQtyOnImageLabel->text(), "") << "no amount of the line before";
    EXPECT_EQ(cell->productTotalPriceLabel->text(), DefaultOrderProductCell::priceText(std::string("12.5")));
    EXPECT_TRUE(cell->promosLabel->isHidden());
    settle();  // the first line's picture finishes loading
}

// The summary card's items line counts items, not lines: a packaged line its pieces, a weighed
// line once, whatever it weighs.
TEST_F(OrderPopupAndCardsTest, TheSummaryCardCountsItemsWithAWeighedLineOnce) {
    auto catalogue = db::Database::open();
    ASSERT_NE(catalogue, nullptr);
    catalogue->write([&] {
        for (const auto& [id, measure, step] : {std::tuple{"pack", 0, 1.0}, std::tuple{"apples", 1, 0.1},
                                                std::tuple{"pears", 1, 0.1}}) {
            catalogue->create("Product",
                              {{"productId", id}, {"productName", id}, {"productIsActive", true},
                               {"productMeasure", measure}, {"productSaleStep", step}},
                              db::UpdatePolicy::modified);
        }
    });
    using Lines = std::vector<std::pair<std::string, std::string>>;
    const Lines pack{{"pack", "3.0"}}, apples{{"apples", "1.5"}}, pears{{"pears", "0.5"}};
    struct Case {
        Lines lines;
        const char* english;
        const char* hebrew;
    };
    const Case cases[] = {
        {pack, "3 items", "3 פריטים"},
        {apples, "1 items", "1 פריטים"},
        {pears, "1 items", "1 פריטים"},
        {{pack[0], apples[0], pears[0]}, "5 items", "5 פריטים"},
    };
    int next = 78001;
    for (const auto& c : cases) {
        Json order = history[0];
        order["orderId"] = std::to_string(next++);
        const Json sample = order["products"][0];
        order["products"] = Json::array();
        for (const auto& [id, quantity] : c.lines) {
            Json line = sample;
            line["productId"] = id;
            line["quantity"] = quantity;
            line["availableQuantity"] = quantity;
            order["products"].push_back(line);
        }
        DefaultOrdersAPILayer::saveOrders({order}).start();
        const auto saved = Manager::getLocalDB(true)->object<Order>(db::Value(order["orderId"].get<std::string>()));
        ASSERT_TRUE(saved);
        speak("en");
        auto card = OrderHistorySummuryCell::loadFromNib();
        card->setData(*saved);
        drain();
        EXPECT_EQ(card->itemsLabel->text(), c.english);
        speak("he");
        drain();
        EXPECT_EQ(card->itemsLabel->text(), c.hebrew) << "the word follows the language";
        speak("en");
    }
}

}  // namespace
}  // namespace kartova
