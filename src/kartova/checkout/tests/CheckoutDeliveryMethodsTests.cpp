// The delivery-method chooser's geometry and snapping, its cards, and the delivery methods
// popup driven as a shopper would: the checked card, the tap, the quarter-second hand-over.
#include "CheckoutTest.hpp"

#include "kartova/checkout/popups/CheckoutPopupScreens.hpp"
#include "kartova/checkout/popups/DeliveryMethodsPopupView.hpp"
#include "kartova/checkout/popups/ExpiredTimeSlotViewController.hpp"
#include "kartova/elements/base/CheckMarkView.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/text/Label.hpp"
#include "ui/testkit/TouchDriver.hpp"

namespace kartova {
namespace {

// A data source of n plain cards.
class Cards : public DeliveryMethodsViewDataSource {
public:
    explicit Cards(long count) : count(count) {}
    long numberOfDeliveryMethods(DeliveryMethodsView&) override { return count; }
    std::optional<DeliveryMethod> deliveryMethodsViewMethodAt(DeliveryMethodsView&, long index) override {
        return DeliveryMethod{DeliveryMethods::homeDelivery, {}, "Card " + std::to_string(index), ""};
    }
    long count;
};

// A collection view source that is not the chooser: the layout's plain geometry.
class PlainSource : public ui::CollectionViewDataSource {
public:
    explicit PlainSource(long count) : count(count) {}
    long numberOfItemsInSection(ui::CollectionView&, long) override { return count; }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& view, const ui::IndexPath& indexPath) override {
        return view.dequeueReusableCell("plain", indexPath);
    }
    long count;
};

class DeliveryMethodsTest : public test::CheckoutTest {};

TEST_F(DeliveryMethodsTest, CardsShareTheStripWidthThreeAcrossAtMost) {
    const ui::Float w = 375, h = 240;
    struct Case {
        long cards;
        ui::Size item;
        ui::Float contentWidth;
    };
    const std::vector<Case> cases = {
        {0, {w - 32, h - 32}, 22},
        {1, {w - 32, h - 32}, w},
        {2, {(w - 42) / 2, h - 32}, w},
        {3, {(w - 52) / 3, h - 32}, w},
        {4, {(w - 52) / 3, h - 32}, 4 * (w - 52) / 3 + 30 + 32},
    };
    for (const auto& c : cases) {
        Cards source(c.cards);
        auto strip = ui::View::make<DeliveryMethodsView>(ui::Rect{0, 0, w, h});
        strip->setDataSource(&source);
        strip->layoutIfNeeded();
        auto& layout = dynamic_cast<DeliveryMethodsViewLayout&>(*strip->collectionView->collectionViewLayout());
        SCOPED_TRACE(c.cards);
        EXPECT_EQ(layout.itemSize(), c.item);
        EXPECT_DOUBLE_EQ(layout.collectionViewContentSize().width, c.contentWidth);
        const auto all = layout.layoutAttributesForElements({});
        ASSERT_EQ(all.size(), static_cast<std::size_t>(c.cards));
        if (c.cards == 1) {
            EXPECT_EQ(all[0].center(), (ui::Point{16 + (w - 32) / 2, 120}));
        }
        if (c.cards == 4) {
            EXPECT_DOUBLE_EQ(all[3].frame.origin.x, 16 + 3 * (c.item.width + 10));
        }
    }
}

TEST_F(DeliveryMethodsTest, ReleasesSnapToWholeCards) {
    Cards source(4);
    auto strip = ui::View::make<DeliveryMethodsView>(ui::Rect{0, 0, 375, 240});
    strip->setDataSource(&source);
    strip->layoutIfNeeded();
    const auto& layout = *strip->collectionView->collectionViewLayout();
    const double step = (375.0 - 52) / 3 + 10;
    struct Case {
        double proposed;
        double velocity;
        double target;
    };
    const std::vector<Case> cases = {
        {0.2 * step, 0.5, step},        // any forward speed: the next card
        {1.8 * step, -0.1, step},       // any backward speed: the card before
        {1.4 * step, 0, step},          // at rest: the nearest card
        {1.5 * step, 0, 2 * step},      // half-way goes to the later card
        {2 * step, 1, 2 * step},        // already on a card
    };
    for (const auto& c : cases) {
        const auto target = layout.targetContentOffset({c.proposed, 7}, {c.velocity, 0});
        EXPECT_NEAR(target.x, c.target, 1e-9) << c.proposed / step << " " << c.velocity;
        EXPECT_DOUBLE_EQ(target.y, 7);
    }
}

TEST_F(DeliveryMethodsTest, ASourceOtherThanTheChooserHasNoInsetsAndTwoCardsAcross) {
    PlainSource source(3);
    auto layout = std::make_shared<DeliveryMethodsViewLayout>();
    auto view = ui::View::make<ui::CollectionView>(ui::Rect{0, 0, 300, 200}, layout);
    view->registerClass<ui::CollectionViewCell>("plain");
    view->setDataSource(&source);
    view->reloadData();
    EXPECT_DOUBLE_EQ(layout->inset(), 0);
    EXPECT_EQ(layout->itemSize(), (ui::Size{(300 - 10) / 2.0, 200}));
    view->setDataSource(nullptr);
    // Without a collection view there is no geometry at all.
    DeliveryMethodsViewLayout detached;
    EXPECT_EQ(detached.itemSize(), (ui::Size{}));
    EXPECT_TRUE(detached.layoutAttributesForElements({0, 0, 100, 100}).empty());
    EXPECT_FALSE(detached.shouldInvalidateLayout({0, 0, 1, 1}));
}

TEST_F(DeliveryMethodsTest, TheHomeDeliveryCardIsCheckedAndAChoiceArrivesAQuarterSecondLater) {
    openCheckout();
    model->shippingDetails = DefaultCheckoutShippingData{};
    model->shippingDetails->deliveryMethod = DeliveryMethods::homeDelivery;
    std::vector<std::string> chosen;
    DeliveryMethodsPopupView::Host host;
    host.checkout = [this] { return model; };
    host.selectedMethod = [&](const std::string& raw) { chosen.push_back(raw); };
    auto page = show(std::make_shared<ui::ViewController>());
    const auto width = page->view().bounds().size.width;
    auto popup = ui::View::make<DeliveryMethodsPopupView>(ui::Rect{0, 300, width, 240}, host);
    page->view().addSubview(popup);
    popup->set(DeliveryMethods::homeDelivery);
    settle();

    ASSERT_EQ(popup->deliveryMethods.size(), 1u);
    auto* card = dynamic_cast<DeliveryMethodCell*>(popup->deliveryMethodsView->collectionView->cellForItem({0, 0}));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->frame().size, (ui::Size{width - 32, 208}));
    EXPECT_EQ(card->title->text(), ResourceManager::shared().LocalizedStringBy(PurchaseLocalized::MethodPicker::homeDelivery));
    EXPECT_EQ(card->checkView->checkVarkView()->state(), CheckMarkState::success);
    // The tick is drawn inside the circle, a third of its width in from each side: drawn with
    // the padding of before the card's layout it ran out to the circle's edge and was cut.
    const auto& mark = *card->checkView->checkVarkView();
    const ui::Float inset = card->checkView->bounds().size.width / 3;
    EXPECT_EQ(mark.padding, inset);
    ASSERT_TRUE(mark.checkMarkLayer() && mark.checkMarkLayer()->path());
    const auto tick = mark.checkMarkLayer()->path()->bounds();
    EXPECT_NEAR(tick.origin.x, inset, 0.01);
    EXPECT_NEAR(tick.origin.x + tick.size.width, mark.bounds().size.width - inset, 0.01);
    EXPECT_GE(tick.origin.y, inset - 0.01);

    // The method the checkout holds already: told again, taps wait for the next opening.
    touch().tap(*card);
    EXPECT_FALSE(popup->isUserInteractionEnabled());
    advance(0.2);
    EXPECT_TRUE(chosen.empty());
    advance(0.1);
    EXPECT_EQ(chosen, std::vector<std::string>{"address"});
    EXPECT_EQ(card->checkView->checkVarkView()->state(), CheckMarkState::success);
    popup->set(DeliveryMethods::homeDelivery);
    EXPECT_TRUE(popup->isUserInteractionEnabled());
}

// A card taller than its icon and lines holds them in its middle: the lone home-delivery card of
// the popup shows as much card under its title as over its icon, not an empty lower half. Its
// check circle keeps the top corner.
TEST_F(DeliveryMethodsTest, ACardHoldsItsIconAndLinesInItsMiddle) {
    openCheckout();
    model->shippingDetails = DefaultCheckoutShippingData{};
    model->shippingDetails->deliveryMethod = DeliveryMethods::homeDelivery;
    DeliveryMethodsPopupView::Host host;
    host.checkout = [this] { return model; };
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        auto page = show(std::make_shared<ui::ViewController>());
        const auto width = page->view().bounds().size.width;
        auto popup = ui::View::make<DeliveryMethodsPopupView>(ui::Rect{0, 300, width, 240}, host);
        page->view().addSubview(popup);
        popup->set(DeliveryMethods::homeDelivery);
        settle();
        auto* card = dynamic_cast<DeliveryMethodCell*>(popup->deliveryMethodsView->collectionView->cellForItem({0, 0}));
        ASSERT_NE(card, nullptr);
        ASSERT_FALSE(card->title->text().empty());
        const auto height = card->bounds().size.height;
        // Where the title's words are drawn, in the card: a label centres its lines in its height.
        const auto& title = *card->title;
        auto words = title.textRectForBounds(title.bounds(), title.numberOfLines());
        words.origin.y += (title.bounds().height() - words.height()) / 2;
        const auto drawn = title.convertRectTo(words, card);
        const auto icon = card->button->convertRectTo(card->button->bounds(), card);
        ASSERT_GT(icon.height(), 0);
        EXPECT_GE(drawn.minY(), icon.maxY()) << "the title under the icon";
        const double above = icon.minY();
        const double below = height - drawn.maxY();
        EXPECT_NEAR(above, below, 2) << "icon top " << icon.minY() << ", title bottom " << drawn.maxY() << " of " << height;
        const auto mark = card->checkView->convertRectTo(card->checkView->bounds(), card);
        EXPECT_EQ(mark.minY(), 16);
        EXPECT_LT(mark.maxY(), drawn.minY()) << "the check circle above the lines, in the corner";
        popup->removeFromSuperview();
    }
}

TEST_F(DeliveryMethodsTest, AMethodWithoutACardChecksNothingAndLeavesTapsAsTheyWere) {
    openCheckout();
    model->shippingDetails = DefaultCheckoutShippingData{};
    model->shippingDetails->deliveryMethod = DeliveryMethods::pickUpInStore;
    EXPECT_EQ(selectedDeliveryMethodIndex(model.get()), std::nullopt);
    DeliveryMethodsPopupView::Host host;
    host.checkout = [this] { return model; };
    auto popup = ui::View::make<DeliveryMethodsPopupView>(ui::Rect{0, 0, 375, 240}, host);
    popup->setUserInteractionEnabled(false);
    popup->layoutIfNeeded();
    popup->deliveryMethodsView->layoutIfNeeded();
    popup->set(DeliveryMethods::pickUpInStore);
    EXPECT_FALSE(popup->isUserInteractionEnabled());
    EXPECT_TRUE(popup->deliveryMethodsView->collectionView->indexPathsForSelectedItems().empty());
    auto* card = dynamic_cast<DeliveryMethodCell*>(popup->deliveryMethodsView->collectionView->cellForItem({0, 0}));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->checkView->checkVarkView()->state(), CheckMarkState::empty);
}

}  // namespace
}  // namespace kartova
