#include "ContactsTest.hpp"

#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/basket/ContactCells.hpp"
#include "kartova/basket/ShareBasketFlow.hpp"
#include "kartova/basket/ShareContactsView.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

namespace kartova::test {
namespace {

class ShareHost : public ui::ViewController {
public:
    const char* typeName() const override { return "ShareHost"; }
    void viewDidLoad() override { view().setBackgroundColor(ui::Color::white()); }
};

class ShareBasketTest : public ContactsTest {
protected:
    void SetUp() override {
        ContactsTest::SetUp();
        recorders::ContactStore::setContacts({
            entry("dana", "levi", {"+972542222222"}),
            entry("eli", "stone", {"+972543333333"}),
            entry("zohar", "", {"+972544444444"}),
        });
        host = std::make_shared<ShareHost>();
        show(host);
        panel = ui::View::make<BasketView>();
        flow = std::make_shared<ShareBasketFlow>(panel, host->view().shared_from_this(), host);
    }

    /// A basket the backend knows, owned by a signed-in account, focused on the panel.
    Cart serverBasket() {
        signInOnBackend(account("me", "+972541111111"));
        Cart draft = basketWith({}, 5, -1);
        const auto api = layer->apiCustomizationLayer()->cartAPILayer();
        const auto run = apitest::runAndWait(api->create(draft));
        EXPECT_FALSE(run.error) << (run.error ? run.error->message : "");
        drain();
        Manager::getLocalDB()->refresh();
        const auto cart = Manager::getLocalDB()->object<Cart>(db::Value(std::int64_t{5}));
        EXPECT_TRUE(cart && cart->cartId() >= 0);
        panel->setFocusedBasket(cart);
        return *cart;
    }
    void openPicker() {
        flow->basketAccessAlert();
        settle(1);
        ASSERT_TRUE(flow->popup);
    }
    ShareContactsView& picker() { return *flow->shareContactsView.lock(); }
    /// The shopper taps the row of the list (scrolled into view first).
    void tapRow(long row) {
        auto& table = *picker().tableView;
        table.scrollToRow({row, 0}, ui::scrollPositionNone, false);
        settle(0.3);
        auto* cell = table.cellForRow({row, 0});
        ASSERT_TRUE(cell) << "row " << row << " of " << table.numberOfRows(0);
        touch().tap(*cell);
        settle(0.05);
    }
    bool popupShowing() { return flow->popup && flow->popup->superview() && !flow->popup->isClosing(); }
    std::string popupMessage() {
        return flow->popup->messageLabel->isHidden() ? std::string() : flow->popup->messageLabel->text();
    }

    std::shared_ptr<ShareHost> host;
    std::shared_ptr<BasketView> panel;
    std::shared_ptr<ShareBasketFlow> flow;
};

TEST(ShareRecipients, KnownUsersGoByIdOthersByNumber) {
    Contact user;
    user.set("phoneNumber", std::string("+972542222222"));
    user.set("externalId", std::string("41"));
    Contact stranger;
    stranger.set("phoneNumber", std::string("+972543333333"));
    Contact another;
    another.set("phoneNumber", std::string("+972544444444"));
    another.set("externalId", std::string("-3"));
    const auto split = ShareBasketFlow::splitRecipients({user, stranger, another});
    EXPECT_EQ(split.userIds, (std::vector<std::string>{"41", "-3"}));
    EXPECT_EQ(split.mobilePhones, (std::vector<std::string>{"+972543333333"}));
    const auto none = ShareBasketFlow::splitRecipients({});
    EXPECT_TRUE(none.userIds.empty() && none.mobilePhones.empty());
}

TEST_F(ShareBasketTest, ARefusedAddressBookExplainsAndOffersTheSettings) {
    recorders::ContactStore::setAuthorizationStatus(recorders::AuthorizationStatus::denied);
    flow->basketAccessAlert();
    settle(1);
    EXPECT_FALSE(flow->popup);
    ASSERT_TRUE(alerts().isShowing());
    EXPECT_TRUE(alerts().tap(ResourceManager::shared().LocalizedStringBy(
        LocalizeManagerKeys::Share::cantAddContactAlertAction)));
}

TEST_F(ShareBasketTest, AskingForAccessOpensThePickerOnceGranted) {
    recorders::ContactStore::setAuthorizationStatus(recorders::AuthorizationStatus::notDetermined);
    recorders::ContactStore::setAccessAnswer(true);
    openPicker();
    EXPECT_TRUE(popupShowing());
    EXPECT_EQ(picker().tableView->numberOfRows(0), 3);
}

TEST_F(ShareBasketTest, ChoosingFillsTheStripAndSearchNarrowsTheList) {
    openPicker();
    tapRow(0);
    tapRow(2);
    ASSERT_EQ(ContactManager::sharedInstance().sharedContacts.size(), 2u);
    EXPECT_EQ(picker().collectionView->numberOfItems(0), 2);
    EXPECT_TRUE(ContactManager::fetchContact("+972542222222")->selected());
    auto* cell = dynamic_cast<ContactTableViewCell*>(picker().tableView->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    settle(0.5);
    EXPECT_FALSE(cell->checkmarkView->isHidden());
    EXPECT_DOUBLE_EQ(cell->circleLayer()->strokeEnd(), 1);
    // Unchoosing takes it out of the strip, the other keeps its place.
    tapRow(0);
    settle(0.5);
    ASSERT_EQ(ContactManager::sharedInstance().sharedContacts.size(), 1u);
    EXPECT_EQ(ContactManager::sharedInstance().sharedContacts[0].firstName(), "Zohar");
    EXPECT_TRUE(cell->checkmarkView->isHidden());

    picker().searchBarTextDidChange(*picker().searchBar, "Sto");
    settle(0.2);
    EXPECT_EQ(picker().tableView->numberOfRows(0), 1);
    picker().searchBarTextDidChange(*picker().searchBar, "");
    settle(0.2);
    EXPECT_EQ(picker().tableView->numberOfRows(0), 3);
    settle(1);
    png("share-contacts-picker");
}

// The title's band runs from one edge of the picker to the other, while its text keeps off the edges.
TEST_F(ShareBasketTest, TheTitleBandSpansThePickerAndItsTextKeepsOffTheEdges) {
    openPicker();
    settle(1);
    auto& view = picker();
    const auto& title = *view.sharedContactsLabel;
    const auto band = title.convertRectTo(title.bounds(), nullptr);
    const auto sheet = view.convertRectTo(view.bounds(), nullptr);
    const auto picture = snapshot();
    const double s = picture->scale();
    const auto at = [&](double x) {
        return picture->pixel(static_cast<int>(x * s), static_cast<int>((band.origin.y + band.size.height / 2) * s));
    };
    // Far from the text, the band's own colour.
    const auto fill = at(band.maxX() - 4);
    for (const double x : {sheet.origin.x + 1, sheet.maxX() - 1}) {
        SCOPED_TRACE(x);
        const auto edge = at(x);
        EXPECT_NEAR(edge.red, fill.red, 0.02);
        EXPECT_NEAR(edge.green, fill.green, 0.02);
        EXPECT_NEAR(edge.blue, fill.blue, 0.02);
    }
    EXPECT_GE(band.origin.x - sheet.origin.x, 8);
    EXPECT_GE(sheet.maxX() - band.maxX(), 8);
}

// A contact without a picture shows its initials on its colour: the picture view over them is
// hidden, not left empty; a contact with a picture shows it, and a reused cell follows its contact.
TEST_F(ShareBasketTest, AContactWithoutAPictureShowsItsInitialsNotAnEmptyPicture) {
    const auto dana = [] {
        Contact contact;
        contact.set("firstName", std::string("Dana"));
        contact.set("letters", std::string("DL"));
        contact.set("colorString", std::string("#D0E8FF"));
        return contact;
    };
    const Contact plain = dana();
    Contact pictured = dana();
    const ui::Image face(2, 2, std::vector<std::uint8_t>(16, 200));
    const auto bytes = face.pngData();
    pictured.set("image", db::Blob(bytes.begin(), bytes.end()));

    const auto rowCell = ui::View::make<ContactTableViewCell>();
    const auto chipCell = ui::View::make<ShareContactCollectionViewCell>();
    auto& row = *rowCell;
    auto& chip = *chipCell;
    struct Step {
        const char* name;
        const Contact* contact;
        bool showsPicture;
    };
    const Step steps[] = {{"no picture", &plain, false}, {"a picture", &pictured, true}, {"reused, no picture", &plain, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        row.setupCell(*step.contact);
        chip.setupCell(*step.contact);
        settle(0.5);
        EXPECT_EQ(row.contactNameLabel->text(), "DL");
        EXPECT_EQ(chip.circleContactNameLabel->text(), "DL");
        EXPECT_EQ(!row.contactImageView->isHidden(), step.showsPicture);
        EXPECT_EQ(!chip.contactImageView->isHidden(), step.showsPicture);
        if (step.showsPicture) {
            EXPECT_TRUE(row.contactImageView->image());
            EXPECT_TRUE(chip.contactImageView->image());
        }
    }
}

TEST_F(ShareBasketTest, ABasketTheServerDoesNotKnowIsNotShared) {
    panel->setFocusedBasket(basketWith({}, 9, /*server id*/ -1));
    openPicker();
    tapRow(0);
    flow->didPressOk(*flow->popup->acceptButton);
    settle(1);
    EXPECT_EQ(flow->sharesSent(), 0);
    EXPECT_TRUE(popupShowing());
    EXPECT_FALSE(popupMessage().empty());
}

TEST_F(ShareBasketTest, AFailedShareStaysOpenAndSaysSo) {
    signInOnBackend(account("me", "+972541111111"));
    panel->setFocusedBasket(basketWith({}, 9, /*a basket the server never had*/ 4242));
    openPicker();
    tapRow(0);
    flow->didPressOk(*flow->popup->acceptButton);
    // Still waiting for the answer: the button shows its dots, the popup stays.
    settle(0.5);
    EXPECT_EQ(flow->sharesSent(), 1);
    ASSERT_TRUE(settleNetwork([&] { return !popupMessage().empty(); }));
    settle(1);
    EXPECT_TRUE(popupShowing());
    EXPECT_EQ(popupMessage(), ResourceManager::shared().LocalizedStringBy(
                                  LocalizeManagerKeys::ShareContact::shareFailedMessage));
    EXPECT_TRUE(flow->popup->acceptButton->isUserInteractionEnabled());
}

TEST_F(ShareBasketTest, ASharedBasketReachesTheServerAndThePopupCloses) {
    const auto cart = serverBasket();
    const auto dana = account("dana", "+972542222222");
    openPicker();
    // The backend's answer about who already shops here rewrites the list; a tap while it
    // does is lost, as a shopper's would be, so the taps wait for it.
    ASSERT_TRUE(settleNetwork([] {
        const auto contact = ContactManager::fetchContact("+972542222222");
        return contact && contact->isKartovaUser();
    }));
    settle(0.3);
    tapRow(0);                  // Dana: a shopper the backend knows, shared by her user id
    tapRow(1);                  // Eli: shared by number
    ASSERT_EQ(ContactManager::sharedInstance().sharedContacts.size(), 2u);
    EXPECT_FALSE(ContactManager::sharedInstance().sharedContacts[0].externalId().empty());
    flow->didPressOk(*flow->popup->acceptButton);
    EXPECT_TRUE(popupShowing());  // nothing closes before the answer
    ASSERT_TRUE(settleNetwork([&] { return !popupShowing(); }));
    EXPECT_TRUE(popupMessage().empty());
    settle(1);
    EXPECT_FALSE(flow->popup->superview());
    // Dana's own basket list now holds the invitation.
    signInOnBackend(dana);
    const auto run = apitest::runAndWait(layer->apiCustomizationLayer()->cartAPILayer()->getCarts());
    ASSERT_EQ(run.values.size(), 1u) << (run.error ? run.error->message : "");
    bool invited = false;
    for (const auto& listed : run.values[0]) {
        if (listed.value("cartId", std::int64_t{-1}) == cart.cartId()) invited = true;
    }
    EXPECT_TRUE(invited);
}

TEST_F(ShareBasketTest, CancellingSendsNothing) {
    const auto cart = serverBasket();
    openPicker();
    tapRow(0);
    flow->didPressCancel(*flow->popup->cancelButton);
    settle(1);
    EXPECT_EQ(flow->sharesSent(), 0);
    EXPECT_FALSE(flow->popup->superview());
    (void)cart;
}

}  // namespace
}  // namespace kartova::test
