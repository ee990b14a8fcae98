// What the gallery's fixtures show of the state their name gives: each row of a sampler of
// states draws a state of its own, not the picture of another row.
#include "LookTestSupport.hpp"

#include "ScreenCheck.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/elements/base/BottomBar.hpp"
#include "kartova/profile/GenderSwitcher.hpp"
#include "kartova/profile/MembershipPopupCardView.hpp"
#include "kartova/profile/MembershipView.hpp"
#include "kartova/shelf/strip/ShelfIndicatorView.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "kartova/signin/RegistrationCombinedScreen.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/catalog/Categories.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "render/ScreenShots.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/images/Image.hpp"
#include "ui/testkit/Finders.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace kartova::tools {
namespace {

using FixtureState = DemoScreenLook<PangoLookTest>;

// A screen's name as a test's name.
std::string testName(std::string screen) {
    std::replace(screen.begin(), screen.end(), '/', '_');
    return screen;
}

// The pixels of `area` (window points) of the drawn picture, row by row.
std::vector<std::uint8_t> pixelsOf(const ui::Image& image, const ui::Rect& area) {
    const double scale = image.scale() > 0 ? image.scale() : 1;
    const int x0 = std::clamp(int(std::ceil(area.minX() * scale)), 0, image.pixelWidth());
    const int x1 = std::clamp(int(std::floor(area.maxX() * scale)), 0, image.pixelWidth());
    const int y0 = std::clamp(int(std::ceil(area.minY() * scale)), 0, image.pixelHeight());
    const int y1 = std::clamp(int(std::floor(area.maxY() * scale)), 0, image.pixelHeight());
    std::vector<std::uint8_t> out;
    const auto& px = image.pixels();
    for (int y = y0; y < y1; ++y) {
        const auto from = px.begin() + static_cast<std::ptrdiff_t>((std::size_t(y) * std::size_t(image.pixelWidth()) + std::size_t(x0)) * 4);
        out.insert(out.end(), from, from + static_cast<std::ptrdiff_t>(std::size_t(x1 - x0) * 4));
    }
    return out;
}

// Every bar of the bottom bar's sampler is drawn in a look of its own: a state drawn exactly as
// another row (voice search as search, rich content as the normal bar) shows nothing of itself.
class BottomBarSamplers : public FixtureState, public ::testing::WithParamInterface<const char*> {};

TEST_P(BottomBarSamplers, EveryRowDrawsABarUnlikeTheOthers) {
    drawInEachLanguage(GetParam(), [](const render::DrawnScreen& drawn) {
        const auto bars = ui::finders::allOfType<BottomBar>(*drawn.window);
        ASSERT_GE(bars.size(), 5u);
        std::vector<std::vector<std::uint8_t>> looks;
        for (const auto* bar : bars) {
            const auto area = bar->convertRectTo(bar->bounds(), nullptr);
            looks.push_back(pixelsOf(*drawn.image, area));
            ASSERT_FALSE(looks.back().empty());
        }
        for (std::size_t i = 0; i < looks.size(); ++i) {
            for (std::size_t j = i + 1; j < looks.size(); ++j) {
                EXPECT_NE(looks[i], looks[j]) << "rows " << i << " and " << j << " draw the same bar";
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Layers, BottomBarSamplers, ::testing::Values("Shelf/BottomBarStates", "Brenmoor/BottomBarStates"),
                         [](const auto& info) { return testName(info.param); });

// The switch sampler is a household's form: each row names whom it asks about, no two rows alike
// and none naming how the switch is drawn.
TEST_F(FixtureState, TheGenderSwitchRowsNameWhomTheyAskAbout) {
    drawInEachLanguage("Profile/GenderSwitcher", [](const render::DrawnScreen& drawn) {
        const auto switches = ui::finders::allOfType<GenderSwitcher>(*drawn.window);
        ASSERT_EQ(switches.size(), 3u);
        std::set<std::string> titles;
        for (auto* label : ui::finders::allOfType<ui::Label>(*drawn.window)) {
            const bool inSwitch = std::any_of(switches.begin(), switches.end(), [&](auto* control) {
                return label == control->onLabel.get() || label == control->offLabel.get();
            });
            if (inSwitch || label->text().empty()) continue;
            SCOPED_TRACE(label->text());
            EXPECT_TRUE(titles.insert(label->text()).second) << "two rows carry this title";
            for (const char* word : {"square", "round", "מרובע", "עגול", "("}) {
                EXPECT_EQ(label->text().find(word), std::string::npos) << "names the switch's drawing";
            }
        }
        EXPECT_EQ(titles.size(), switches.size());
    });
}

// The membership form shows the shopper's club cards under it, both whole inside the form and
// the chosen one ringed; where its "already verified" notice shows, the notice keeps a margin
// inside its box.
class MembershipForms : public FixtureState, public ::testing::WithParamInterface<const char*> {};

TEST_P(MembershipForms, ShowTheShoppersCardsWholeAndTheChosenOneRinged) {
    drawInEachLanguage(GetParam(), [](const render::DrawnScreen& drawn) {
        const auto* form = ui::finders::firstOfType<MembershipView>(*drawn.window);
        ASSERT_NE(form, nullptr);
        const auto tiles = ui::finders::allOfType<MembershipPopupCardView>(*drawn.window);
        ASSERT_EQ(tiles.size(), 2u);
        const auto chosen = std::count_if(tiles.begin(), tiles.end(), [](auto* tile) {
            return tile->isActive.value_or(false) && tile->layer().borderWidth() > 0;
        });
        EXPECT_EQ(chosen, 1);
        const auto host = form->scalledScrollContainer->convertRectTo(form->scalledScrollContainer->bounds(), nullptr);
        for (auto* tile : tiles) {
            const auto area = tile->convertRectTo(tile->bounds(), nullptr);
            EXPECT_GE(area.minX(), host.minX());
            EXPECT_LE(area.maxX(), host.maxX());
            EXPECT_LE(area.maxY(), host.maxY());
        }
        if (form->alreadyVerifiedContainer->isHidden()) return;
        const auto box = form->alreadyVerifiedContainer->bounds();
        const auto notice = form->alreadyVerifiedLabel->frame();
        EXPECT_GE(notice.minX() - box.minX(), 12);
        EXPECT_GE(box.maxX() - notice.maxX(), 12);
        EXPECT_GE(notice.minY() - box.minY(), 6);
        EXPECT_GE(box.maxY() - notice.maxY(), 6);
    });
}

INSTANTIATE_TEST_SUITE_P(Screens, MembershipForms, ::testing::Values("Profile/MembershipView", "Profile/PopupViewController"),
                         [](const auto& info) { return testName(info.param); });

// The base screen's sections each show a picture in the room their text leaves, not a blank.
TEST_F(FixtureState, TheBaseScreensSectionsEachShowAPicture) {
    drawInEachLanguage("Elements/KovaViewController", [](const render::DrawnScreen& drawn) {
        std::vector<ui::ImageView*> pictures;
        for (auto* image : ui::finders::allOfType<ui::ImageView>(*drawn.window)) {
            const auto area = image->convertRectTo(image->bounds(), nullptr);
            if (image->image() && area.width() >= 48 && area.minY() > 100) pictures.push_back(image);
        }
        ASSERT_EQ(pictures.size(), 3u);
        for (auto* picture : pictures) {
            const auto area = picture->convertRectTo(picture->bounds(), nullptr);
            EXPECT_TRUE(hasContent(*drawn.image, area, 0.1)) << "a picture drawn blank";
        }
    });
}

// The strip drawn alone is one aisle's shelf, with no stray position line over it, of products a
// shopper can buy: one she cannot is drawn grey, which nothing beside the strip explains.
TEST_F(FixtureState, TheShelfStripShowsOneAislesProducts) {
    drawInEachLanguage("Shelf/ShelfScrollView", [](const render::DrawnScreen& drawn) {
        EXPECT_EQ(ui::finders::firstOfType<ShelfIndicatorView>(*drawn.window), nullptr);
        auto* strip = ui::finders::firstOfType<ShelfScrollView>(*drawn.window);
        ASSERT_NE(strip, nullptr);
        ASSERT_GE(strip->productCount(), 3);
        std::set<std::string> aisles;
        std::size_t shown = 0;
        for (const auto* tile : ui::finders::allOfType<ProductView>(*strip)) {
            if (tile->prdID.empty() || tile->prdID == emptyStringID) continue;
            ++shown;
            const auto product = Manager::DBGetProductByID(tile->prdID);
            ASSERT_TRUE(product);
            const auto aisle = product->productCategory();
            ASSERT_TRUE(aisle);
            aisles.insert(aisle->categoryId());
            EXPECT_TRUE(product->productIsActive() && product->productInventoryAvailable()) << product->productName();
        }
        EXPECT_GE(shown, 3u);
        EXPECT_EQ(aisles.size(), 1u);
    });
}

// The one-step sign-up reads as a form: its heading no smaller than the line under it, its texts
// and fields without a shadow, and its two consents tick boxes with their words, not solid
// buttons that look like ways on.
class SignUpForms : public FixtureState, public ::testing::WithParamInterface<const char*> {};

// The first controller of type T among `screen`, its children and what they present or stack.
template <class T>
T* controllerOfType(ui::ViewController* screen) {
    if (!screen) return nullptr;
    if (auto* found = dynamic_cast<T*>(screen)) return found;
    for (const auto& child : screen->children()) {
        if (auto* found = controllerOfType<T>(child.get())) return found;
    }
    if (auto* navigation = dynamic_cast<ui::NavigationController*>(screen)) {
        for (const auto& stacked : navigation->viewControllers()) {
            if (auto* found = controllerOfType<T>(stacked.get())) return found;
        }
    }
    return controllerOfType<T>(screen->presentedViewController());
}

TEST_P(SignUpForms, ReadAsAFormWithTickBoxes) {
    drawInEachLanguage(GetParam(), [](const render::DrawnScreen& drawn) {
        auto* page = controllerOfType<RegistrationCombinedScreen>(drawn.screen.get());
        ASSERT_NE(page, nullptr);
        EXPECT_GE(page->topLabel->font().pointSize, page->middleLabel->font().pointSize);
        const std::vector<std::pair<const char*, ui::View*>> plain = {
            {"heading", page->topLabel.get()},          {"line", page->middleLabel.get()},
            {"note", page->bottomLabel.get()},          {"first name", page->firstNameField.get()},
            {"last name", page->familyNameField.get()}, {"password", page->passwordField.get()}};
        for (const auto& [name, view] : plain) {
            SCOPED_TRACE(name);
            EXPECT_EQ(view->layer().shadowOpacity(), 0);
        }
        for (auto* consent : {page->agreementButton.get(), page->membershipButton.get()}) {
            SCOPED_TRACE(consent->titleLabel().text());
            const auto ground = consent->backgroundColor();
            EXPECT_TRUE(!ground || ground->alpha < 0.05) << "a consent drawn as a solid button";
            EXPECT_EQ(consent->layer().shadowOpacity(), 0);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Screens, SignUpForms,
                         ::testing::Values("Login/RegistrationCombined", "RegistrationCombinedScreen/RegistrationCombinedScreen"),
                         [](const auto& info) { return testName(info.param); });

}  // namespace
}  // namespace kartova::tools
