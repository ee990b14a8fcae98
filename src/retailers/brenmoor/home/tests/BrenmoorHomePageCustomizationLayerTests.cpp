// Brenmoor's home page layer: the eleven section kinds a shopper may see, whatever else the
// server's page holds, and the navigation bar it gives the home screen (nothing to go back to on
// the left, the themed picture on the right).
#include "BrenmoorHomeTest.hpp"

#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/home/HomePageController.hpp"
#include "kartova/home/HomePageCustomizationLayer.hpp"
#include "kartova/home/HomePageViewModel.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "retailers/brenmoor/home/BrenmoorHomePageCustomizationLayer.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"

#include <gtest/gtest.h>

namespace kartova::test {
namespace {

class BrenmoorHomePageLayerTest : public BrenmoorHomeTest {
protected:
    std::shared_ptr<BrenmoorHomePageCustomizationLayer> homeLayer() const {
        return std::dynamic_pointer_cast<BrenmoorHomePageCustomizationLayer>(DefaultHomePageCustomizationLayer::current());
    }
};

// Every kind once, in declaration order, for a shopper whom the variant's own rules let see her
// orders and time slots: only the eleven kinds stay, in the page's order.
TEST_F(BrenmoorHomePageLayerTest, OnlyTheElevenKindsOfThePageStayInItsOrder) {
    using T = SectionTypes;
    ASSERT_TRUE(homeLayer());
    EXPECT_EQ(homeLayer()->supportedSections(),
              (std::vector<T>{T::banners, T::greetings, T::header, T::orders, T::share, T::shelf, T::timeSlots,
                              T::videoBanners, T::store, T::maintenance, T::externalUrl}));
    storeShopper(false);
    storeActiveAddress(true);
    storeOrders(1);
    struct Case {
        T kind;
        bool shown;
    };
    const std::vector<Case> cases = {
        {T::header, true},      {T::banners, true},      {T::carousel, false},  {T::share, true},
        {T::shelf, true},       {T::store, true},        {T::loyalty, false},   {T::folder, false},
        {T::rate, false},       {T::orders, true},       {T::dailyDeals, false}, {T::timeSlots, true},
        {T::videoBanners, true}, {T::greetings, true},   {T::maintenance, true}, {T::externalUrl, true},
        {T::unsupported, false},
    };
    ASSERT_EQ(cases.size(), allSectionTypes().size());
    std::vector<HomePageElement> page;
    std::vector<T> expected;
    for (const auto& c : cases) {
        page.emplace_back(std::to_string(page.size() + 1), c.kind, nullptr);
        if (c.shown) expected.push_back(c.kind);
    }
    const auto model = homeLayer()->viewModel();
    ASSERT_TRUE(model);
    model->applyLimitations(page);
    std::vector<T> kept;
    for (const auto& element : page) kept.push_back(element.sectionType);
    EXPECT_EQ(kept, expected);
}

TEST_F(BrenmoorHomePageLayerTest, TheBarHasNothingOnTheLeftAndTheThemedPictureOnTheRight) {
    const auto layer = homeLayer();
    ASSERT_TRUE(layer);
    // New views on every ask: each home screen puts its own into its bar.
    const auto left = layer->getCustomLeftViewForNavBar();
    EXPECT_TRUE(std::dynamic_pointer_cast<EmptyView>(left));
    EXPECT_NE(layer->getCustomRightViewForNavBar(), layer->getCustomRightViewForNavBar());

    auto home = showHome(R"({"id": "2", "sectionType": "welcome_message", "sectionData": {"data": [{"main_title": "Hi"}]}})");
    ASSERT_TRUE(home);
    EXPECT_TRUE(std::dynamic_pointer_cast<EmptyView>(home->leftNavigationItemView));
    EXPECT_FALSE(home->fakeLeftContainer) << "no back control on the left";
    EXPECT_TRUE(home->navigationItem().hidesBackButton());

    auto picture = std::dynamic_pointer_cast<ui::ImageView>(home->rightNavigationItemView);
    ASSERT_TRUE(picture);
    ASSERT_TRUE(home->fakeRightContainer);
    EXPECT_EQ(picture->superview(), home->fakeRightContainer.get());
    EXPECT_EQ(picture->frame(), (ui::Rect{65, 7, 30, 30}));
    EXPECT_EQ(picture->contentMode(), ui::ContentMode::scaleAspectFill);
    // Inside its container, which clips: all of it shows.
    const auto container = home->fakeRightContainer->bounds();
    EXPECT_LE(picture->frame().maxX(), container.width());
    EXPECT_LE(picture->frame().maxY(), container.height());
    auto& resources = ResourceManager::shared();
    const auto themed = resources.UIImageBy(keys::theme::HomePage::rightViewImage, false);
    ASSERT_TRUE(themed && picture->image());
    EXPECT_EQ(picture->image()->size(), themed->size());
    EXPECT_EQ(picture->tintColor(), resources.UIColorBy(keys::theme::HomePage::rightViewImageTintColor));
}

}  // namespace
}  // namespace kartova::test
