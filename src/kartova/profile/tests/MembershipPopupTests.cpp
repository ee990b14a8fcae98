// The membership popup as the shopper meets it: the clubs it offers, choosing one and typing
// the account, validation, and one of the shopper's own cards behind its verified box (its
// password never shown, its changes handed over as that card's own).
#include "kartova/profile/tests/PopupOnPage.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/elements/reusable/ReusebleScrollView.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/keys/TextKeysProfilePopups.hpp"
#include "kartova/profile/BasicMembershipPopup.hpp"
#include "kartova/profile/MembershipCardCells.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "objectdb/Database.hpp"
#include "ui/components/MaterialLikeTextField.hpp"
#include "ui/text/Label.hpp"
#include "support/SharedDatabase.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace kartova {
namespace {

using PopupTexts = keys::text::MembershipPopup;

class MembershipPopupTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        Manager::platformRealmConfigurator(root() / "catalog.kdb");
        catalogue = kartova::test::openDatabase();
        ASSERT_NE(catalogue, nullptr);
        catalogue->write([&] {
            for (const auto& [id, name] : {std::pair{1, "Brenmoor"}, std::pair{2, "Lior Pharm"}, std::pair{3, "Galil Bakery"}}) {
                catalogue->create("Retailer", {{"retailerId", id}, {"retailerName", name}}, db::UpdatePolicy::all);
            }
        });
        ASSERT_TRUE(Manager::DBGetCurrentUser(true));
    }

    UserMemberShip card(std::int64_t retailer, std::int64_t serverId = -1, const char* login = "dana") {
        Json json{{"source_id", retailer}, {"login", login}, {"cardNumber", "4580"}, {"has_club_card", true}, {"points", 120}};
        // A card the server does not know yet has no server id at all.
        if (serverId != -1) json["uc_membership_id"] = serverId;
        auto made = UserMemberShip::Sync(json, -1);
        EXPECT_TRUE(made);
        return *made;
    }

    /// The popup inside a screen of the window, laid out at a popup's size.
    std::shared_ptr<BasicMembershipPopup> open(KovaMembershipPopup::Params params = {}) {
        auto popup = std::dynamic_pointer_cast<BasicMembershipPopup>(KovaMembershipPopup::initBasicMembershipView(params));
        EXPECT_TRUE(popup);
        if (!popup) return nullptr;
        host = show(std::make_shared<ui::ViewController>());
        test::placeOnPage(*host, popup);
        settle();
        return popup;
    }

    static std::vector<std::string> offered(BasicMembershipPopup& popup) {
        std::vector<std::string> names;
        for (const auto& retailer : popup.membershipList) names.push_back(retailer.retailerName());
        return names;
    }

    static std::string text(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }

    void typeInto(ui::TextField& field, const std::string& value) {
        field.becomeFirstResponder();
        keyboard().type(value);
        field.resignFirstResponder();
    }

    std::shared_ptr<db::Database> catalogue;
    std::shared_ptr<ui::ViewController> host;
};

TEST_F(MembershipPopupTest, TheCarouselOffersTheClubsWithoutACardComparedByClubNotByCount) {
    const struct {
        const char* name;
        std::vector<std::int64_t> cardsOf;
        std::vector<std::string> offered;
        bool allCards;
    } cases[] = {
        {"no cards", {}, {"Brenmoor", "Lior Pharm", "Galil Bakery"}, false},
        {"two of three", {1, 3}, {"Lior Pharm"}, false},
        {"two cards of one club remove it once", {2, 2}, {"Brenmoor", "Galil Bakery"}, false},
        // Three cards, one of a club the catalogue does not have: one club still has none.
        {"as many cards as clubs", {1, 2, 99}, {"Galil Bakery"}, false},
        {"a card of every club", {3, 1, 2}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        localRealmWriterWithRealm([](db::Database& database) {
            std::vector<UserMemberShip> all;
            for (const auto& stored : Manager::DBGetCurrentUser(false)->getUserMemberships()) all.push_back(stored);
            for (const auto& stored : all) database.remove(stored);
        });
        for (const auto retailer : c.cardsOf) card(retailer);
        auto popup = open();
        ASSERT_TRUE(popup);
        EXPECT_EQ(offered(*popup), c.offered);
        EXPECT_EQ(popup->scalledScrollContainer->isHidden(), c.allCards);
        EXPECT_EQ(popup->retailerTitle->text(), text(c.allCards ? PopupTexts::alreadyHaveAllCardsRetailerTitle : PopupTexts::retailerTitle));
        EXPECT_EQ(popup->userNameField->alpha(), 0);
        EXPECT_TRUE(popup->alreadyVerifiedContainer->isHidden());
        if (!c.allCards) {
            EXPECT_EQ(popup->scalledCollectionView->collectionView->itemsCount, static_cast<int>(c.offered.size()));
        }
    }
}

TEST_F(MembershipPopupTest, ChoosingAClubShowsItsFormAndTheTypedAccountCollectsInTheJson) {
    auto popup = open();
    ASSERT_TRUE(popup);
    popup->scaledScrollDidSelectViewAtIndex(1);
    settle();
    EXPECT_EQ(popup->retailerTitle->text(), "Lior Pharm");
    EXPECT_EQ(popup->userNameField->alpha(), 1);
    EXPECT_EQ(popup->passwordField->alpha(), 1);
    EXPECT_EQ(popup->retailerTitleTop, popup->padding);
    EXPECT_FALSE(popup->scalledCollectionView->collectionView->isScrollEnabled());
    EXPECT_EQ(popup->membershipJson(), (Json{{"source_id", 2}}));

    // Focusing a field and leaving it unchanged changes nothing.
    popup->userNameField->becomeFirstResponder();
    popup->userNameField->resignFirstResponder();
    EXPECT_EQ(popup->wasChanged(), false);
    EXPECT_EQ(popup->membershipJson(), (Json{{"source_id", 2}, {"login", ""}}));

    typeInto(*popup->userNameField, "dana.levi");
    // Return on the user name moves on to the password; on the password it closes the keyboard.
    popup->passwordField->becomeFirstResponder();
    keyboard().type("club-42");
    keyboard().pressReturn();
    EXPECT_FALSE(popup->passwordField->isFirstResponder());
    EXPECT_EQ(popup->wasChanged(), true);

    // Back to the choice keeps what was typed; another club replaces the choice.
    popup->scaledScrollDidSelectViewAtIndex(1);
    settle();
    EXPECT_EQ(popup->userNameField->alpha(), 0);
    EXPECT_EQ(popup->retailerTitle->text(), text(PopupTexts::retailerTitle));
    EXPECT_TRUE(popup->scalledCollectionView->collectionView->isScrollEnabled());
    popup->scaledScrollDidSelectViewAtIndex(2);
    settle();
    EXPECT_EQ(popup->membershipJson(), (Json{{"source_id", 3}, {"login", "dana.levi"}, {"pass", "club-42"}}));

    std::optional<Json> handed;
    bool valid = false;
    popup->requestData([&](std::optional<Json> json, bool ok) {
        handed = std::move(json);
        valid = ok;
    });
    EXPECT_TRUE(valid);
    EXPECT_EQ(handed, popup->membershipJson());
}

TEST_F(MembershipPopupTest, TheReturnKeyMovesFromTheUserNameToThePassword) {
    auto popup = open();
    ASSERT_TRUE(popup);
    popup->scaledScrollDidSelectViewAtIndex(0);
    settle();
    EXPECT_EQ(popup->userNameField->returnKeyType(), ui::ReturnKeyType::next);
    EXPECT_EQ(popup->passwordField->returnKeyType(), ui::ReturnKeyType::done);
    popup->userNameField->becomeFirstResponder();
    keyboard().pressReturn();
    EXPECT_TRUE(popup->passwordField->isFirstResponder());
}

TEST_F(MembershipPopupTest, AnIncompleteFormIsRefusedAndMarksTheFirstEmptyField) {
    const struct {
        const char* login;
        const char* pass;
        bool valid;
        bool userNameMarked;
        bool passwordMarked;
    } cases[] = {
        {"", "", false, true, false},
        {"dana", "", false, false, true},
        {"", "pw", false, true, false},
        {"  ", " ", true, false, false},  // blanks count as text
        {"dana", "pw", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.login) + "/" + c.pass);
        auto popup = open();
        ASSERT_TRUE(popup);
        popup->scaledScrollDidSelectViewAtIndex(0);
        settle();
        popup->userNameField->setText(c.login);
        popup->passwordField->setText(c.pass);
        std::optional<Json> handed = Json("not called");
        bool valid = !c.valid;
        popup->requestData([&](std::optional<Json> json, bool ok) {
            handed = std::move(json);
            valid = ok;
        });
        EXPECT_EQ(valid, c.valid);
        EXPECT_EQ(handed.has_value(), c.valid);
        EXPECT_EQ(popup->userNameField->isShowingError(), c.userNameMarked);
        EXPECT_EQ(popup->passwordField->isShowingError(), c.passwordMarked);
    }
}

TEST_F(MembershipPopupTest, AStoredCardShowsItsUserNameButNeverAPasswordAndHandsItsEditsOverAsThatCard) {
    card(1, 301, "noa");
    const auto stored = card(3, 302, "dana");
    auto popup = open({{std::string(Constants::K_DATA), stored},
                       {std::string(Constants::K_MEMBERSHIP_STATE), MembershipState::alreadyVerified}});
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->isNew);
    EXPECT_EQ(offered(*popup), std::vector<std::string>{"Galil Bakery"});
    EXPECT_EQ(popup->retailerTitle->text(), "Galil Bakery");
    EXPECT_EQ(popup->retailerTitleTop, 0);
    EXPECT_FALSE(popup->alreadyVerifiedContainer->isHidden());
    EXPECT_EQ(popup->alreadyVerifiedLabel->text(), text(PopupTexts::alreadyVerifiedLabel));
    EXPECT_FALSE(popup->scalledScrollContainer->isUserInteractionEnabled());
    EXPECT_EQ(popup->userNameField->alpha(), 0);

    // Nothing changed: OK only closes (no second card is made of it).
    std::optional<Json> handed = Json("not called");
    bool valid = false;
    const auto request = [&] {
        popup->requestData([&](std::optional<Json> json, bool ok) {
            handed = std::move(json);
            valid = ok;
        });
    };
    request();
    EXPECT_TRUE(valid);
    EXPECT_EQ(handed, std::nullopt);

    touch().tap(*popup->alreadyVerifiedContainer);
    settle();
    EXPECT_EQ(popup->alreadyVerifiedContainer->alpha(), 0);
    EXPECT_EQ(popup->userNameField->alpha(), 1);
    EXPECT_EQ(popup->userNameField->text(), "dana");
    EXPECT_EQ(popup->passwordField->text(), "");
    EXPECT_EQ(popup->membershipJson(), Json::object());

    // A changed account needs its password again and goes over under the card's own ids.
    typeInto(*popup->userNameField, ".levi");
    request();
    EXPECT_FALSE(valid);
    EXPECT_TRUE(popup->passwordField->isShowingError());
    typeInto(*popup->passwordField, "new-secret");
    request();
    EXPECT_TRUE(valid);
    ASSERT_TRUE(handed);
    EXPECT_EQ((*handed)["uniq_local_id"], stored.uniqLocalID());
    EXPECT_EQ((*handed)["uc_membership_id"], 302);
    EXPECT_EQ((*handed)["source_id"], 3);
    EXPECT_EQ((*handed)["login"], "dana.levi");
    EXPECT_EQ((*handed)["pass"], "new-secret");
    EXPECT_EQ((*handed)["cardNumber"], "4580");
    EXPECT_EQ((*handed)["points"], 120);
}

TEST_F(MembershipPopupTest, EveryCarouselCardNamesItsClubUnderItsLogoOrThePlaceholder) {
    // One club has a logo of its own (an address nothing answers on), the others fall back to the
    // placeholder: a logo alone does not say which club it is, so every card is named.
    catalogue->write([&] {
        catalogue->create("Retailer", {{"retailerId", 2}, {"retailerName", "Lior Pharm"}, {"retailerTopLogo", "http://127.0.0.1:9/lior.png"}},
                          db::UpdatePolicy::all);
    });
    auto popup = open();
    ASSERT_TRUE(popup);
    const auto& cells = popup->scalledCollectionView->collectionView->visibleCells;
    ASSERT_FALSE(cells.empty());
    bool sawLogoCard = false;
    for (const auto& cell : cells) {
        auto* card = dynamic_cast<MembershipCardFrameCell*>(cell.get());
        ASSERT_NE(card, nullptr);
        const auto& club = popup->membershipList[static_cast<std::size_t>(card->index)];
        SCOPED_TRACE(club.retailerName());
        EXPECT_EQ(card->accessibilityIdentifier(), "basicMembership_" + std::to_string(card->index));
        ASSERT_TRUE(card->retailerNameLabel);
        EXPECT_FALSE(card->retailerNameLabel->isHidden());
        EXPECT_EQ(card->retailerNameLabel->text(), club.retailerName());
        // The name sits under the picture, not across it.
        EXPECT_LE(card->backgroundImageView->frame().maxY(), card->retailerNameLabel->frame().minY());
        if (club.retailerId() == 2) {
            sawLogoCard = true;
        } else {
            EXPECT_TRUE(card->backgroundImageView->image());
        }
    }
    EXPECT_TRUE(sawLogoCard);
}

}  // namespace
}  // namespace kartova
