#include "ShelfScreenTest.hpp"

#include "kartova/api/tests/ApiTestSupport.hpp"
#include "kartova/basket/BasketButtonsView.hpp"
#include "kartova/basket/BasketCartCell.hpp"
#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/basket/BasketViewTopPanel.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/reusable/ScalledView.hpp"
#include "kartova/elements/widgets/LinkedLabel.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "dispatch/DispatchQueue.hpp"
#include "support/LoopbackServer.hpp"
#include "ui/app/Window.hpp"
#include "ui/components/InAppBanner.hpp"
#include "ui/components/MessageView.hpp"
#include "ui/controls/Button.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/TextField.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace kartova::test {
namespace {

using S = ShelfViewControllerState;

const ui::MessageView* messageIn(const ui::View& root) {
    if (const auto* found = dynamic_cast<const ui::MessageView*>(&root)) return found;
    for (const auto& child : root.subviews()) {
        if (const auto* found = messageIn(*child)) return found;
    }
    return nullptr;
}

// The shelf over a loopback backend that takes or refuses basket renames.
class ShelfCartRename : public ShelfScreenTest {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        server.on("PUT", "/api/carts/42", [this](const RecordedRequest& request) {
            ++renames;
            lastBody = request.body;
            return refuse ? Reply::json(R"({"responseType":"error","code":500,"data":{"message":"no"}})", 500)
                          : Reply::json(R"({"responseType":"success","code":200,"data":{}})", 200);
        });
        layer = std::make_shared<apitest::TestCustomizationLayer>();
        CustomizationLayer::set(layer);
        Constants::setURL_API(server.url("/api/"));
        auto user = Manager::DBGetCurrentUser(true);
        ASSERT_TRUE(user);
        localRealmWriter([&] { user->set("anonymous", false); });
        CartsManager::current()->setUser(Manager::DBGetCurrentUser(false));

        shelf = showShelf({"100001", "100002", "100003"});
        drawer = shelf->cartView.lock();
        ASSERT_TRUE(drawer && drawer->basketEngineView);
        const auto page = drawer->basketEngineView->getFocusedCell();
        ASSERT_TRUE(page && page->basket() && page->cartNameLabel);
        // The server knows the basket as 42.
        auto basket = *page->basket();
        localRealmWriter([&] { basket.set("cartId", 42); });
        shelf->automaticMoveCart(true);
        settle(1);
        ASSERT_EQ(shelf->currentState(), S::cartViewState);
    }
    void TearDown() override {
        shelf.reset();
        drawer.reset();
        EXPECT_TRUE(dispatch::waitUntilBackgroundIdle(10));
        ShelfScreenTest::TearDown();
    }

    std::shared_ptr<ui::TextField> nameField() const { return drawer->basketEngineView->getFocusedCell()->cartNameLabel; }
    std::shared_ptr<ui::Button> pickerButton() const { return drawer->topPanel->rightViewWithButtons->cartPickerButton; }
    double position() const { return shelf->cartViewToBottom->constant(); }
    /// The shopper taps the basket's name and the keyboard comes up.
    void startRenaming() {
        touch().tap(*nameField());
        settle(1);
    }
    /// The shopper dismisses the keyboard and the answer to the rename comes back.
    void finishRenaming(int expectedRenames) {
        keyboard().dismiss();
        ASSERT_TRUE(runUntil([&] {
            settle(0.05);
            return renames.load() >= expectedRenames;
        }, 10));
        settle(1);
    }

    LoopbackServer server;
    std::shared_ptr<apitest::TestCustomizationLayer> layer;
    std::shared_ptr<ShelfViewController> shelf;
    std::shared_ptr<BasketView> drawer;
    std::atomic<int> renames{0};
    std::atomic<bool> refuse{false};
    std::string lastBody;
};

// The name field takes the keyboard: the shelf clears around the drawer, which stands on the
// keyboard; leaving puts everything back and the new name reaches the server.
TEST_F(ShelfCartRename, RenamingClearsTheShelfAndSendsTheName) {
    const double open = position();
    ASSERT_DOUBLE_EQ(open, BasketView::BasketDetailViewHeight());
    startRenaming();
    ASSERT_TRUE(nameField()->isFirstResponder());
    EXPECT_EQ(shelf->currentState(), S::renameBasketState);
    EXPECT_DOUBLE_EQ(position(), open + ShelfViewController::lastKeyboardHeight());
    EXPECT_GT(ShelfViewController::lastKeyboardHeight(), 0);
    EXPECT_TRUE(shelf->shelfView.lock()->isHidden());
    EXPECT_FALSE(shelf->shelfFakeGesturesView.lock()->isUserInteractionEnabled());
    EXPECT_FALSE(shelf->userDataView->isUserInteractionEnabled());
    EXPECT_DOUBLE_EQ(pickerButton()->alpha(), 0.5);
    EXPECT_FALSE(pickerButton()->isEnabled());
    EXPECT_DOUBLE_EQ(shelf->productPriceView->alpha(), 0);
    EXPECT_DOUBLE_EQ(shelf->titleLabel->alpha(), 0);
    png("shelf-rename");

    nameField()->setText("");
    keyboard().type("Weekend");
    finishRenaming(1);
    EXPECT_EQ(shelf->currentState(), S::cartViewState);
    EXPECT_DOUBLE_EQ(position(), open);
    EXPECT_FALSE(shelf->shelfView.lock()->isHidden());
    EXPECT_TRUE(shelf->shelfFakeGesturesView.lock()->isUserInteractionEnabled());
    EXPECT_DOUBLE_EQ(pickerButton()->alpha(), 1);
    EXPECT_TRUE(pickerButton()->isEnabled());
    EXPECT_DOUBLE_EQ(shelf->titleLabel->alpha(), 1);
    EXPECT_EQ(Json::parse(lastBody).value("name", ""), "Weekend");
    settle(0.5);
    const auto* banner = ui::InAppBanner::current();
    const auto* message = banner ? messageIn(banner->window()) : nullptr;
    EXPECT_EQ(message ? message->bodyLabel().text() : std::string(), "") << "an accepted name says nothing";
}

// The drawer rises over the place of the centred product's name and brand: while the name is
// typed no shelf label shows beneath it, and both come back with the strip.
TEST_F(ShelfCartRename, NoShelfLabelShowsUnderTheRisenDrawer) {
    const auto name = shelf->productNameLabel.lock();
    const auto brand = shelf->productBrandLabel.lock();
    ASSERT_TRUE(name && brand);
    ASSERT_FALSE(name->text().empty());
    startRenaming();
    ASSERT_EQ(shelf->currentState(), S::renameBasketState);
    auto& root = shelf->view();
    root.layoutIfNeeded();
    const double drawerTop = drawer->convertRectTo(drawer->bounds(), &root).minY();
    for (const auto& label : {std::shared_ptr<ui::Label>(name), brand}) {
        const auto frame = label->convertRectTo(label->bounds(), &root);
        const bool shows = !label->isHidden() && label->alpha() > 0.01 && !label->text().empty();
        EXPECT_FALSE(shows && frame.maxY() > drawerTop + 0.5)
            << "\"" << label->text() << "\" reaches " << frame.maxY() << " under the drawer's top at " << drawerTop;
    }
    finishRenaming(1);
    EXPECT_DOUBLE_EQ(name->alpha(), 1);
    EXPECT_DOUBLE_EQ(brand->alpha(), 1);
}

// A name left being typed when the shelf's screen goes away keeps the focus with nothing to show
// it; the next field to take the focus (another screen's) ends that edit, which must rename
// nothing: no basket takes the stale text and nothing is sent.
TEST_F(ShelfCartRename, AnEditEndedAfterTheDrawerLeftTheScreenRenamesNothing) {
    const auto before = drawer->focusedBasket()->name().value_or("");
    startRenaming();
    ASSERT_TRUE(nameField()->isFirstResponder());
    nameField()->setText("");
    keyboard().type("Stale");
    const auto field = nameField();
    shelf->view().removeFromSuperview();
    ASSERT_EQ(drawer->window(), nullptr);

    auto other = std::make_shared<ui::Window>();
    auto next = ui::View::make<ui::TextField>(ui::Rect{20, 100, 200, 40});
    other->addSubview(next);
    other->makeKeyAndVisible();
    ASSERT_TRUE(next->becomeFirstResponder());
    EXPECT_FALSE(field->isFirstResponder());
    settle(1);
    EXPECT_EQ(drawer->focusedBasket()->name().value_or(""), before);
    EXPECT_EQ(renames.load(), 0);
    next->resignFirstResponder();
    other->setHidden(true);
}

// A basket whose name was cleared is sent with an empty name, never without one.
TEST_F(ShelfCartRename, AnEmptiedNameIsSentEmpty) {
    startRenaming();
    nameField()->setText("");
    finishRenaming(1);
    const auto body = Json::parse(lastBody);
    ASSERT_TRUE(body.contains("name"));
    EXPECT_EQ(body["name"], "");
}

// The server refusing the name is told to the shopper; the typed name stays.
TEST_F(ShelfCartRename, ARefusedNameIsToldToTheShopper) {
    refuse = true;
    startRenaming();
    nameField()->setText("");
    keyboard().type("Party");
    finishRenaming(1);
    ASSERT_TRUE(runUntil([&] {
        settle(0.05);
        return ui::InAppBanner::current() != nullptr;
    }, 10));
    const auto* message = messageIn(ui::InAppBanner::current()->window());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->bodyLabel().text(), "The basket's new name could not be saved.");
    EXPECT_EQ(drawer->focusedBasket()->name().value_or(""), "Party");
    EXPECT_EQ(shelf->currentState(), S::cartViewState);
}

// Leaving before the rename layout was in place changes nothing; with the cart picker closed
// the card view's side buttons stay hidden after the rename.
TEST_F(ShelfCartRename, LeavingWithoutTheLayoutChangesNothingAndAClosedPickerKeepsItsButtonsHidden) {
    const double open = position();
    shelf->willEndChangeCartName();
    settle(1);
    EXPECT_EQ(shelf->currentState(), S::cartViewState);
    EXPECT_DOUBLE_EQ(position(), open);

    ASSERT_FALSE(shelf->isCartPickerOpen());
    const auto cards = drawer->basketEngineView->scalledCollection;
    ASSERT_TRUE(cards && cards->leftButton);
    startRenaming();
    EXPECT_DOUBLE_EQ(cards->leftButton->alpha(), 0);
    finishRenaming(1);
    EXPECT_DOUBLE_EQ(cards->leftButton->alpha(), 0);
}

// A tap on the drawer while renaming only ends the editing.
TEST_F(ShelfCartRename, ATapOnTheDrawerWhileRenamingOnlyEndsEditing) {
    startRenaming();
    ASSERT_EQ(shelf->currentState(), S::renameBasketState);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    shelf->cartViewTapGestureHandler(*tap);
    EXPECT_FALSE(nameField()->isFirstResponder());
    ASSERT_TRUE(runUntil([&] {
        settle(0.05);
        return renames.load() >= 1;
    }, 10));
    settle(1);
    EXPECT_EQ(shelf->currentState(), S::cartViewState) << "the drawer stays open";
    EXPECT_DOUBLE_EQ(position(), BasketView::BasketDetailViewHeight());
}

}  // namespace
}  // namespace kartova::test
