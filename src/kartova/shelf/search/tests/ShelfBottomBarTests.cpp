#include "kartova/shelf/search/tests/ShelfSearchInputTest.hpp"

#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/shelfparts/BackButtonManager.hpp"
#include "kartova/shelfparts/search/ShelfVoiceButton.hpp"

#include "foundation/NotificationCenter.hpp"
#include "media/Authorization.hpp"
#include "ui/controls/Button.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using ShelfBottomBarTest = test::ShelfSearchInputTest;

// Shown: in the row, not hidden and not faded out.
bool shelfBarShows(const std::shared_ptr<ui::View>& view) {
    return view && !view->isHidden() && view->alpha() > 0.5 && view->frame().size.width > 0;
}

TEST_F(ShelfBottomBarTest, TheBarSitsInItsContainerWithTheFieldAndEachStateKeepsItsButtonsClearOfTheField) {
    media::CaptureDevice::setAuthorizationStatus(media::MediaType::video, media::AuthorizationStatus::authorized);
    const auto shelf = showFirstShelf();
    const auto bar = shelf->shelfBottomBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->superview(), shelf->bottomBarContainer.get());
    EXPECT_EQ(shelf->searchField->superview(), bar->searchBarView.get());
    EXPECT_EQ(shelf->searchFieldLabel->superview(), bar->searchBarView.get());
    EXPECT_EQ(&find("searchField"), shelf->searchField.get());
    EXPECT_EQ(&find("homeButton"), bar->homeButton.get());

    struct Step {
        const char* name;
        std::function<void()> enter;
        BottomBarState state;
        std::vector<std::shared_ptr<ui::View>> shown;
        std::vector<std::shared_ptr<ui::View>> hidden;
    };
    const std::vector<Step> steps = {
        {"normal", [] {}, BottomBarState::normalState,
         {bar->backButton, bar->catButton, bar->starButton, bar->homeButton, bar->searchBarView},
         {bar->magnifierGlassButton, bar->basketButton, bar->flashButton, bar->microPhoneButton, bar->arrowDown}},
        {"camera", [&] { shelf->openCamera(); }, BottomBarState::cameraOpenState,
         {bar->basketButton, bar->flashButton, bar->arrowDown},
         {bar->microPhoneButton, bar->homeButton, bar->magnifierGlassButton, bar->starButton, bar->catButton}},
        {"camera closed", [&] { shelf->openCamera(); }, BottomBarState::normalState,
         {bar->catButton, bar->homeButton, bar->searchBarView}, {bar->basketButton, bar->flashButton}},
        {"search", [&] { touch().tap(*shelf->searchField); }, BottomBarState::searchOpenState,
         {bar->backButton, bar->searchBarView, bar->arrowDown},
         {bar->catButton, bar->starButton, bar->homeButton, bar->basketButton}},
        {"search left by the arrow", [&] { bar->arrowDown->sendActionsForControlEvents(ui::touchUpInside); },
         BottomBarState::normalState, {bar->catButton, bar->homeButton}, {bar->arrowDown}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.enter();
        settle();
        bar->layoutIfNeeded();
        EXPECT_EQ(shelf->currentBottomBarState(), step.state);
        for (const auto& view : step.shown) EXPECT_TRUE(shelfBarShows(view)) << view->accessibilityLabel();
        for (const auto& view : step.hidden) EXPECT_FALSE(shelfBarShows(view)) << view->accessibilityLabel();
        if (!shelfBarShows(bar->searchBarView)) continue;
        const auto field = bar->searchBarView->frame();
        for (const auto& button : {bar->backButton, bar->catButton, bar->starButton, bar->homeButton, bar->arrowDown,
                                   bar->basketButton, bar->flashButton, bar->filterButton, bar->sortButton}) {
            if (!shelfBarShows(button)) continue;
            const auto frame = button->frame();
            const bool apart = frame.origin.x >= field.origin.x + field.size.width ||
                               field.origin.x >= frame.origin.x + frame.size.width;
            EXPECT_TRUE(apart) << button->accessibilityLabel() << " lies under the search field";
        }
    }
}

// With the Brenmoor theme every button of the bar and the round voice button show a picture of
// their own: none is missing, none is another button's.
TEST_F(ShelfBottomBarTest, EveryButtonShowsItsOwnPicture) {
    const auto shelf = showFirstShelf();
    const auto bar = shelf->shelfBottomBar();
    ASSERT_NE(bar, nullptr);
    const std::vector<std::pair<const char*, std::shared_ptr<ui::Button>>> buttons = {
        {"back", bar->backButton},       {"categories", bar->catButton},   {"star", bar->starButton},
        {"home", bar->homeButton},       {"basket", bar->basketButton},    {"flash", bar->flashButton},
        {"microphone", bar->microPhoneButton}, {"arrow down", bar->arrowDown},
    };
    std::vector<std::pair<const char*, std::shared_ptr<const ui::Image>>> pictures;
    for (const auto& [name, button] : buttons) {
        SCOPED_TRACE(name);
        ASSERT_NE(button, nullptr);
        const auto picture = button->imageForState(ui::controlStateNormal);
        ASSERT_NE(picture, nullptr);
        EXPECT_GT(picture->pixelWidth(), 1);
        for (const auto& [other, seen] : pictures) {
            EXPECT_FALSE(seen->pixels() == picture->pixels()) << "the same picture as " << other;
        }
        pictures.emplace_back(name, picture);
    }
    // The voice button is round because its picture is: it draws no square background.
    ASSERT_NE(shelf->shelfVoiceButton, nullptr);
    std::shared_ptr<ui::Button> voice;
    for (const auto& sub : shelf->shelfVoiceButton->subviews()) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(sub)) voice = button;
    }
    ASSERT_NE(voice, nullptr);
    const auto microphone = voice->imageForState(ui::controlStateNormal);
    ASSERT_NE(microphone, nullptr);
    EXPECT_EQ(voice->backgroundImageForState(ui::controlStateNormal), nullptr);
    EXPECT_EQ(microphone->pixel(0, 0).alpha, 0) << "the picture's corner is clear";
    EXPECT_EQ(microphone->pixel(microphone->pixelWidth() / 2, microphone->pixelHeight() / 8).alpha, 1);
}

TEST_F(ShelfBottomBarTest, TheBackButtonFollowsTheBackStackAndTheSortButtonCyclesItsOrders) {
    const auto shelf = showFirstShelf();
    const auto bar = shelf->shelfBottomBar();
    ASSERT_NE(bar, nullptr);
    auto& centre = foundation::NotificationCenter::defaultCenter();
    const auto post = [&](std::any state) {
        centre.post(foundation::Notification(std::string(BackButtonManager::updateBackButtonStateNotification), nullptr,
                                             Json::object(), std::move(state)));
        drain();
    };
    post(BackButtonState::enabled);
    EXPECT_TRUE(bar->backButton->isEnabled());
    post(BackButtonState::disabled);
    EXPECT_FALSE(bar->backButton->isEnabled());
    post(std::string("not a state"));
    EXPECT_FALSE(bar->backButton->isEnabled());
    post(BackButtonState::closeDown);
    EXPECT_TRUE(bar->backButton->isEnabled());

    auto& engine = ProductManager::main();
    engine.currentSortState = SortButtonState::none;
    std::vector<std::vector<ProductSortingTypes>> asked;
    for (int tap = 0; tap < 3; ++tap) {
        shelf->sortButtonAction();
        asked.push_back(engine.currentSorting);
    }
    EXPECT_EQ(asked, (std::vector<std::vector<ProductSortingTypes>>{
                         {ProductSortingTypes::priceLow}, {ProductSortingTypes::priceBig}, {ProductSortingTypes::byRank}}));
    EXPECT_EQ(engine.currentSortState, SortButtonState::none);
}

TEST_F(ShelfBottomBarTest, TheBarItsFieldAndItsBackPictureFollowTheLanguageDirection) {
    struct Case {
        const char* language;
        ui::SemanticContentAttribute direction;
        bool rightToLeft;
    };
    for (const auto& c : {Case{"en", ui::SemanticContentAttribute::forceLeftToRight, false},
                          Case{"he", ui::SemanticContentAttribute::forceRightToLeft, true}}) {
        SCOPED_TRACE(c.language);
        speak(c.language);
        const auto shelf = showFirstShelf();
        EXPECT_EQ(shelf->searchField->semanticContentAttribute(), c.direction);
        EXPECT_EQ(shelf->shelfBottomBar()->searchBarView->semanticContentAttribute(), c.direction);
        const auto bar = shelf->shelfBottomBar();
        bar->layoutIfNeeded();
        const auto inWindow = [](const std::shared_ptr<ui::Button>& view) {
            return view->convertRectTo(view->bounds(), nullptr);
        };
        // The field sits between the bar's buttons, not over them, the row running the reading
        // way: categories on the reading side of the field, the star after it.
        const auto field = bar->searchBarView->convertRectTo(bar->searchBarView->bounds(), nullptr);
        const auto cats = inWindow(bar->catButton);
        const auto star = inWindow(bar->starButton);
        if (c.rightToLeft) {
            EXPECT_GE(cats.minX() + 0.5, field.maxX());
            EXPECT_GE(field.minX() + 0.5, star.maxX());
        } else {
            EXPECT_GE(field.minX() + 0.5, cats.maxX());
            EXPECT_GE(star.minX() + 0.5, field.maxX());
        }
        // The back button opens the row at the reading side's edge, its picture pointing the
        // reading way: turned in a right-to-left language.
        const auto back = inWindow(bar->backButton);
        const auto screenWidth = ui::Screen::main().bounds().size.width;
        EXPECT_EQ(c.rightToLeft ? back.maxX() : back.minX(), c.rightToLeft ? screenWidth : 0);
        ASSERT_NE(bar->backButton->imageView().image(), nullptr);
        EXPECT_EQ(bar->backButton->imageView().showsImageMirrored(), c.rightToLeft);
        // The placeholder is the language's own.
        ASSERT_TRUE(shelf->searchField->attributedPlaceholder().has_value());
        EXPECT_EQ(shelf->searchField->attributedPlaceholder()->string(),
                  ResourceManager::shared().LocalizedStringBy(keys::text::Search::searchPlaceHolder));
    }
}

}  // namespace
}  // namespace kartova
