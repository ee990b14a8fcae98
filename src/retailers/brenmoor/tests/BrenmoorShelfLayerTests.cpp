// Brenmoor's shelf layer on the real shelf screen: its bubbles, its bottom bar and its states, the
// avatars by sign-in state and the room the rich content and the product panel take.
#include "kartova/shelf/tests/ShelfCatalogueEdits.hpp"
#include "kartova/shelf/tests/ShelfScreenTest.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/elements/base/BottomBar.hpp"
#include "kartova/elements/reusable/bubbles/BubbleView.hpp"
#include "kartova/elements/reusable/bubbles/KovaBubble.hpp"
#include "kartova/elements/reusable/bubbles/TextBubble.hpp"
#include "kartova/elements/reusable/bubbles/TextBubbleFrameCell.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/richcontent/RichContentView.hpp"
#include "kartova/richcontent/RichContentViewController.hpp"
#include "kartova/shelfparts/BottomBarState.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "retailers/brenmoor/shelf/BrenmoorBottomBar.hpp"
#include "retailers/brenmoor/shelf/BrenmoorMessagesManager.hpp"
#include "retailers/brenmoor/shelf/BrenmoorShelfCustomizationLayer.hpp"
#include "retailers/brenmoor/user/BrenmoorUser.hpp"

#include "objectdb/Database.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/controls/Button.hpp"
#include "ui/images/Image.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/testkit/Finders.hpp"
#include "ui/text/Label.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kartova::test {
namespace {

using ::testing::ElementsAre;
using Bubbles = std::vector<std::shared_ptr<KovaBubble>>;

// "15 g ל-100 g": the value with its unit, then the per-quantity marker and the reference.
const std::string per = BrenmoorShelfCustomizationLayer::perQuantityMarker;

Json nutrition(int id, const std::string& value, const std::string& name, const std::string& alias) {
    return {{"productAttributeId", id},
            {"productAttributeValue", value},
            {"productAttribute",
             {{"attributeId", "n" + std::to_string(id)},
              {"attributeName", name},
              {"attributeSection", "nutritionals"},
              {"attributeAliasName", alias}}}};
}

class BrenmoorShelfLayerTest : public ShelfScreenTest {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        CustomizationLayer::set(std::make_shared<BrenmoorCustomizationLayer>());
        layer = std::dynamic_pointer_cast<BrenmoorShelfCustomizationLayer>(ShelfCustomizationLayer::current());
        ASSERT_TRUE(layer) << "the Brenmoor root installs its shelf layer";
    }

    // The kinds of a bubble list, as short names, in order.
    static std::vector<std::string> kinds(const Bubbles& bubbles) {
        std::vector<std::string> names;
        for (const auto& bubble : bubbles) {
            if (dynamic_cast<const DefaultRatingBubble*>(bubble.get())) {
                names.push_back("rating");
            } else if (const auto* text = dynamic_cast<const TextBubble*>(bubble.get())) {
                names.push_back("text:" + text->bottomText);
            } else {
                names.push_back("other");
            }
        }
        return names;
    }

    static std::vector<std::string> hiddenButtons(const BottomBar& bar) {
        std::vector<std::string> hidden;
        const std::vector<std::pair<const char*, std::shared_ptr<ui::View>>> views = {
            {"back", bar.backButton},       {"cat", bar.catButton},     {"glass", bar.magnifierGlassButton},
            {"mic", bar.microPhoneButton},  {"basket", bar.basketButton}, {"flash", bar.flashButton},
            {"search", bar.searchBarView},  {"filter", bar.filterButton}, {"sort", bar.sortButton},
            {"star", bar.starButton},       {"home", bar.homeButton},   {"arrow", bar.arrowDown},
        };
        for (const auto& [name, view] : views) {
            if (view && (view->isHidden() || view->alpha() < 1)) hidden.push_back(name);
        }
        return hidden;
    }

    std::shared_ptr<BrenmoorShelfCustomizationLayer> layer;
};

TEST_F(BrenmoorShelfLayerTest, BubbleTextsKeepWhatComesBeforeTheFirstMarkerOrElseTheFirstWord) {
    struct Case {
        std::string top, bottom, expected;
    };
    const std::vector<Case> cases = {
        {"15", "15 g" + per + "100 g", "15 g"},
        {"0.5", "Salt" + per + "100 g" + per + "100 ml", "Salt"},
        {"3", "Total fat", "Total"},
        {"3", "  Sugars  added ", "Sugars"},
        {"1", "Protein", "Protein"},
        // Without its leading space the letter and hyphen are no marker: the first word stays.
        {"1", "\u05DC-100 g", "\u05DC-100"},
        {"2", "", ""},
        {"2", "   ", "   "},
        // The top text never changes, spaces and marker included.
        {" 4 5 " + per, "Energy", "Energy"},
    };
    for (const auto& c : cases) {
        const auto [top, bottom] = layer->parseTextForBubble(c.top, c.bottom);
        EXPECT_EQ(top, c.top) << c.bottom;
        EXPECT_EQ(bottom, c.expected) << c.bottom;
        // The standard layer shows both texts as they are.
        EXPECT_EQ(DefaultShelfCustomizationLayer().parseTextForBubble(c.top, c.bottom),
                  std::make_pair(c.top, c.bottom));
    }
}

TEST_F(BrenmoorShelfLayerTest, ARatingMakesABubbleFromThreePointFiveFirstRightToLeftAndNoReactionBubble) {
    struct Case {
        const char* name;
        double rating;
        bool rightToLeft;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"3.49", 3.49, false, {"text:a"}},
        {"3.5, left to right", 3.5, false, {"text:a", "rating"}},
        {"3.5, right to left", 3.5, true, {"rating", "text:a"}},
        {"5", 5.0, false, {"text:a", "rating"}},
        {"no number", std::numeric_limits<double>::quiet_NaN(), false, {"text:a"}},
    };
    for (const auto& c : cases) {
        Manager::defaultsSave(Json(c.rightToLeft), "kartovaSimulateRTL", DataStorageIdentificators::data);
        Manager::defaultsSave(Json(c.rightToLeft), "kartovaRTLNB", DataStorageIdentificators::data);
        ASSERT_EQ(Utilities::isRTL(), c.rightToLeft) << c.name;
        Bubbles bubbles{std::make_shared<TextBubble>("1", "a", std::nullopt)};
        layer->addRatingBubble(c.rating, bubbles);
        EXPECT_EQ(kinds(bubbles), c.expected) << c.name;
        // The shopper's own rating never adds a bubble.
        for (int rating = 1; rating <= 5; ++rating) layer->addUserReactionBubble(rating, bubbles);
        EXPECT_EQ(kinds(bubbles), c.expected) << c.name;
    }
}

TEST_F(BrenmoorShelfLayerTest, TheCentredProductShowsItsRatingAndOnlyItsValuesPerHundredShortened) {
    Manager::defaultsSave(Json(true), Platform::Modules::K_Rating_Support, DataStorageIdentificators::platform);
    const Json attributes = Json::array({
        nutrition(1, "12.5 g", "Fat" + per + "100 g", "fat[100]"),
        nutrition(2, "3 g", "Fibre per serving", "fibre"),
        nutrition(3, "480 kcal", "Energy" + per + "100 g", "energy[100g]"),
        nutrition(4, "0.4 g", "Salt" + per + "100 g", "salt[100]"),
    });
    for (const auto* id : {"100010", "100011", "100012"}) {
        catalogueUpsert("Product", {{"productId", id}, {"productRate", 4.2}, {"productAttributes", attributes}});
    }
    const auto shelf = showShelf({"100010", "100011", "100012"});
    const auto bubbles = shelf->bubblesView.lock();
    ASSERT_TRUE(bubbles);
    layer->showBubbles(std::nullopt, false);
    settle();
    // Of four nutritional values only the two whose alias holds "[100]" stay, in their order.
    EXPECT_THAT(kinds(bubbles->bubbles), ElementsAre("rating", "text:Fat" + per + "100 g", "text:Salt" + per + "100 g"));

    // The bubble's cell shows the shortened name under the value.
    bubbles->layoutIfNeeded();
    std::vector<std::string> shown;
    for (auto* cell : ui::finders::allOfType<TextBubbleFrameCell>(*bubbles)) {
        if (cell->bottomTextLabel() && !cell->isHiddenLabels()) shown.push_back(cell->bottomTextLabel()->text());
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_THAT(shown, ElementsAre("Fat", "Salt"));
}

TEST_F(BrenmoorShelfLayerTest, AvatarsFollowTheSignInStateWhateverTheGender) {
    const auto pixelsOf = [](const char* key) {
        const auto image = ResourceManager::shared().UIImageBy(key, false);
        return image ? image->pixels() : std::vector<std::uint8_t>{};
    };
    const auto anonymous = pixelsOf(keys::theme::HomePage::GreetingsCell::anonymousImage);
    const auto signedIn = pixelsOf("MaleUserPlaceholderImage");
    ASSERT_FALSE(anonymous.empty());
    ASSERT_FALSE(signedIn.empty());
    ASSERT_NE(anonymous, signedIn);
    // A shopper who has not signed in gets an avatar of their own, not the bar's basket, drawn as
    // large as the profile's header shows an avatar (200 points).
    EXPECT_NE(anonymous, pixelsOf(keys::theme::BottomBar::basketButtonImage));
    for (const char* key : {keys::theme::HomePage::GreetingsCell::anonymousImage, "MaleUserPlaceholderImage"}) {
        const auto image = ResourceManager::shared().UIImageBy(key, false);
        ASSERT_TRUE(image) << key;
        EXPECT_GE(image->size().width, 200) << key;
        EXPECT_GE(image->pixelWidth(), 200 * ui::Screen::main().scale()) << key;
    }

    struct Case {
        const char* name;
        std::optional<bool> storedAnonymous;  // none: no stored user
        std::optional<std::string> gender;
        bool expectSignedIn;
    };
    const std::vector<Case> cases = {
        {"no stored user", std::nullopt, "female", false},
        {"the anonymous user", true, "male", false},
        {"a signed-in woman", false, "female", true},
        {"a signed-in man", false, "male", true},
        {"a signed-in shopper without a gender", false, std::nullopt, true},
    };
    for (const auto& c : cases) {
        localRealmWriterWithRealm([&](db::Database& database) {
            database.deleteAll(BrenmoorUser::schema().className());
            if (c.storedAnonymous) {
                database.create(BrenmoorUser::schema().className(),
                                Json{{"userID", 7}, {"anonymous", *c.storedAnonymous}, {"active", Json::object()}},
                                db::UpdatePolicy::all);
            }
        });
        // Both the layer and every screen that asks the utilities for a placeholder.
        for (const auto& image : {layer->placeholderForUserPic(c.gender), Utilities::getPlaceholderForUserPic(c.gender)}) {
            ASSERT_TRUE(image) << c.name;
            EXPECT_EQ(image->pixels(), c.expectSignedIn ? signedIn : anonymous) << c.name;
        }
    }
}

TEST_F(BrenmoorShelfLayerTest, TheShelfGetsBrenmoorsBarManagerAndTilesAndItsOtherAnswers) {
    const auto shelf = showShelf({"100010", "100011", "100012"});
    EXPECT_TRUE(std::dynamic_pointer_cast<BrenmoorBottomBar>(shelf->shelfBottomBar())) << "the bar of Brenmoor's nib";
    EXPECT_TRUE(std::dynamic_pointer_cast<BrenmoorMessagesManager>(shelf->messagesManager));
    const auto strip = shelf->shelfView.lock();
    ASSERT_TRUE(strip);
    EXPECT_NEAR(strip->visibleItems, 2.7, 1e-6);
    // Shortening the shelf keeps 2.7 tiles across.
    for (const double progress : {0.0, 0.5, 1.0}) {
        layer->setShelfVisibleItems(progress);
        EXPECT_NEAR(strip->visibleItems, 2.7, 1e-6) << progress;
    }
    // Prices carry the symbol first.
    const auto symbol = PlatformCurrencySymbol();
    EXPECT_EQ(KovaPriceView::priceText(12.9), symbol + "12.90");

    EXPECT_TRUE(layer->addPromoContainerToProductView());
    EXPECT_TRUE(layer->addFavoriteContainerToProductView());
    EXPECT_FALSE(layer->scaleDownPromoContainerOnFinishScroll());
    EXPECT_FALSE(layer->addPromoBubbleToBubbleArray());
    EXPECT_TRUE(layer->shouldShowLoadShelfButton());
    EXPECT_FALSE(layer->shouldRotateCategoryArrow());
    EXPECT_TRUE(layer->getCustomProductInfoView());
    // Each call makes a new manager and a new bar.
    EXPECT_NE(layer->getMessagesManagerView(), layer->getMessagesManagerView());
    EXPECT_NE(layer->initBottomBarFromXib(), layer->initBottomBarFromXib());
    // Without its shelf the layer makes no manager and its states touch nothing.
    BrenmoorShelfCustomizationLayer alone;
    EXPECT_EQ(alone.getMessagesManagerView(), nullptr);
    alone.categoriesState();
    alone.cameraState();
}

TEST_F(BrenmoorShelfLayerTest, TheBarsNibGivesABrenmoorBarOrNothing) {
    ui::ScreenRegistry registry;
    EXPECT_EQ(BrenmoorBottomBar::initXib(registry), nullptr) << "no nib";
    registry.registerNib(BrenmoorBottomBar::kNibName, [](std::any&) -> std::shared_ptr<ui::View> {
        return ui::View::make<BottomBar>();
    });
    EXPECT_EQ(BrenmoorBottomBar::initXib(registry), nullptr) << "a nib whose first object is another bar";
    ui::ScreenRegistry own;
    BrenmoorBottomBar::registerNib(own);
    const auto bar = BrenmoorBottomBar::initXib(own);
    ASSERT_TRUE(bar);
    for (const auto& button : {bar->backButton, bar->catButton, bar->basketButton, bar->flashButton, bar->arrowDown,
                               bar->starButton, bar->homeButton}) {
        ASSERT_TRUE(button);
    }
    ASSERT_TRUE(bar->searchBarView);
    EXPECT_EQ(bar->catButton->accessibilityIdentifier(), "BrenmoorBottomBar_catButton");
}

TEST_F(BrenmoorShelfLayerTest, TheBarsStatesShowTheirButtonsAtOnce) {
    const auto shelf = showShelf({"100010", "100011", "100012"});
    const auto bar = shelf->shelfBottomBar();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(shelf->searchField);
    const auto normal = hiddenButtons(*bar);
    EXPECT_THAT(normal, ElementsAre("glass", "mic", "basket", "flash", "filter", "sort", "arrow"));

    // The category browser, opened by its button: no basket, the field takes no touches. The
    // buttons change at once, with no fade under way.
    touch().tap(*bar->catButton);
    EXPECT_EQ(shelf->currentBottomBarState(), BottomBarState::categoriesOpenState);
    EXPECT_THAT(hiddenButtons(*bar), ElementsAre("cat", "glass", "mic", "basket", "flash", "filter", "sort", "star", "home"));
    EXPECT_FALSE(shelf->searchField->isUserInteractionEnabled());
    settle();
    EXPECT_THAT(hiddenButtons(*bar), ElementsAre("cat", "glass", "mic", "basket", "flash", "filter", "sort", "star", "home"));

    // Back to the shelf, then the camera: the basket and the flash come with it.
    shelf->returnToNormalState();
    settle();
    EXPECT_EQ(shelf->currentBottomBarState(), BottomBarState::normalState);
    EXPECT_EQ(hiddenButtons(*bar), normal);
    shelf->setCurrentBottomBarState(BottomBarState::cameraOpenState);
    shelf->changeBottomBarState();
    EXPECT_THAT(hiddenButtons(*bar), ElementsAre("cat", "glass", "mic", "filter", "sort", "star", "home"));
    EXPECT_FALSE(shelf->searchField->isUserInteractionEnabled());

    // The rich content state leaves every button as it was.
    const auto before = hiddenButtons(*bar);
    shelf->setCurrentBottomBarState(BottomBarState::richContentOpenState);
    shelf->changeBottomBarState();
    settle();
    EXPECT_EQ(hiddenButtons(*bar), before);
}

TEST_F(BrenmoorShelfLayerTest, BackOnTheShelfTheCategoryArrowIsNotTurnedBack) {
    struct Case {
        const char* name;
        bool brenmoor;
        bool turnedBack;
    };
    for (const auto& c : {Case{"Brenmoor", true, false}, Case{"the standard layer", false, true}}) {
        if (!c.brenmoor) CustomizationLayer::set(std::make_shared<DefaultCustomizationLayer>());
        const auto shelf = showShelf({"100010", "100011", "100012"});
        const auto bar = shelf->shelfBottomBar();
        ASSERT_TRUE(bar && bar->catButton) << c.name;
        bar->catButton->setTransform(ui::AffineTransform::rotation(3.14159));
        shelf->setCurrentBottomBarState(BottomBarState::normalState);
        shelf->changeBottomBarState();
        settle();
        EXPECT_EQ(bar->catButton->transform().isIdentity(), c.turnedBack) << c.name;
    }
}

TEST_F(BrenmoorShelfLayerTest, RichContentOverTheShelfLeavesOutTheBarsRoom) {
    // A phone with a home indicator, where the pages also get a white cover below their content.
    useDevice(ui::DeviceProfile::tall());
    ASSERT_TRUE(Utilities::checkIphoneX());
    addRichContent(1, "Winter soups", "https://content.brenmoor.example/articles/winter-soups.html", {"100011"});
    const auto barHeight = LayoutConstants::bottomBarHeight();
    struct Case {
        const char* name;
        bool brenmoor;
        double barPosition;
    };
    for (const auto& c : {Case{"Brenmoor", true, 0}, Case{"the standard layer", false, barHeight}}) {
        if (!c.brenmoor) CustomizationLayer::set(std::make_shared<DefaultCustomizationLayer>());
        const auto shelf = showShelf({"100010", "100011", "100012"});
        ASSERT_TRUE(shelf->bottomBarPosition) << c.name;
        shelf->showHideRichContent(false, 0, false, true, false);
        settle();
        EXPECT_EQ(shelf->richContentHidesBottomBar(), c.brenmoor) << c.name;
        // The bar goes down under the open pages only where the layer hides it.
        EXPECT_NEAR(shelf->bottomBarPosition->constant(), c.barPosition, 1e-6) << c.name;
        ASSERT_TRUE(shelf->richContentVC) << c.name;
        const auto page = shelf->richContentVC->getCurrentRichContentView();
        ASSERT_TRUE(page) << c.name;
        EXPECT_EQ(page->iPhoneXCoverView != nullptr, c.brenmoor) << c.name;
    }
}

}  // namespace
}  // namespace kartova::test
