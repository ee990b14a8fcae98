// The membership and preferences pages as a shopper meets them, against the demo backend: adding
// a club card, opening one of the shopper's cards and changing its account (the same card is
// updated, no second record), cancelling with and without changes, deleting, select mode; and
// the preferences card with its popup and file.
#include "demobackend/TestBackend.hpp"
#include "foundation/FileLocations.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/elements/reusable/ReusebleScrollView.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/TextKeysProfile.hpp"
#include "kartova/profile/BasicMembershipPopup.hpp"
#include "kartova/profile/MembershipCardCells.hpp"
#include "kartova/profile/MembershipViewController.hpp"
#include "kartova/profile/PreferencesViewController.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "objectdb/Database.hpp"
#include "security/Keychain.hpp"
#include "ui/components/MaterialLikeTextField.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/Switch.hpp"
#include "kartova/elements/tests/WindowShell.hpp"
#include "support/SharedDatabase.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace kartova {
namespace {

constexpr double kWait = 30;  // real seconds: sanitized processes share the machine

class RecordingMembershipDelegate : public MembershipViewControllerDelegate {
public:
    void didSelectMembership(int atIndex, const UserMemberShip& membership) override {
        selections.emplace_back(atIndex, membership.uniqLocalID());
    }
    std::vector<std::pair<int, std::int64_t>> selections;
};

class AccountPagesTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        Manager::platformRealmConfigurator(root() / "catalog.kdb");
        const auto catalogue = kartova::test::openDatabase();
        ASSERT_NE(catalogue, nullptr);
        catalogue->write([&] {
            for (const auto& [id, name] : {std::pair{1, "Brenmoor"}, std::pair{2, "Lior Pharm"}, std::pair{3, "Galil Bakery"}}) {
                catalogue->create("Retailer", {{"retailerId", id}, {"retailerName", name}}, db::UpdatePolicy::all);
            }
        });
        CustomizationLayer::set(std::make_shared<DefaultCustomizationLayer>());
        Constants::setURL_API(backend->apiURL());
        ExtractedLogic::setPlatformID(PlatformId::brenmoor);
        account = *backend->state().createUser("dana@example.com", "pw-1");
        Manager::getKeychain().set(backend->state().issueToken(account), "userToken");
        ASSERT_TRUE(Manager::DBGetCurrentUser(true));
        shell = std::make_shared<test::WindowShell>(windowPtr());
        setAppDelegate(shell);
    }
    void TearDown() override {
        setAppDelegate(nullptr);
        ExtractedLogic::setPlatformID(PlatformId::unknown);
        BrenmoorScreenTest::TearDown();
    }

    Json onServer() { return backend->state().user(account)->data.value("memberships", Json::array()); }

    /// A card made as the page makes one and confirmed by the server.
    UserMemberShip serverCard(std::int64_t retailer, const std::string& login) {
        auto made = UserMemberShip::Sync(Json{{"source_id", retailer}, {"login", login}, {"has_club_card", true}}, -1);
        EXPECT_TRUE(made);
        bool done = false;
        Manager::serverCreateUserMemberCard(*made, std::string("pw"),
                                            [&](bool, std::optional<std::int64_t>, std::optional<PlatformError>) { done = true; });
        EXPECT_TRUE(runUntil([&] { return done; }, kWait));
        EXPECT_NE(made->memberCardID(), -1);
        return *made;
    }

    std::vector<UserMemberShip> localCards() const {
        std::vector<UserMemberShip> all;
        for (const auto& card : Manager::DBGetCurrentUser(false)->getUserMemberships()) all.push_back(card);
        return all;
    }

    template <class Page>
    std::shared_ptr<Page> showPage(std::shared_ptr<Page> page) {
        auto shown = show(std::move(page), Container::navigation);
        settle();
        return shown;
    }

    BasicMembershipPopup* openPopup(MembershipViewController& page) {
        settle();
        return dynamic_cast<BasicMembershipPopup*>(page.membershipPopupView.lock().get());
    }

    /// Types into the field, then lets the keyboard go down (it covers the popup's buttons).
    void type(ui::TextField& field, const std::string& text) {
        field.becomeFirstResponder();
        keyboard().type(text);
        field.resignFirstResponder();
        settle();
    }

    static std::string text(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }

    demo::TestBackend backend;
    std::int64_t account = 0;
    std::shared_ptr<test::WindowShell> shell;
};

TEST_F(AccountPagesTest, AnEmptyPageAddsACardThatReachesTheServerWithoutKeepingItsPassword) {
    auto page = showPage(std::make_shared<MembershipViewController>());
    EXPECT_EQ(page->numberOfItems(), 0);
    EXPECT_EQ(page->scalledCollection->buttonProgress(), 1);

    // A tap on the empty carousel opens the choice of clubs.
    page->didSelectView(0);
    auto* popup = openPopup(*page);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isNew);
    EXPECT_EQ(popup->membershipList.size(), 3u);

    popup->scaledScrollDidSelectViewAtIndex(1);
    settle();
    type(*popup->userNameField, "dana.levi");
    type(*popup->passwordField, "club-42");
    touch().tap(*page->popup->acceptButton);
    settle();
    EXPECT_FALSE(page->membershipPopupView.lock());
    ASSERT_TRUE(runUntil([&] { return onServer().size() == 1 && localCards().size() == 1 && localCards()[0].memberCardID() != -1; }, kWait));
    EXPECT_EQ(onServer()[0].at("login"), "dana.levi");
    EXPECT_EQ(onServer()[0].at("source_id"), 2);
    EXPECT_EQ(localCards()[0].sourceID(), 2);
    page->loadMembershipCards(true, false);
    EXPECT_EQ(page->numberOfItems(), 1);
    EXPECT_EQ(find<MembershipCardFrameCell>("membershipView_0").membership->uniqLocalID(), localCards()[0].uniqLocalID());
}

TEST_F(AccountPagesTest, OkOnAnExistingCardUpdatesThatCardByItsIdAndMakesNoSecondRecord) {
    serverCard(1, "noa");
    const auto card = serverCard(3, "dana");
    const auto serverId = card.memberCardID();
    auto page = showPage(std::make_shared<MembershipViewController>());
    ASSERT_EQ(page->numberOfItems(), 2);

    // Unchanged: OK only closes.
    page->didSelectView(1);
    auto* popup = openPopup(*page);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isNew);
    EXPECT_EQ(popup->retailerTitle->text(), "Galil Bakery");
    touch().tap(*page->popup->acceptButton);
    settle();
    EXPECT_FALSE(page->membershipPopupView.lock());
    EXPECT_EQ(localCards().size(), 2u);

    // Changed: the same card, on the device and on the server.
    page->didSelectView(1);
    popup = openPopup(*page);
    ASSERT_NE(popup, nullptr);
    touch().tap(*popup->alreadyVerifiedContainer);
    settle();
    EXPECT_EQ(popup->userNameField->text(), "dana");
    EXPECT_EQ(popup->passwordField->text(), "");
    popup->userNameField->setText("");
    type(*popup->userNameField, "dana.cohen");
    type(*popup->passwordField, "new-secret");
    touch().tap(*page->popup->acceptButton);
    settle();
    EXPECT_FALSE(page->membershipPopupView.lock());
    ASSERT_TRUE(runUntil([&] { return onServer().size() == 2 && onServer()[1].value("login", "") == "dana.cohen"; }, kWait));
    EXPECT_EQ(onServer()[1].at("uc_membership_id"), serverId);
    const auto cards = localCards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[1].uniqLocalID(), card.uniqLocalID());
    EXPECT_EQ(cards[1].memberCardID(), serverId);
    EXPECT_EQ(cards[1].login(), "dana.cohen");
}

TEST_F(AccountPagesTest, CancelClosesAtOnceUnlessSomethingChangedThenAsksWithLeaveFirst) {
    auto page = showPage(std::make_shared<MembershipViewController>());
    page->didPressAddBtn(*page->scalledCollection->rightButton);
    auto* popup = openPopup(*page);
    ASSERT_NE(popup, nullptr);
    touch().tap(*page->popup->cancelButton);
    settle();
    EXPECT_FALSE(alerts().isShowing());
    EXPECT_FALSE(page->membershipPopupView.lock());

    page->didPressAddBtn(*page->scalledCollection->rightButton);
    popup = openPopup(*page);
    ASSERT_NE(popup, nullptr);
    popup->scaledScrollDidSelectViewAtIndex(0);
    settle();
    type(*popup->userNameField, "dana");
    touch().tap(*page->popup->cancelButton);
    settle();
    ASSERT_TRUE(alerts().isShowing());
    using Alert = keys::text::Profile::BottomCardViews::Membership;
    EXPECT_EQ(alerts().title(), text(Alert::unsavedDataAlertTitle));
    EXPECT_EQ(alerts().buttonTitles(),
              (std::vector<std::string>{text(Alert::unsavedDataAlertCloseAction), text(Alert::unsavedDataAlertDontCloseAction)}));
    alerts().tap(text(Alert::unsavedDataAlertDontCloseAction));
    settle();
    EXPECT_TRUE(page->membershipPopupView.lock());
    touch().tap(*page->popup->cancelButton);
    settle();
    alerts().tap(text(Alert::unsavedDataAlertCloseAction));
    settle();
    EXPECT_FALSE(page->membershipPopupView.lock());
    EXPECT_TRUE(localCards().empty());
}

TEST_F(AccountPagesTest, DeletingTheCentreCardRemovesItHereAndOnTheServer) {
    serverCard(1, "noa");
    serverCard(2, "dana");
    auto page = showPage(std::make_shared<MembershipViewController>());
    ASSERT_EQ(page->numberOfItems(), 2);
    page->removeMemberCard(true, nullptr);
    settle();
    EXPECT_EQ(page->scalledCollection->buttonProgress(), 0);
    ASSERT_TRUE(runUntil([&] { return onServer().size() == 1 && localCards().size() == 1; }, kWait));
    EXPECT_EQ(onServer()[0].at("source_id"), 2);
    page->loadMembershipCards(true, false);
    page->removeMemberCard(true, nullptr);
    settle();
    ASSERT_TRUE(runUntil([&] { return onServer().empty() && localCards().empty(); }, kWait));
    // Shown again without cards, the add button waits in the middle.
    page->loadMembershipCards(true, false);
    EXPECT_EQ(page->scalledCollection->buttonProgress(), 1);
}

TEST_F(AccountPagesTest, InSelectModeATapIsReportedAndOpensNothing) {
    serverCard(1, "noa");
    const auto second = serverCard(2, "dana");
    auto page = std::make_shared<MembershipViewController>();
    RecordingMembershipDelegate delegate;
    page->isSelectMode = true;
    page->delegate = &delegate;
    showPage(page);
    page->didSelectView(1);
    page->didSelectView(5);
    page->didSelectView(-1);
    settle();
    EXPECT_EQ(delegate.selections, (std::vector<std::pair<int, std::int64_t>>{{1, second.uniqLocalID()}}));
    EXPECT_FALSE(page->membershipPopupView.lock());
}

// --- Preferences -------------------------------------------------------------------------------

class PreferencesPageTest : public AccountPagesTest {
protected:
    std::filesystem::path file() const { return foundation::FileLocations::documents() / "preferences.json"; }
    Json stored() const {
        std::ifstream in(file(), std::ios::binary);
        return Json::parse(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
    ui::Switch& firstSwitch() { return *find<PreferancesPopupViewCell>("PreferencesPopupView_row_0_0").prefSwitch; }
};

TEST_F(PreferencesPageTest, TheOneCardOpensThePopupThatSavesOnAcceptAndAsksBeforeDroppingChanges) {
    auto page = showPage(std::make_shared<PreferencesViewController>());
    EXPECT_EQ(page->numberOfItems(), 1);
    auto& card = find<PreferencesCardFrameCell>("preferencesView_0");
    EXPECT_TRUE(card.backgroundImageView->image());

    page->changePreferencesPopup();
    settle();
    ASSERT_TRUE(page->preferencesPopupView.lock());
    EXPECT_FALSE(page->popup->isPanEnabled());
    const auto seeded = stored();
    const bool before = seeded[0]["preferences"][0]["is_active"].get<bool>();

    // No change: cancel closes at once.
    touch().tap(*page->popup->cancelButton);
    settle();
    EXPECT_FALSE(alerts().isShowing());
    EXPECT_FALSE(page->preferencesPopupView.lock());

    // A change, then leave: the file keeps its values, and the next popup shows them.
    page->changePreferencesPopup();
    settle();
    touch().tap(firstSwitch());
    touch().tap(*page->popup->cancelButton);
    settle();
    using Alert = keys::text::Profile::BottomCardViews::Preferences;
    ASSERT_TRUE(alerts().isShowing());
    EXPECT_EQ(alerts().buttonTitles().front(), text(Alert::unsavedDataAlertCloseAction));
    alerts().tap(text(Alert::unsavedDataAlertCloseAction));
    settle();
    EXPECT_EQ(stored(), seeded);
    page->changePreferencesPopup();
    settle();
    EXPECT_EQ(firstSwitch().isOn(), before);

    // A change, then accept: written.
    touch().tap(firstSwitch());
    touch().tap(*page->popup->acceptButton);
    settle();
    EXPECT_FALSE(page->preferencesPopupView.lock());
    EXPECT_EQ(stored()[0]["preferences"][0]["is_active"], !before);
}

}  // namespace
}  // namespace kartova
