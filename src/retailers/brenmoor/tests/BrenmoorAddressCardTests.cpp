// The Brenmoor address card: its states and marks, its text and map, and the profile's address
// page showing it through the variant's profile layer, with the active address changed there.
#include "retailers/brenmoor/profile/BrenmoorAddressCardFrameCell.hpp"

#include "demobackend/TestBackend.hpp"
#include "demobackend/UserData.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/elements/base/CheckMarkView.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/profile/AddressViewController.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "security/Keychain.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/text/Label.hpp"
#include "support/SharedDatabase.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace kartova {
namespace {

using Card = BrenmoorAddressCardFrameCell;

const std::string kData(Constants::K_DATA);
const std::string kImage(Constants::K_IMAGE);
const std::string kImageURL(Constants::K_IMAGE_URL);

struct Seed {
    std::int64_t id;
    const char* name;
    std::optional<bool> delivers = true;
    std::optional<const char*> location = std::nullopt;
};

class BrenmoorAddressCardTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        ExtractedLogic::setPlatformID(PlatformId::brenmoor);
        Manager::platformRealmConfigurator(makeTempDir("catalogue") / "catalog.kdb");
        catalogue_ = kartova::test::openDatabase();
        ASSERT_NE(catalogue_, nullptr);
        catalogue_->write([&] {
            catalogue_->create("Store", {{"storeId", "1"}, {"storeIsSelected", true}}, db::UpdatePolicy::modified);
        });
        layer = std::make_shared<BrenmoorCustomizationLayer>();
        CustomizationLayer::set(layer);
        Constants::setURL_API(backend->apiURL());
        account = *backend->state().createUser("noa@example.com", "pw-1");
        Manager::getKeychain().set(backend->state().issueToken(account), "userToken");
        localRealmWriterWithRealm([&](db::Database& database) {
            database.create("KartovaUser", {{"userID", account}, {"anonymous", false}}, db::UpdatePolicy::all);
        });
    }
    void TearDown() override {
        page.reset();
        catalogue_.reset();
        BrenmoorScreenTest::TearDown();
    }

    /// The addresses on the server and on this device; `active` is the shopper's active address.
    void seed(const std::vector<Seed>& seeds, std::optional<std::int64_t> active) {
        backend->state().updateUser(account, [&](demo::DemoUser& user) {
            auto& list = demo::userdata::section(user, "addresses");
            for (const auto& s : seeds) {
                list.push_back(Json{{"addressId", s.id}, {"city", "Haifa"}, {"street", "Herzl"},
                                    {"house", std::to_string(s.id)}, {"storeId", "1"}});
            }
            if (active) demo::userdata::activeOf(user)["address"] = *active;
        });
        localRealmWriterWithRealm([&](db::Database& database) {
            auto user = *Manager::DBGetCurrentUser(false, &database);
            int order = 0;
            for (const auto& s : seeds) {
                Json fields{{"addressId", s.id}, {"name", s.name}, {"city", "Haifa"}, {"street", "Herzl"},
                            {"house", std::to_string(s.id)}, {"storeId", "1"},
                            {"createdAt", "2026-12-1" + std::to_string(order++) + "T10:00:00.000Z"}};
                if (s.delivers) fields["isDeliveryAvailable"] = *s.delivers;
                if (s.location) fields["location"] = *s.location;
                user.addresses().append(UserAddress(database.create("UserAddress", fields, db::UpdatePolicy::all)));
            }
            if (!user.active()) user.setLink("active", database.create("ActiveUserSection", Json::object()));
            user.active()->set("address", db::Value(active));
        });
    }

    static UserAddress stored(std::int64_t id) { return *UserAddress::getAddress(id); }

    /// A card on its own, as the page makes one.
    std::shared_ptr<Card> card(const CardCellParams& params, bool forceUpdate = false) {
        auto made = ui::View::make<Card>(ui::Rect{0, 0, 300, 216});
        made->setupCell(params, forceUpdate);
        return made;
    }

    void open() {
        page = std::make_shared<AddressViewController>();
        show(page, Container::navigation);
        settle();
    }
    std::shared_ptr<Card> cardOf(const std::string& name) {
        const auto& list = *page->addressesList;
        for (std::size_t i = 0; i < list.count(); ++i) {
            if (list[i].name().value_or("") != name) continue;
            page->scalledCollection->collectionView->scrollToIndex(static_cast<int>(i), false, false, false);
            settle(0.5);
            return std::dynamic_pointer_cast<Card>(page->scalledCollection->collectionView->cell(static_cast<int>(i)));
        }
        return nullptr;
    }
    static std::string stripColour(const Card& card) { return ThemeBindings::t_backgroundColor(*card.nameContainer).value_or(""); }

    demo::TestBackend backend;
    std::shared_ptr<BrenmoorCustomizationLayer> layer;
    std::shared_ptr<AddressViewController> page;
    std::int64_t account = 0;

private:
    std::shared_ptr<db::Database> catalogue_;
};

bool samePicture(const std::shared_ptr<const ui::Image>& a, const std::shared_ptr<const ui::Image>& b) {
    return a && b && (a == b || a->pngData() == b->pngData());
}

constexpr const char* kActiveStrip = "Profile.BottomCardViews.AddressCard.ActiveAddressCardBackgroundColor";
constexpr const char* kInactiveStrip = "Profile.BottomCardViews.AddressCard.AddressCardBackgroundColor";

TEST_F(BrenmoorAddressCardTest, TheStateFollowsDeliveryAndTheActiveAddress) {
    seed({{11, "Home", true}, {12, "Work", true}, {13, "Far", false}, {14, "New", std::nullopt}}, 11);
    const struct {
        std::int64_t id;
        AddressCardState state;
        CheckMarkState mark;
        const char* strip;
    } cases[] = {
        {11, AddressCardState::active, CheckMarkState::success, kActiveStrip},
        {12, AddressCardState::inactive, CheckMarkState::empty, kInactiveStrip},
        {13, AddressCardState::noDelivery, CheckMarkState::warning, kActiveStrip},
        {14, AddressCardState::noDelivery, CheckMarkState::warning, kActiveStrip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto made = card({{kData, stored(c.id)}});
        EXPECT_EQ(made->state(), c.state);
        EXPECT_EQ(made->checkMarkView->state(), c.mark);
        settle(0.5);
        EXPECT_EQ(stripColour(*made), c.strip);
        EXPECT_EQ(made->addressLabel->text(), layer->data()->getCustomNameFromAddress(stored(c.id)));
        EXPECT_FALSE(made->checkMarkWithAnimation) << "a new address is shown without animation";
    }

    // No address (or something else under "data"): the card stays as it was.
    auto empty = card({{kData, std::string("Home")}});
    EXPECT_FALSE(empty->address);
    EXPECT_EQ(empty->state(), AddressCardState::inactive);
}

class CountingCardOwner : public AddressCardDelegate {
public:
    void addressCardDidChangeState() override { ++changes; }
    int changes = 0;
};

// A change of the active address moves the marks with animation and tells the owner once per
// changed card; an unchanged state tells nothing.
TEST_F(BrenmoorAddressCardTest, AnotherActiveAddressAnimatesTheMarksAndTellsTheOwner) {
    seed({{11, "Home", true}, {12, "Work", true}}, 11);
    CountingCardOwner owner;
    auto home = card({{kData, stored(11)}});
    auto work = card({{kData, stored(12)}});
    home->delegate = &owner;
    work->delegate = &owner;
    localRealmWriterWithRealm([](db::Database& database) {
        Manager::DBGetCurrentUser(false, &database)->active()->set("address", db::Value(std::int64_t{12}));
    });
    for (const auto& made : {home, work}) made->updateStateAccordingAddressData(true);
    EXPECT_EQ(owner.changes, 2);
    EXPECT_TRUE(home->checkMarkWithAnimation);
    EXPECT_EQ(home->state(), AddressCardState::inactive);
    EXPECT_EQ(home->checkMarkView->state(), CheckMarkState::empty);
    EXPECT_EQ(work->state(), AddressCardState::active);
    EXPECT_EQ(work->checkMarkView->state(), CheckMarkState::success);
    settle(0.5);
    EXPECT_EQ(stripColour(*home), kInactiveStrip);
    EXPECT_EQ(stripColour(*work), kActiveStrip);
    work->updateStateAccordingAddressData(true);
    EXPECT_EQ(owner.changes, 2);
    settle(1);  // the marks' animations end
}

TEST_F(BrenmoorAddressCardTest, ThePictureIsTheGivenOneElseTheAddressesMapElseThePlaceholder) {
    seed({{11, "Home", true, "POINT(32.7940 34.9896)"}, {12, "Work", true, "POINT(32.8  35.0)"}, {13, "Yard", true}}, 11);
    const auto placeholder = ResourceManager::shared().UIImageBy("Profile.BottomCardViews.MapPlaceholderImage", false);
    ASSERT_NE(placeholder, nullptr);
    auto given = std::make_shared<ui::Image>(10, 10, std::vector<std::uint8_t>(400, 255), 1.0);

    // A given picture wins over a picture address, which wins over the map.
    auto withImage = card({{kData, stored(11)}, {kImage, std::shared_ptr<const ui::Image>(given)},
                           {kImageURL, std::string("http://127.0.0.1:1/map.png")}});
    EXPECT_EQ(withImage->snapShotImageView->image(), given);
    auto withURL = card({{kData, stored(13)}, {kImageURL, std::string("not a link")}});
    EXPECT_TRUE(samePicture(withURL->snapShotImageView->image(), placeholder)) << "an address that is no link keeps the placeholder";

    // No location: the placeholder stays.
    auto yard = card({{kData, stored(13)}});
    settle();
    EXPECT_TRUE(samePicture(yard->snapShotImageView->image(), placeholder));

    // The location's map, drawn once for the place: a second card shows it at once.
    auto home = card({{kData, stored(11)}});
    EXPECT_TRUE(samePicture(home->snapShotImageView->image(), placeholder));
    ASSERT_TRUE(runUntil([&] {
        drain();
        return !samePicture(home->snapShotImageView->image(), placeholder);
    }));
    const auto map = home->snapShotImageView->image();
    auto again = card({{kData, stored(11)}});
    EXPECT_EQ(again->snapShotImageView->image(), map);

    // The same address again keeps its picture and text and only recomputes the state.
    again->setupCell({{kData, stored(11)}}, false);
    EXPECT_EQ(again->snapShotImageView->image(), map);
    EXPECT_TRUE(again->checkMarkWithAnimation);

    // Two blanks between the numbers: the first and the last part are the place.
    auto work = card({{kData, stored(12)}});
    ASSERT_TRUE(runUntil([&] {
        drain();
        return !samePicture(work->snapShotImageView->image(), placeholder);
    }));
    EXPECT_NE(work->snapShotImageView->image(), map);
}

TEST(BrenmoorAddressCardLocation, TheFirstAndLastPartsOfTheLocationText) {
    using Texts = std::optional<std::pair<std::string, std::string>>;
    EXPECT_EQ(Card::locationTexts("POINT(32.794 34.9896)"), (Texts{{"32.794", "34.9896"}}));
    EXPECT_EQ(Card::locationTexts("POINT(32.794   34.9896)"), (Texts{{"32.794", "34.9896"}}));
    EXPECT_EQ(Card::locationTexts("POINT(32.794 7 34.9896)"), (Texts{{"32.794", "34.9896"}}));
    EXPECT_EQ(Card::locationTexts("POINT(32.794)"), (Texts{{"32.794", "32.794"}}));
    EXPECT_EQ(Card::locationTexts("POINT()"), std::nullopt);
    EXPECT_EQ(Card::locationTexts(std::nullopt), std::nullopt);
}

// A card without a place keeps the map placeholder, which must fill the map's area to its edges:
// a picture with clear margins left the card's own corners showing round a smaller drawing.
TEST_F(BrenmoorAddressCardTest, TheMapPlaceholderFillsTheMapsAreaToItsEdges) {
    seed({{13, "Yard", true}}, 13);
    auto yard = card({{kData, stored(13)}});
    settle();
    const auto shown = yard->snapShotImageView->image();
    ASSERT_NE(shown, nullptr);
    const int w = shown->pixelWidth();
    const int h = shown->pixelHeight();
    ASSERT_GT(w, 10);
    ASSERT_GT(h, 10);
    int seeThrough = 0;
    for (int x = 0; x < w; ++x) {
        if (shown->pixel(x, 0).alpha < 1) ++seeThrough;
        if (shown->pixel(x, h - 1).alpha < 1) ++seeThrough;
    }
    for (int y = 0; y < h; ++y) {
        if (shown->pixel(0, y).alpha < 1) ++seeThrough;
        if (shown->pixel(w - 1, y).alpha < 1) ++seeThrough;
    }
    EXPECT_EQ(seeThrough, 0) << "edge pixels the card shows through";
}

// The carousel mirrors its cards' order in Hebrew; the mark keeps to the side it turns to, left of
// the card's middle there and right of it in English.
TEST_F(BrenmoorAddressCardTest, TheMarkStandsOnTheSideTheReadingStartsFrom) {
    seed({{13, "Yard", true}}, 13);
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        auto yard = card({{kData, stored(13)}});
        settle();
        const ui::Rect mark = yard->checkMarkView->frame();
        const double middle = yard->checkMarkView->superview()->bounds().width() / 2;
        if (std::string(language) == "he") {
            EXPECT_LT(mark.maxX(), middle) << mark;
        } else {
            EXPECT_GT(mark.minX(), middle) << mark;
        }
    }
}

TEST_F(BrenmoorAddressCardTest, TheAddressPageShowsTheVariantsCardsAndMovesTheMarkToTheNewActiveAddress) {
    seed({{11, "Home", true, "POINT(32.7940 34.9896)"}, {12, "Work", true}, {13, "Far", false}}, 11);
    open();
    ASSERT_TRUE(page->addressesList);
    auto home = cardOf("Home");
    ASSERT_NE(home, nullptr) << "the page's cards are the variant's";
    EXPECT_EQ(home->state(), AddressCardState::active);
    EXPECT_EQ(home->addressLabel->text(), layer->data()->getCustomNameFromAddress(stored(11)));
    EXPECT_EQ(cardOf("Far")->state(), AddressCardState::noDelivery);
    auto work = cardOf("Work");
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->state(), AddressCardState::inactive);
    EXPECT_EQ(stripColour(*work), kInactiveStrip);

    // A long press makes Work the active address: its mark comes in, Home's goes out.
    touch().longPress(*work);
    ASSERT_TRUE(runUntil([&] { return !page->isActivating(); }, 10));
    settle(1);
    EXPECT_EQ(Manager::DBGetCurrentUser(false)->active()->address(), 12);
    work = cardOf("Work");
    EXPECT_EQ(work->state(), AddressCardState::active);
    EXPECT_EQ(work->checkMarkView->state(), CheckMarkState::success);
    EXPECT_EQ(stripColour(*work), kActiveStrip);
    home = cardOf("Home");
    EXPECT_EQ(home->state(), AddressCardState::inactive);
    EXPECT_EQ(home->checkMarkView->state(), CheckMarkState::empty);
    EXPECT_EQ(stripColour(*home), kInactiveStrip);
}

// The caption over the carousel is the centred card's from the moment the page appears: a
// first card no store delivers to says so before any scroll, an active one has none.
TEST_F(BrenmoorAddressCardTest, TheCentredCardsCaptionShowsAsThePageAppears) {
    const std::string noDelivery = ResourceManager::shared().LocalizedStringBy("Profile.BottomCardViews.Address.NoDeliveryText");
    ASSERT_FALSE(noDelivery.empty());
    struct Case {
        const char* name;
        std::vector<Seed> seeds;
        std::optional<std::int64_t> active;
        std::string caption;
    };
    const Case cases[] = {
        {"active, not delivered to", {{21, "Cabin", false}, {22, "Home", true}}, 21, noDelivery},
        {"not delivered to, none active", {{31, "Cabin", false}, {32, "Home", true}}, std::nullopt, noDelivery},
        {"active and delivered to", {{41, "Home", true}, {42, "Cabin", false}}, 41, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        localRealmWriterWithRealm([](db::Database& database) { database.deleteAll("UserAddress"); });
        seed(c.seeds, c.active);
        open();
        ASSERT_TRUE(page->scalledCollection && page->scalledCollection->topLabel());
        ASSERT_EQ(page->scalledCollection->collectionView->centerIndex, 0);
        const auto& caption = *page->scalledCollection->topLabel();
        EXPECT_EQ(caption.text(), c.caption);
        EXPECT_EQ(caption.alpha() > 0.99, !c.caption.empty()) << caption.alpha();
        page.reset();
    }
}

}  // namespace
}  // namespace kartova
