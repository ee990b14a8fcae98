// The address cards of the profile's carousels: the map read from the stored "POINT(lat lon)"
// location, the name, the check mark, the error overlay, and the small address card view.
#include "kartova/common/Constants.hpp"
#include "kartova/elements/base/CheckMarkView.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/profile/tests/MapCardTest.hpp"
#include "kartova/profile/AddressCardFrameCell.hpp"
#include "kartova/profile/AddressCardView.hpp"
#include "kartova/profile/AddressViewController.hpp"
#include "kartova/profile/ProfileCardScreens.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using Texts = std::optional<std::pair<std::string, std::string>>;

TEST(AddressCardLocation, PointTextsGiveLatitudeThenLongitude) {
    const struct {
        std::optional<std::string> location;
        Texts texts;
    } cases[] = {
        {"POINT(32.08 34.78)", Texts{{"32.08", "34.78"}}},
        {"POINT(31.7846 35.2141 12)", Texts{{"31.7846", "35.2141"}}},  // further parts ignored
        {"32.08 34.78", Texts{{"32.08", "34.78"}}},                    // the wrapper is optional
        {"POINT( 32.08 34.78)", Texts{{"", "32.08"}}},                 // an empty first part
        {"POINT(32.08  34.78)", Texts{{"32.08", ""}}},                 // each blank splits
        {"POINT(abc def)", Texts{{"abc", "def"}}},                     // numbers are read later
        {"POINT(32.08)", std::nullopt},
        {"POINT()", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddressCardFrameCell::locationTexts(c.location), c.texts) << c.location.value_or("(none)");
    }
}

class AddressCardsTest : public test::MapCardTest {
protected:
    static UserAddress address(std::int64_t id, std::optional<std::string> name, std::optional<std::string> location,
                               const std::string& city = "Tel Aviv") {
        std::optional<UserAddress> made;
        localRealmWriterWithRealm([&](db::Database& database) {
            Json values{{"addressId", id}, {"city", city}, {"street", "Dizengoff"}, {"house", "50"}};
            if (name) values["name"] = *name;
            if (location) values["location"] = *location;
            made = UserAddress(database.create("UserAddress", values, db::UpdatePolicy::all));
        });
        return *made;
    }
    static std::shared_ptr<AddressCardFrameCell> card() {
        return ui::View::make<AddressCardFrameCell>(ui::Rect{0, 0, 260, 240});
    }
    static CardCellParams params(const UserAddress& data, std::optional<bool> selectedMode = false) {
        CardCellParams p{{std::string(Constants::K_DATA), data}};
        if (selectedMode) p[std::string(Constants::K_IS_SELECTED_MODE)] = *selectedMode;
        return p;
    }
};

TEST_F(AddressCardsTest, AStoredPointBecomesAMapWithItsPinOnlyWhenBothTextsAreNumbers) {
    ASSERT_TRUE(placeholder());
    // Every bad location is given first: any map it wrongly started would arrive before the good
    // one's, which is waited for.
    const char* bad[] = {"POINT(32.08)", "POINT( 32.08 34.78)", "POINT(abc def)", "POINT(32.08 34.78x)", ""};
    std::vector<std::shared_ptr<AddressCardFrameCell>> badCards;
    std::int64_t id = 1;
    for (const char* location : bad) {
        badCards.push_back(card());
        badCards.back()->setupCell(params(address(id++, "Home", std::string(location))), false);
    }
    badCards.push_back(card());
    badCards.back()->setupCell(params(address(id++, "Home", std::nullopt)), false);

    auto good = card();
    good->setupCell(params(address(id++, "Home", "POINT(32.0776 34.7737)")), false);
    EXPECT_TRUE(isPlaceholder(good->snapShotImageView->image()));
    ASSERT_TRUE(waitForMap(*good->snapShotImageView));
    EXPECT_EQ(good->snapShotImageView->image()->size(), (ui::Size{256, 256}));
    drain();
    for (std::size_t i = 0; i < badCards.size(); ++i) {
        EXPECT_TRUE(isPlaceholder(badCards[i]->snapShotImageView->image())) << (i < std::size(bad) ? bad[i] : "(none)");
    }

    // Another card of the same place takes the drawn map at once.
    auto again = card();
    again->setupCell(params(address(id++, "Work", "POINT(32.0776 34.7737)")), false);
    EXPECT_EQ(again->snapShotImageView->image(), good->snapShotImageView->image());
}

TEST_F(AddressCardsTest, PlacesWhoseTextsJoinAlikeGetTheirOwnMaps) {
    // 32.083 + 4.78 and 32.08 + 34.78 read the same when the two texts are run together.
    auto first = card();
    first->setupCell(params(address(1, "Home", "POINT(32.08 34.78)")), false);
    ASSERT_TRUE(waitForMap(*first->snapShotImageView));
    auto second = card();
    second->setupCell(params(address(2, "Away", "POINT(32.083 4.78)")), false);
    EXPECT_TRUE(isPlaceholder(second->snapShotImageView->image()));
    ASSERT_TRUE(waitForMap(*second->snapShotImageView));
    EXPECT_NE(second->snapShotImageView->image(), first->snapShotImageView->image());
}

TEST_F(AddressCardsTest, TheNameFallsBackToTheCityAndTheMarkFollowsThePickingMode) {
    const struct {
        std::optional<std::string> name;
        std::optional<bool> selectedMode;
        const char* shown;
        CheckMarkState mark;
    } cases[] = {
        {"Home", false, "Home", CheckMarkState::success},
        {"", true, "Jerusalem", CheckMarkState::empty},
        {std::nullopt, false, "", CheckMarkState::success},
        {"Work", std::nullopt, "Work", CheckMarkState::empty},  // no key: picking mode
    };
    std::int64_t id = 1;
    for (const auto& c : cases) {
        auto cell = card();
        cell->setupCell(params(address(id++, c.name, std::nullopt, "Jerusalem"), c.selectedMode), false);
        EXPECT_EQ(cell->nameLabel->text(), c.shown);
        EXPECT_EQ(cell->isSelectedMode, c.selectedMode.value_or(true));
        EXPECT_EQ(cell->checkMarkView->state(), c.mark) << c.shown;
    }
}

TEST_F(AddressCardsTest, TheSameAddressOnlyMovesTheMarkUnlessAnUpdateIsForced) {
    auto cell = card();
    auto home = address(1, "Home", std::nullopt);
    const auto given = ui::Image::filled({20, 10}, {0, 0, 1, 1});
    auto withImage = params(home);
    withImage[std::string(Constants::K_IMAGE)] = std::shared_ptr<const ui::Image>(given);
    cell->setupCell(withImage, false);
    EXPECT_EQ(cell->snapShotImageView->image(), given);

    localRealmWriter([&] { home.set("name", std::string("New home")); });
    cell->setupCell(params(home, true), false);
    EXPECT_EQ(cell->nameLabel->text(), "Home");  // kept
    EXPECT_EQ(cell->snapShotImageView->image(), given);
    EXPECT_EQ(cell->checkMarkView->state(), CheckMarkState::empty);

    cell->setupCell(params(home, true), true);
    EXPECT_EQ(cell->nameLabel->text(), "New home");
    EXPECT_TRUE(isPlaceholder(cell->snapShotImageView->image()));  // no picture, no location

    // Without an address the card keeps what it shows.
    cell->setupCell({{std::string(Constants::K_DATA), std::string("not an address")}}, false);
    EXPECT_EQ(cell->nameLabel->text(), "New home");
}

TEST_F(AddressCardsTest, AGivenPictureWinsOverAnAddressWhichWinsOverTheMap) {
    const auto given = ui::Image::filled({20, 10}, {0, 0, 1, 1});
    auto both = params(address(1, "Home", "POINT(32.0776 34.7737)"));
    both[std::string(Constants::K_IMAGE)] = std::shared_ptr<const ui::Image>(given);
    both[std::string(Constants::K_IMAGE_URL)] = std::string("https://example.invalid/a.png");
    auto cell = card();
    cell->setupCell(both, false);
    EXPECT_EQ(cell->snapShotImageView->image(), given);

    // Text that is no address leaves the placeholder, and no map is drawn instead.
    auto notAnAddress = params(address(2, "Work", "POINT(31.7846 35.2141)"));
    notAnAddress[std::string(Constants::K_IMAGE_URL)] = std::string("not a link");
    auto other = card();
    other->setupCell(notAnAddress, false);
    auto control = card();
    control->setupCell(params(address(3, "Parents", "POINT(32.0637 34.7722)")), false);
    ASSERT_TRUE(waitForMap(*control->snapShotImageView));
    drain();
    EXPECT_TRUE(isPlaceholder(other->snapShotImageView->image()));
}

TEST_F(AddressCardsTest, PaddingAndFramesFollowTheDevice) {
    expectFramesFollowTheDevice([] { return card(); }, [](const AddressCardFrameCell& cell) {
        EXPECT_EQ(cell.roundedView->frame(), (ui::Rect{0, 0, 260, 240}));
    });
}

TEST_F(AddressCardsTest, TheErrorShowsFiveSecondsThenFadesAndAnEarlierRemovalCancelsIt) {
    auto cell = card();
    cell->setupCell(params(address(1, "Home", std::nullopt)), false);
    cell->showErrorView();
    ASSERT_TRUE(cell->errorView);
    EXPECT_FALSE(cell->errorView->isHidden());
    const auto first = cell->errorView;
    // The overlay lies over the card's content while it shows.
    EXPECT_EQ(cell->containerView->subviews().back(), cell->roundedView);
    auto* label = dynamic_cast<ui::Label*>(first->subviews().front().get());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), ResourceManager::shared().LocalizedStringBy("Profile.Address.AddressErrorText"));
    EXPECT_FALSE(label->text().empty());

    advance(4.9);
    EXPECT_EQ(cell->errorView, first);
    advance(0.2);
    advance(AddressCardFrameCell::kErrorFadeSeconds + 0.1);
    EXPECT_FALSE(cell->errorView);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(cell->containerView->subviews().front(), cell->roundedView);

    // Shown again: a new overlay; removed by hand after 3 s, the pending removal is gone too.
    cell->showErrorView();
    const auto second = cell->errorView;
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    advance(3);
    cell->removeErrorView();
    advance(AddressCardFrameCell::kErrorFadeSeconds + 0.1);
    EXPECT_FALSE(cell->errorView);
    cell->showErrorView();
    const auto third = cell->errorView;
    advance(2.5);  // 5.5 s after the second show: only the third's own 5 s count
    EXPECT_EQ(cell->errorView, third);
    EXPECT_FALSE(third->isHidden());
}

TEST_F(AddressCardsTest, TheCarouselPageShowsTheSampleAddressesWithTheActiveOneChecked) {
    registerProfileCardScreens(ui::ScreenRegistry::shared());
    auto screen = showRegistered("Profile/AddressCardFrameCell");
    ASSERT_TRUE(screen);
    settle();
    std::vector<AddressCardFrameCell*> cards;
    for (const auto& view : ui::finders::allOfType<AddressCardFrameCell>(screen->view())) cards.push_back(view);
    ASSERT_EQ(cards.size(), 3u);
    int checked = 0;
    for (auto* cell : cards) {
        ASSERT_TRUE(cell->address);
        if (cell->checkMarkView->state() == CheckMarkState::success) {
            ++checked;
            EXPECT_EQ(cell->nameLabel->text(), "Home");
        }
        if (cell->address->name() == std::string()) {
            EXPECT_EQ(cell->nameLabel->text(), "Tel Aviv");
        }
        EXPECT_TRUE(waitForMap(*cell->snapShotImageView)) << cell->nameLabel->text();
    }
    EXPECT_EQ(checked, 1);
}

// The badge overhangs its card's corner by a quarter of its side; at the height the profile
// gives its pages that overhang stays inside the window, in both reading directions.
TEST_F(AddressCardsTest, TheActiveCardsBadgeStaysInsideTheWindowInBothLanguages) {
    AddressViewController::registerScreens(ui::ScreenRegistry::shared());
    for (const std::string language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        auto screen = showRegistered("Profile/AddressViewController");
        ASSERT_TRUE(screen);
        settle();
        const ui::Rect bounds = window().bounds();
        int checked = 0;
        for (auto* cell : ui::finders::allOfType<AddressCardFrameCell>(screen->view())) {
            if (!cell->checkMarkView || cell->checkMarkView->state() != CheckMarkState::success) continue;
            // Only the card in sight; the carousel's neighbours wait beside the window.
            const ui::Rect card = cell->convertRectTo(cell->bounds(), nullptr);
            if (card.midX() < bounds.minX() || card.midX() > bounds.maxX()) continue;
            ++checked;
            const ui::Float h = cell->containerViewFrame.height();
            EXPECT_NEAR(cell->checkMarkView->frame().height(), h / 3, 0.01);
            const ui::Rect badge = cell->checkMarkView->convertRectTo(cell->checkMarkView->bounds(), nullptr);
            EXPECT_GE(badge.minX(), bounds.minX());
            EXPECT_LE(badge.maxX(), bounds.maxX()) << "badge " << badge.minX() << ".." << badge.maxX();
            EXPECT_GE(badge.minY(), bounds.minY());
            EXPECT_LE(badge.maxY(), bounds.maxY());
        }
        EXPECT_EQ(checked, 1);
    }
}

TEST_F(AddressCardsTest, TheNibCardStylesItsTwoViewsAndLooksLikeACardInTheCarousel) {
    AddressCardCell::registerNib(ui::ScreenRegistry::shared());
    auto cell = ui::ScreenRegistry::shared().loadNib<AddressCardCell>(AddressCardCell::nibName);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->mapSnapshotImageVIew && cell->addressNameLabel);
    EXPECT_EQ(cell->mapSnapshotImageVIew->superview(), cell->containerView.get());
    EXPECT_EQ(cell->backgroundColor(), ResourceManager::shared().UIColorBy(
                                           keys::theme::BottomCardViews::AddressCard::addressCardBackgroundColor));
    EXPECT_EQ(cell->mapSnapshotImageVIew->contentMode(), ui::ContentMode::scaleAspectFill);
    EXPECT_TRUE(cell->mapSnapshotImageVIew->layer().mask());
    EXPECT_EQ(cell->addressNameLabel->textAlignment(), ui::TextAlignment::center);
    EXPECT_EQ(cell->addressNameLabel->textColor(), ResourceManager::shared().UIColorBy(
                                                       keys::theme::BottomCardViews::AddressCard::addressCardNameLabelTextColor));
    ReusebleCellAttribute attribute(0);
    attribute.frame = {0, 0, 260, 240};
    attribute.originalFrame = {0, 0, 260, 240};
    attribute.scale = 1;
    cell->applyAttribute(attribute);
    EXPECT_EQ(cell->layer().cornerRadius(), cell->cornerRadius);
    EXPECT_EQ(cell->layer().shadowRadius(), 2);
    EXPECT_EQ(cell->layer().shadowOffset(), (ui::Size{0.5, 1}));
    EXPECT_FLOAT_EQ(cell->layer().shadowOpacity(), 0.35f);
}

// --- The small address card view ----------------------------------------------------------

class AddressCardViewTest : public AddressCardsTest {
protected:
    void SetUp() override {
        AddressCardsTest::SetUp();
        AddressCardView::registerNib(ui::ScreenRegistry::shared());
    }
};

TEST_F(AddressCardViewTest, TheMapAndTitleAreSizedPerDeviceClass) {
    const struct {
        ui::DeviceProfile device;
        ui::Float map;
        ui::Float card;
    } cases[] = {
        {ui::DeviceProfile::compact(), 135, 180},   // iphone5
        {ui::DeviceProfile::standard(), 162, 216},  // iphone6
        {ui::DeviceProfile::tall(), 162, 216},      // iphoneX
        {ui::DeviceProfile::medium(), 162, 216},    // 390 by 844 with a notch: the notched class
    };
    for (const auto& c : cases) {
        useDevice(c.device);
        auto card = AddressCardView::initAddressCardView({0, 0, 300, c.card}, address(1, "Home", std::nullopt), nullptr,
                                                         std::nullopt);
        ASSERT_TRUE(card);
        card->layoutIfNeeded();
        EXPECT_EQ(card->mapSnapshotImage->frame(), (ui::Rect{0, 0, 300, c.map})) << c.device.name;
        EXPECT_EQ(card->addressTitleLabel->frame(), (ui::Rect{0, c.map, 300, c.card - c.map})) << c.device.name;
        EXPECT_EQ(card->mapImageHeight(), c.map);
    }
}

TEST_F(AddressCardViewTest, TheCardKeepsTheLastShadowAndRoundsOnlyTheMapsTopCorners) {
    auto card = AddressCardView::initAddressCardView({0, 0, 300, 216}, address(1, "Home", std::nullopt), nullptr, std::nullopt);
    ASSERT_TRUE(card);
    card->layoutIfNeeded();
    const auto& layer = card->layer();
    EXPECT_EQ(layer.cornerRadius(), 5);
    EXPECT_EQ(layer.shadowRadius(), 2);
    EXPECT_EQ(layer.shadowOffset(), (ui::Size{0, 1.5}));
    EXPECT_DOUBLE_EQ(layer.shadowOpacity(), 0.5);
    EXPECT_FALSE(layer.masksToBounds());
    EXPECT_EQ(card->addressTitleLabel->text(), "Home");
    EXPECT_EQ(card->addressTitleLabel->textAlignment(), ui::TextAlignment::center);

    // Drawn: a top corner of the map is cut away, a bottom one is not.
    card->mapSnapshotImage->setImage(ui::Image::filled({300, 162}, {1, 0, 0, 1}));
    auto screen = std::make_shared<ui::ViewController>();
    show(screen);
    screen->view().setBackgroundColor(ui::Color::white());
    card->setFrame({20, 100, 300, 216});
    screen->view().addSubview(card);
    settle();
    const auto picture = snapshot();
    const double s = picture->scale();
    const auto topCorner = picture->pixel(static_cast<int>((20 + 1) * s), static_cast<int>((100 + 1) * s));
    const auto bottomCorner = picture->pixel(static_cast<int>((20 + 1) * s), static_cast<int>((100 + 160) * s));
    EXPECT_GT(topCorner.green, 0.5);  // the white card, not the red picture
    EXPECT_LT(bottomCorner.green, 0.1);
}

TEST_F(AddressCardViewTest, TheFactoryFillsTheTitleAndDrawsTheAddressMap) {
    auto card = AddressCardView::initAddressCardView({0, 0, 300, 216}, address(1, "", "POINT(31.7846 35.2141)", "Jerusalem"),
                                                     nullptr, std::nullopt);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->addressTitleLabel->text(), "Jerusalem");
    EXPECT_TRUE(isPlaceholder(card->mapSnapshotImage->image()));
    EXPECT_TRUE(waitForMap(*card->mapSnapshotImage));
}

}  // namespace
}  // namespace kartova
