// The delivery addresses page against the demo backend's address and profile services: the list
// query, the delete button, the hints, the unsaved-changes question, deleting and making an
// address the active one (with the catalogue's store switch), one activation at a time.
#include "demobackend/TestBackend.hpp"
#include "demobackend/UserData.hpp"
#include "kartova/address/DefaultAddressPopup.hpp"
#include "kartova/address/KovaAddressPopupViewModel.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/tests/AnalyticsTestSupport.hpp"
#include "kartova/api/tests/ApiTestSupport.hpp"
#include "kartova/carts/ActivationUtility.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/profile/AddressCardFrameCell.hpp"
#include "kartova/profile/AddressViewController.hpp"
#include "kartova/elements/base/PopUpContainerView.hpp"
#include "foundation/NotificationCenter.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/text/Keyboard.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "objectdb/Database.hpp"
#include "security/Keychain.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/testkit/AlertDriver.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/text/Label.hpp"
#include "support/SharedDatabase.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace kartova {
namespace {

/// What the page tells its host, in order.
class RecordingHost : public AddressViewControllerDelegate {
public:
    void selectAddress(long /*index*/, const UserAddress& address) override {
        log.push_back("select " + std::to_string(address.addressId()));
    }
    void willStartLoadingAddress() override { log.push_back("start"); }
    void didEndLoadingAddress(const UserAddress* address, const std::optional<KovaError>& failure) override {
        log.push_back((failure ? "failed " : "ended ") + (address ? std::to_string(address->addressId()) : "gone"));
    }
    std::vector<std::string> log;
};

std::string text(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }

struct Seed {
    std::int64_t id;
    const char* name;
    std::optional<const char*> storeId = "1";
    std::optional<bool> delivers = true;
    bool deleted = false;
};

class AddressPageTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        Manager::platformRealmConfigurator(makeTempDir("catalogue") / "catalog.kdb");
        catalogue_ = kartova::test::openDatabase();
        ASSERT_NE(catalogue_, nullptr);
        // "1" is the catalogue's selected store, which the backend gives addresses of its
        // delivery area: switching to it completes at once. "2" is not prepared: switching fails.
        catalogue_->write([&] {
            catalogue_->create("Store", {{"storeId", "1"}, {"storeIsSelected", true}}, db::UpdatePolicy::modified);
            catalogue_->create("Store", {{"storeId", "2"}}, db::UpdatePolicy::modified);
        });
        layer = std::make_shared<apitest::TestCustomizationLayer>();
        CustomizationLayer::set(layer);
        DefaultAddressPopup::registerNibs(ui::ScreenRegistry::shared());
        Constants::setURL_API(backend->apiURL());
        account = *backend->state().createUser("ann@example.com", "pw-1");
        Manager::getKeychain().set(backend->state().issueToken(account), "userToken");
        // The signed-in shopper's record, as loading the profile leaves it: the server's answers
        // about the user are stored on it.
        localRealmWriterWithRealm([&](db::Database& database) {
            database.create("KartovaUser", {{"userID", account}, {"anonymous", false}}, db::UpdatePolicy::all);
        });
        ASSERT_EQ(Manager::DBGetCurrentUser(false)->userID(), account);
    }
    void TearDown() override {
        page.reset();
        catalogue_.reset();
        BrenmoorScreenTest::TearDown();
    }

    /// The addresses on the server and on this device, created in this order; `active` is the
    /// shopper's active address on both.
    void seed(const std::vector<Seed>& seeds, std::optional<std::int64_t> active) {
        backend->state().updateUser(account, [&](demo::DemoUser& user) {
            auto& list = demo::userdata::section(user, "addresses");
            for (const auto& s : seeds) {
                Json address{{"addressId", s.id}, {"city", "Haifa"}, {"street", "Herzl"}, {"house", std::to_string(s.id)}};
                if (s.storeId) address["storeId"] = *s.storeId;
                list.push_back(address);
            }
            if (active) demo::userdata::activeOf(user)["address"] = *active;
        });
        localRealmWriterWithRealm([&](db::Database& database) {
            auto user = *Manager::DBGetCurrentUser(false, &database);
            int order = 0;
            for (const auto& s : seeds) {
                Json fields{{"addressId", s.id}, {"name", s.name}, {"city", "Haifa"}, {"street", "Herzl"},
                            {"house", std::to_string(s.id)}, {"deleted", s.deleted},
                            {"createdAt", "2026-12-1" + std::to_string(order++) + "T10:00:00.000Z"}};
                if (s.storeId) fields["storeId"] = *s.storeId;
                if (s.delivers) fields["isDeliveryAvailable"] = *s.delivers;
                user.addresses().append(UserAddress(database.create("UserAddress", fields, db::UpdatePolicy::all)));
            }
            if (!user.active()) user.setLink("active", database.create("ActiveUserSection", Json::object()));
            user.active()->set("address", db::Value(active));
        });
    }

    void open(bool selectMode = false) {
        page = std::make_shared<AddressViewController>();
        page->isSelectMode = selectMode;
        page->showWithStoreOnly = selectMode;
        page->delegate = host;
        show(page, Container::navigation);
        settle();
    }

    std::vector<std::string> names() const {
        std::vector<std::string> list;
        if (page->addressesList) {
            for (const auto& address : *page->addressesList) list.push_back(address.name().value_or(""));
        }
        return list;
    }
    int indexOf(const std::string& name) const {
        const auto list = names();
        const auto it = std::find(list.begin(), list.end(), name);
        return it == list.end() ? -1 : static_cast<int>(it - list.begin());
    }
    /// Moves the card to the middle, as a swipe would.
    void centre(const std::string& name) {
        page->scalledCollection->collectionView->scrollToIndex(indexOf(name), false, false, false);
        settle(0.5);
    }
    void longPress(const std::string& name) {
        centre(name);
        touch().longPress(*page->scalledCollection->collectionView->cell(indexOf(name)));
    }
    void tapDelete() {
        const auto button = ui::TouchDriver::centerOf(*page->scalledCollection->leftButton);
        touch().tap(button);
        settle(0.3);
        touch().tap(button);
        settle(1);
    }
    bool activationsDone() {
        return runUntil([&] { return !page->isActivating(); }, 10);
    }

    Json serverActive() {
        auto user = *backend->state().user(account);
        return demo::userdata::activeOf(user).value("address", Json());
    }
    static std::optional<std::int64_t> localActive() {
        const auto user = Manager::DBGetCurrentUser(false);
        return user && user->active() ? user->active()->address() : std::nullopt;
    }
    /// The bodies of the active-address changes sent to the server.
    std::vector<Json> sentActiveAddresses() {
        std::vector<Json> sent;
        for (const auto& request : backend->requests("/api/profile")) {
            if (request.method != "PATCH") continue;
            const auto body = Json::parse(request.body, nullptr, false);
            if (body.contains("active")) sent.push_back(body.at("active").value("address", Json()));
        }
        return sent;
    }

    demo::TestBackend backend;
    std::shared_ptr<apitest::TestCustomizationLayer> layer;
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
    std::shared_ptr<AddressViewController> page;
    std::int64_t account = 0;

private:
    std::shared_ptr<db::Database> catalogue_;
};

// Locally deleted addresses are never cards, in the carousel's query and in the one that places
// a new address's card.
TEST_F(AddressPageTest, ANewAddressIsPlacedByTheSameListTheCarouselShows) {
    seed({{11, "Old", "1", true, true}, {12, "Home"}}, 12);
    open();
    EXPECT_EQ(names(), (std::vector<std::string>{"Home"}));
    auto model = std::make_shared<KovaAddressPopupViewModel>(std::nullopt, false);
    model->name = "Work";
    model->city = "Haifa";
    model->street = "Hagana";
    model->house = "3";
    model->zip = "3303101";
    model->isActive = false;
    std::optional<std::int64_t> saved;
    page->addAddressCard(model, [&](std::int64_t id, bool) { saved = id; });
    ASSERT_TRUE(runUntil([&] { return saved.has_value(); }, 10));
    settle();
    EXPECT_EQ(names(), (std::vector<std::string>{"Home", "Work"}));
    EXPECT_EQ(page->numberOfItems(), 2);
    const auto card = std::dynamic_pointer_cast<AddressCardFrameCell>(page->scalledCollection->collectionView->cell(1));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->nameLabel->text(), "Work");
    EXPECT_EQ(card->address->addressId(), *saved);
    // The phone found no place for it; the server's answer puts the card's map at its street,
    // where a card without a location keeps the map placeholder.
    EXPECT_EQ(card->address->location(), std::optional<std::string>("POINT(32.799150 34.987000)"));
    const auto placeholder = ResourceManager::shared().UIImageBy(keys::theme::BottomCardViews::mapPlaceholderImage, true);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(runUntil([&] {
        const auto shown = card->snapShotImageView->image();
        return shown && !(shown->pixels() == placeholder->pixels());
    }, 10)) << "the card shows the map placeholder";
    // Not asked to be active: the shopper's active address stays.
    EXPECT_EQ(localActive(), 12);
    EXPECT_TRUE(sentActiveAddresses().empty());
}

TEST_F(AddressPageTest, TheDeleteButtonShowsWhenSomethingMayGo) {
    const struct {
        const char* what;
        std::vector<Seed> seeds;
        std::optional<std::int64_t> active;
        std::optional<const char*> centred;
        double alpha;
    } cases[] = {
        {"no address", {}, std::nullopt, std::nullopt, 0},
        {"one deliverable", {{11, "Home"}}, std::nullopt, std::nullopt, 0},
        {"one undeliverable", {{11, "Home", std::nullopt, false}}, std::nullopt, std::nullopt, 1},
        {"one without a delivery flag", {{11, "Home", std::nullopt, std::nullopt}}, std::nullopt, std::nullopt, 1},
        {"two, the centred one not active", {{11, "Home"}, {12, "Work"}}, 11, "Work", 1},
        {"two, the centred one active", {{11, "Home"}, {12, "Work"}}, 11, "Home", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        localRealmWriterWithRealm([](db::Database& database) { database.objects<UserAddress>().deleteAll(); });
        seed(c.seeds, c.active);
        open();
        // The carousel reports a centre only when it moves onto a card.
        if (c.centred) {
            centre(names().back() == *c.centred ? names().front() : names().back());
            centre(*c.centred);
        }
        EXPECT_DOUBLE_EQ(page->scalledCollection->leftButton->alpha(), c.alpha);
    }
}

// The empty page's "add a new address" caption under the add tile stands on the carousel's own
// ground, as the hint under it does, with no strip of its own, and reads on it; it is centred
// across the carousel's whole width.
TEST_F(AddressPageTest, TheEmptyPagesAddCaptionReadsOnTheCarouselsGround) {
    const auto luminance = [](const ui::Color& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.red) + 0.7152 * channel(c.green) + 0.0722 * channel(c.blue);
    };
    open();
    ASSERT_EQ(page->numberOfItems(), 0);
    const auto& row = page->scalledCollection->bottomLabel();
    ASSERT_NE(row, nullptr);
    EXPECT_GT(row->alpha(), 0.5) << "shown on the empty page";
    EXPECT_EQ(row->text(), text("Profile.BottomCardViews.Address.AddNewAddress"));
    EXPECT_FALSE(row->backgroundColor().has_value() && row->backgroundColor()->alpha > 0) << "no strip of its own";
    EXPECT_DOUBLE_EQ(row->frame().size.width, page->scalledCollection->bounds().width());
    EXPECT_EQ(row->textAlignment(), ui::TextAlignment::center);
    const auto ground = page->scalledCollection->backgroundColor();
    ASSERT_TRUE(ground.has_value());
    const double lighter = std::max(luminance(row->textColor()), luminance(*ground));
    const double darker = std::min(luminance(row->textColor()), luminance(*ground));
    EXPECT_GE((lighter + 0.05) / (darker + 0.05), 4.5) << row->textColor().toHex() << " on " << ground->toHex();
}

// Picking an address with none saved, the hint under the add caption stands on the carousel's
// own ground and reads on it.
TEST_F(AddressPageTest, TheHintUnderTheAddRowReadsOnTheCarouselsGround) {
    const auto luminance = [](const ui::Color& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.red) + 0.7152 * channel(c.green) + 0.0722 * channel(c.blue);
    };
    open(true);
    ASSERT_EQ(page->numberOfItems(), 0);
    const auto& hint = page->scalledCollection->bottomSubLabel();
    const auto& row = page->scalledCollection->bottomLabel();
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(hint->text().empty());
    EXPECT_FALSE(hint->backgroundColor().has_value() && hint->backgroundColor()->alpha > 0) << "no strip of its own";
    EXPECT_GE(hint->frame().maxY(), row->frame().maxY()) << "under the row";
    const auto ground = page->scalledCollection->backgroundColor();
    ASSERT_TRUE(ground.has_value());
    const double lighter = std::max(luminance(hint->textColor()), luminance(*ground));
    const double darker = std::min(luminance(hint->textColor()), luminance(*ground));
    EXPECT_GE((lighter + 0.05) / (darker + 0.05), 4.5) << hint->textColor().toHex() << " on " << ground->toHex();
}

TEST_F(AddressPageTest, HintsAlternateOverCardsThatAreNotActive) {
    seed({{11, "Home"}, {12, "Work"}, {13, "Cabin"}, {14, "Far", std::nullopt, false}}, 11);
    open();
    const auto activation = text("Profile.BottomCardViews.Address.ActivationText");
    const auto prices = text("Profile.BottomCardViews.Address.PricesWillChange");
    const auto noDelivery = text("Profile.BottomCardViews.Address.NoDeliveryText");
    ASSERT_FALSE(activation.empty());
    ASSERT_NE(activation, prices);
    page->lastIndexText = 0;
    EXPECT_EQ(page->scaledScrollTopLabelText(0), std::nullopt) << "the active address";
    EXPECT_EQ(page->scaledScrollTopLabelText(3), noDelivery);
    EXPECT_EQ(page->scaledScrollTopLabelText(1), activation);
    EXPECT_EQ(page->scaledScrollTopLabelText(2), prices);
    EXPECT_EQ(page->scaledScrollTopLabelText(1), activation);
    page->lastIndexText = 1;  // the carousel settled there: the same text again
    EXPECT_EQ(page->scaledScrollTopLabelText(1), activation);
    EXPECT_EQ(page->scaledScrollTopLabelText(1), activation);
    EXPECT_EQ(page->scaledScrollTopLabelText(7), std::nullopt) << "past the list";
}

// The hint over a card that is not the active one reads the same in every language: the same
// moves over the same cards ask for the same texts, although right to left the list runs the
// other way and the page comes up by passing another card on its way to the active one.
TEST_F(AddressPageTest, TheHintOverACardIsTheSameInEveryLanguage) {
    seed({{11, "Home"}, {12, "Work"}, {13, "Cabin"}}, 11);
    for (const char* language : {"en", "he"}) {
        speak(language);
        open();
        const auto activation = text("Profile.BottomCardViews.Address.ActivationText");
        const auto prices = text("Profile.BottomCardViews.Address.PricesWillChange");
        const auto& hint = page->scalledCollection->topLabel();
        ASSERT_NE(hint, nullptr);
        std::string shown;
        for (const char* name : {"Cabin", "Work", "Cabin"}) {
            centre(name);
            const auto& caption = hint->text();
            shown += std::string(caption == activation ? "activation" : caption == prices ? "prices" : "other:" + caption) + " ";
        }
        EXPECT_EQ(shown, "activation prices activation ") << language;
        page.reset();
        settle();
    }
}

// A new shopper's first address is made active (nothing was active before it), and its store
// becomes the catalogue's.
TEST_F(AddressPageTest, AFirstAddressBecomesActive) {
    seed({{11, "Home"}}, std::nullopt);
    open();
    longPress("Home");
    ASSERT_TRUE(activationsDone());
    EXPECT_EQ(serverActive(), Json(11));
    EXPECT_EQ(localActive(), 11);
    EXPECT_EQ(host->log, (std::vector<std::string>{"start", "ended 11"}));
    EXPECT_EQ(sentActiveAddresses(), std::vector<Json>{Json(11)});
}

TEST_F(AddressPageTest, DeletingTheActiveAddressActivatesTheNextDeliverableOneOrNone) {
    seed({{10, "Shed"}, {11, "Home"}, {12, "Far", "1", false}, {13, "Work"}}, 11);
    open();
    // Another address goes through the two-step button: nothing else changes.
    centre("Work");
    centre("Shed");
    tapDelete();
    ASSERT_TRUE(runUntil([&] { return names().size() == 3; }, 10));
    settle();
    EXPECT_TRUE(sentActiveAddresses().empty());
    EXPECT_EQ(localActive(), 11);

    // The active address (its button hides; the page is asked directly): the next deliverable
    // address takes over, not the undeliverable one.
    centre("Home");
    std::vector<bool> removed;
    page->removeAddress(true, [&](bool done) { removed.push_back(done); });
    ASSERT_TRUE(runUntil([&] { return !removed.empty(); }, 10));
    ASSERT_TRUE(activationsDone());
    settle();
    EXPECT_EQ(removed, std::vector<bool>{true});
    EXPECT_EQ(names(), (std::vector<std::string>{"Far", "Work"}));
    EXPECT_EQ(serverActive(), Json(13));
    EXPECT_EQ(localActive(), 13);

    // The last deliverable address goes: nothing is active, and no id names a deleted address.
    centre("Work");
    page->removeAddress(true, [&](bool done) { removed.push_back(done); });
    ASSERT_TRUE(runUntil([&] { return removed.size() == 2 && names().size() == 1; }, 10));
    ASSERT_TRUE(activationsDone());
    EXPECT_EQ(serverActive(), Json());
    EXPECT_EQ(localActive(), std::nullopt);
    EXPECT_FALSE(UserAddress::getAddress(13));
    EXPECT_EQ(sentActiveAddresses(), std::vector<Json>{Json(13)});
}

// In the checkout the host hears of the chosen address only once it is the active one; a
// refused one is never reported, and the previous address is active again on both sides.
TEST_F(AddressPageTest, InSelectionModeOnlyAnActivatedAddressIsReported) {
    seed({{11, "Home"}, {12, "Work"}, {13, "Cabin", "2"}}, 11);
    open(true);
    backend->holdAnswers("/api/profile");
    page->didSelectView(indexOf("Work"));
    ASSERT_TRUE(runUntil([&] { return !sentActiveAddresses().empty(); }, 10));
    settle(1);
    EXPECT_EQ(host->log, std::vector<std::string>{"start"});
    backend->releaseAnswers();
    ASSERT_TRUE(activationsDone());
    EXPECT_EQ(host->log, (std::vector<std::string>{"start", "select 12", "ended 12"}));

    host->log.clear();
    page->didSelectView(indexOf("Cabin"));  // its store's catalogue cannot be loaded
    ASSERT_TRUE(activationsDone());
    settle(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"start", "failed 13"}));
    EXPECT_EQ(serverActive(), Json(12));
    EXPECT_EQ(localActive(), 12);
    EXPECT_EQ(sentActiveAddresses(), (std::vector<Json>{Json(12), Json(13), Json(12)}));

    // The active address is reported at once, without asking the server.
    host->log.clear();
    page->didSelectView(indexOf("Work"));
    EXPECT_EQ(host->log, std::vector<std::string>{"select 12"});
}

// Activations asked for while one runs wait for it: the rollback of each one goes back to what
// was really active before it, and the last wish wins.
TEST_F(AddressPageTest, ActivationsRunOneAtATimeAndEndInOneState) {
    seed({{11, "Home"}, {12, "Work"}, {13, "Cabin", "2"}, {14, "Studio"}}, 11);
    open();
    backend->holdAnswers("/api/profile");
    page->setActive(indexOf("Work"), true);
    page->setActive(indexOf("Cabin"), true);  // waits; replaced by the next wish
    page->setActive(indexOf("Studio"), true);
    page->setActive(indexOf("Work"), true);   // already on its way: not asked again
    ASSERT_TRUE(runUntil([&] { return !sentActiveAddresses().empty(); }, 10));
    settle(0.2);
    EXPECT_EQ(sentActiveAddresses(), std::vector<Json>{Json(12)});
    backend->releaseAnswers();
    ASSERT_TRUE(runUntil([&] { return !page->isActivating() && sentActiveAddresses().size() == 2; }, 10));
    ASSERT_TRUE(activationsDone());
    EXPECT_EQ(sentActiveAddresses(), (std::vector<Json>{Json(12), Json(14)}));
    EXPECT_EQ(serverActive(), Json(14));
    EXPECT_EQ(localActive(), 14);

    // A failing one queued behind a good one rolls back to the good one, not to the older.
    page->setActive(indexOf("Home"), true);
    page->setActive(indexOf("Cabin"), true);
    ASSERT_TRUE(runUntil([&] { return !page->isActivating() && sentActiveAddresses().size() == 5; }, 10));
    EXPECT_EQ(sentActiveAddresses(), (std::vector<Json>{Json(12), Json(14), Json(11), Json(13), Json(11)}));
    EXPECT_EQ(serverActive(), Json(11));
    EXPECT_EQ(localActive(), 11);
}

// An address whose record goes away while its activation runs still ends the host's loading.
TEST_F(AddressPageTest, AnActivationWhoseAddressWentAwayStillEndsTheHostsLoading) {
    seed({{11, "Home"}, {12, "Work"}}, 11);
    open();
    backend->holdAnswers("/api/profile");
    page->setActive(indexOf("Work"), true);
    ASSERT_TRUE(runUntil([&] { return !sentActiveAddresses().empty(); }, 10));
    // Deleted meanwhile, on another device: gone from the server's list and from this one.
    backend->state().updateUser(account, [](demo::DemoUser& user) {
        auto& list = demo::userdata::section(user, "addresses");
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->value("addressId", 0) == 12) {
                list.erase(it);
                break;
            }
        }
    });
    const auto work = UserAddress::getAddress(12);
    ASSERT_TRUE(work);
    localRealmWriterWithRealm([&](db::Database& database) { database.remove(*work); });
    ASSERT_FALSE(UserAddress::getAddress(12));
    backend->releaseAnswers();
    ASSERT_TRUE(activationsDone());
    settle(1);
    ASSERT_FALSE(UserAddress::getAddress(12));
    ASSERT_EQ(host->log.size(), 2u);
    EXPECT_EQ(host->log.front(), "start");
    EXPECT_TRUE(host->log.back().ends_with(" gone")) << host->log.back();
}

// Inside the checkout a page may have no host: then the checkout's own end of loading runs once
// the activation is over; while a host hears of the end, it never runs.
TEST_F(AddressPageTest, WithoutAHostTheEndOfAnActivationEndsTheCheckoutsLoading) {
    seed({{11, "Home"}, {12, "Work"}}, 11);
    open();
    int ended = 0;
    AddressViewController::setCheckoutLoadingEnd([&ended] { ++ended; });
    struct Uninstall {
        ~Uninstall() { AddressViewController::setCheckoutLoadingEnd(nullptr); }
    } uninstall;
    for (const auto& [hosted, name] : {std::pair{true, "Work"}, std::pair{false, "Home"}}) {
        SCOPED_TRACE(hosted ? "hosted" : "no host");
        ended = 0;
        if (!hosted) page->delegate.reset();
        page->setActive(indexOf(name), true);
        ASSERT_TRUE(activationsDone());
        settle(1);
        EXPECT_EQ(localActive(), name == std::string("Work") ? 12 : 11);
        EXPECT_EQ(ended, hosted ? 0 : 1);
    }
}

// On the address page the popup follows the keyboard, not its container: the popup moves its
// third ancestor (the navigation view the container stands in) until the edited field and the
// room its suggestions take clear the keyboard by 4 points.
class AddressPopupKeyboardTest : public AddressPageTest {
protected:
    void SetUp() override {
        AddressPageTest::SetUp();
        seed({{11, "Home"}}, 11);
        open();
        page->addNewPopup(std::nullopt);
        settle(1);
        form = page->addressPopupView.lock();
        ASSERT_TRUE(form);
        panel = form->keyboardPanel();
        ASSERT_TRUE(panel);
        // The example's panel: 800 points high, at rest at 0.
        panel->setFrame({0, 0, panel->frame().width(), 800});
    }
    /// `field`, 40 points high, with its top at `top` in window coordinates, edited.
    void edit(MaterialDesignTextField& field, ui::Float top) {
        auto rect = field.frame();
        rect.size.height = 40;
        rect.origin.y += top - field.superview()->convertPointTo(rect.origin, nullptr).y;
        field.setFrame(rect);
        form->activeTextField = std::static_pointer_cast<MaterialDesignTextField>(field.shared_from_this());
    }
    static Json rect(ui::Float y, ui::Float height) { return Json::array({0, y, 375, height}); }
    void keyboard(const char* name, ui::Float beginHeight, ui::Float endHeight) {
        foundation::NotificationCenter::defaultCenter().post(
            name, nullptr,
            Json{{ui::Keyboard::frameBeginKey, rect(800 - beginHeight, beginHeight)},
                 {ui::Keyboard::frameEndKey, rect(800 - endHeight, endHeight)},
                 {ui::Keyboard::durationKey, 0.25},
                 {ui::Keyboard::curveKey, 7}});
        settle(0.5);
    }

    std::shared_ptr<DefaultAddressPopup> form;
    ui::View* panel = nullptr;
};

TEST_F(AddressPopupKeyboardTest, TheContainerLeavesTheKeyboardToThePopupForGood) {
    EXPECT_EQ(panel, &page->navigationController()->view());
    EXPECT_FALSE(page->popup->hasObservers()) << "removed by the page and not brought back when shown";
    EXPECT_TRUE(form->followsKeyboard());
}

TEST_F(AddressPopupKeyboardTest, ThePanelRisesOnlyAsFarAsTheFieldAndItsSuggestionRoomNeed) {
    struct Case {
        const char* label;
        ui::Float top;
        bool city;
        ui::Float panelY;
    };
    const ui::Float cityRoom = 0.35f * form->frame().height();
    for (const auto& c : {Case{"at 400: needs 444 of 500", 400, false, 0}, Case{"at 480: needs 524", 480, false, -24},
                          Case{"the city at 300 with its table", 300, true, std::min<ui::Float>(0, 500 - (344 + cityRoom))}}) {
        SCOPED_TRACE(c.label);
        edit(c.city ? *form->city : *form->house, c.top);
        keyboard(ui::Keyboard::willShowNotification, 300, 300);
        EXPECT_NEAR(panel->frame().origin.y, c.panelY, 0.01);
        // Hiding the keyboard brings the panel back to rest.
        keyboard(ui::Keyboard::willHideNotification, 300, 300);
        EXPECT_EQ(panel->frame().origin.y, 0);
    }
}

TEST_F(AddressPopupKeyboardTest, AShrinkingKeyboardMovesNothing) {
    edit(*form->house, 480);
    keyboard(ui::Keyboard::willShowNotification, 300, 250);
    EXPECT_EQ(panel->frame().origin.y, 0);
    // Growing again it does: 500 - 524 with the 300-point keyboard.
    keyboard(ui::Keyboard::willShowNotification, 250, 300);
    EXPECT_NEAR(panel->frame().origin.y, -24, 0.01);
}

// The city and street checked against the backend's suggestions as the shopper leaves each
// field on the page's popup: a city the suggestions do not hold marks a street already typed as
// wrong too, and a city they hold has that street checked again against its own streets.
class AddressPopupChecksTest : public AddressPageTest {
protected:
    void SetUp() override {
        AddressPageTest::SetUp();
        if (const auto events = KovaEventManager::current()) events->setDelegate(checks);
        seed({{11, "Home"}}, 11);
        open();
        page->addNewPopup(std::nullopt);
        settle(1);
        form = page->addressPopupView.lock();
        ASSERT_TRUE(form && form->city && form->street);
        // The fields and their checks as the retailer's profile layer and the registration's
        // address step set the popup up (the default layer leaves it bare).
        form->setupFieldsAndPipelines();
    }
    /// Types `text` into the emptied field, leaves it, and waits for the checks it starts.
    void enter(MaterialDesignTextField& field, const std::string& text, std::size_t checksStarted) {
        const auto before = checks->typed("city_validation").size();
        field.setText("");
        ASSERT_TRUE(field.becomeFirstResponder());
        ASSERT_TRUE(keyboard().paste(text));
        ASSERT_TRUE(keyboard().dismiss());

        ASSERT_TRUE(runUntil([&] { return checks->typed("city_validation").size() >= before + checksStarted; }, 10))
            << "the checks of " << text;
        settle(0.5);
    }
    static bool markedWrong(const MaterialDesignTextField& field) { return !field.isTextValid && field.isShowingError(); }

    std::shared_ptr<analyticstest::RecordingDelegate> checks = std::make_shared<analyticstest::RecordingDelegate>();
    std::shared_ptr<DefaultAddressPopup> form;
};

TEST_F(AddressPopupChecksTest, AnUnknownCityMarksTheStreetTypedAndAKnownOneChecksItAgain) {
    enter(*form->city, "Haifa", 1);
    enter(*form->street, "Herzl", 1);
    ASSERT_FALSE(markedWrong(*form->city));
    ASSERT_FALSE(markedWrong(*form->street));
    struct Case {
        const char* city;
        std::size_t checks;  // the city's, and the street's again after a known city
        bool cityWrong;
        bool streetWrong;
    };
    for (const auto& c : {Case{"Atlantis", 1, true, true}, Case{"Hadera", 2, false, false}, Case{"Holon", 2, false, true},
                          Case{"Haifa", 2, false, false}}) {
        SCOPED_TRACE(c.city);
        enter(*form->city, c.city, c.checks);
        EXPECT_EQ(markedWrong(*form->city), c.cityWrong);
        EXPECT_EQ(markedWrong(*form->street), c.streetWrong) << "the street Herzl";
        EXPECT_EQ(form->street->text(), "Herzl") << "kept as typed";
        EXPECT_TRUE(form->checkState()) << "not confirmed by the server since";
    }
    // Without a street typed the unknown city marks only itself.
    form->street->setText("");
    form->street->isTextValid = true;
    form->street->hideError();
    enter(*form->city, "Atlantis", 1);
    EXPECT_TRUE(markedWrong(*form->city));
    EXPECT_FALSE(markedWrong(*form->street));
}

}  // namespace
}  // namespace kartova
