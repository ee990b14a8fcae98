// What the gallery's fixtures show: no fixture leaves a large part of what it is judged by
// (the screen, or a single view's own area) one flat colour, the platform picker's search bar
// shows its field, the account pages stand on their own tab of the profile, the first-launch
// banner's picture is in the reader's language, and the shelf's category panel and product
// drawer are drawn open over the shelf.
#include "DemoTheme.hpp"
#include "ScreenCatalogue.hpp"
#include "ScreenCheck.hpp"
#include "LookTestSupport.hpp"
#include "ScreenGallery.hpp"

#include "kartova/carts/Cart.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/basket/BasketViewTopPanel.hpp"
#include "kartova/basket/PromoReplaceNotificationView.hpp"
#include "kartova/address/PlacesAutocompleteView.hpp"
#include "kartova/categories/CategoryController.hpp"
#include "kartova/categories/cells/CategorySubMainCell.hpp"
#include "kartova/categories/cells/LogoCategoryCell.hpp"
#include "kartova/checkout/views/CheckoutProductCell.hpp"
#include "kartova/checkout/views/DefaultPurchaseHeaderTopView.hpp"
#include "kartova/checkout/views/DefaultPurchaseSliderCell.hpp"
#include "kartova/checkout/views/DefaultPurchaseTableViewHeader.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/categories/views/CategoriesView.hpp"
#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/checkout/views/PurchaseSummuryViewController.hpp"
#include "kartova/productinfo/ProductInfoView.hpp"
#include "kartova/productinfo/ProductPanoramicView.hpp"
#include "kartova/productinfo/ProductPanoramicViewController.hpp"
#include "kartova/profile/ProfileBottomBar.hpp"
#include "kartova/profile/BasicEditUserPopupView.hpp"
#include "kartova/keys/TextKeysProfilePopups.hpp"
#include "kartova/media/assetpicker/PPAssetsActionController.hpp"
#include "kartova/profile/MembershipCardView.hpp"
#include "kartova/profile/ProfileViewController.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/catalog/Categories.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/util/Utilities.hpp"
#include "kartova/keys/TextKeysShared.hpp"
#include "kartova/launch/SelectPlatformViewController.hpp"
#include "dispatch/Clock.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/Date.hpp"
#include "objectdb/Database.hpp"
#include "maps/Annotation.hpp"
#include "maps/MapView.hpp"
#include "render/PangoTextMeasurer.hpp"
#include "kartova/elements/base/BottomBar.hpp"
#include "kartova/elements/base/SteppedProgressBar.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/elements/widgets/StagedProgressButton.hpp"
#include "kartova/home/HomePageController.hpp"
#include "retailers/brenmoor/checkout/BrenmoorSummaryViewController.hpp"
#include "render/ScreenShots.hpp"
#include "support/KartovaTest.hpp"
#include "ui/app/Window.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/SearchBar.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"
#include "ui/components/MaterialTextField.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextField.hpp"
#include "ui/testkit/Finders.hpp"
#include "ui/text/TextMeasurer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <tuple>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kartova::tools {
namespace {

using FixtureLook = DemoScreenLook<PangoLookTest>;

// The tallest run of whole rows of `area` (points) that are one and the same colour, in points.
// Every third pixel of a row is looked at.
double tallestFlatBand(const ui::Image& image, const ui::Rect& area) {
    const double scale = image.scale() > 0 ? image.scale() : 1;
    const int x0 = std::clamp(int(std::ceil(area.minX() * scale)), 0, image.pixelWidth());
    const int x1 = std::clamp(int(std::floor(area.maxX() * scale)), 0, image.pixelWidth());
    const int y0 = std::clamp(int(std::ceil(area.minY() * scale)), 0, image.pixelHeight());
    const int y1 = std::clamp(int(std::floor(area.maxY() * scale)), 0, image.pixelHeight());
    const auto& px = image.pixels();
    const auto colourAt = [&](int x, int y) {
        const std::size_t at = (std::size_t(y) * std::size_t(image.pixelWidth()) + std::size_t(x)) * 4;
        return (std::uint32_t(px[at]) << 24) | (std::uint32_t(px[at + 1]) << 16) | (std::uint32_t(px[at + 2]) << 8) |
               px[at + 3];
    };
    int tallest = 0, run = 0;
    std::uint32_t runColour = 0;
    for (int y = y0; y < y1; ++y) {
        const auto first = colourAt(x0, y);
        bool flat = x1 > x0;
        for (int x = x0; flat && x < x1; x += 3) flat = colourAt(x, y) == first;
        if (!flat) {
            run = 0;
            continue;
        }
        run = run > 0 && first == runColour ? run + 1 : 1;
        runColour = first;
        tallest = std::max(tallest, run);
    }
    return tallest / scale;
}

// Fixtures that once drew mostly nothing: a profile without its shopper, pages and a drawer of a
// screen drawn alone under an empty screen, cells drawn as the whole home page. A band of one
// colour over 120 points and over a third of what is judged is a hole in the picture.
class FixtureBands : public FixtureLook, public ::testing::WithParamInterface<std::tuple<const char*, const char*>> {};

TEST_P(FixtureBands, NoLargePartIsOneFlatColour) {
    const auto [name, language] = GetParam();
    const DemoThemeFiles theme(makeTempDir("theme"));
    ASSERT_TRUE(theme.ready());
    registerRenderableScreens(ui::ScreenRegistry::shared());
    ASSERT_TRUE(theme.install(root() / language, language));
    render::ScreenShotOptions shot;
    shot.beforeDrawing = beforeDrawingFor(name);
    std::string error;
    const auto drawn = render::drawRegisteredScreen(ui::ScreenRegistry::shared(), name, shot, &error);
    ASSERT_TRUE(drawn) << error;
    std::vector<ui::Rect> areas{ui::Screen::main().bounds()};
    if (singleViewCaption(name)) areas = singleViewAreas(*drawn->screen);
    ASSERT_FALSE(areas.empty());
    for (const auto& area : areas) {
        const double band = tallestFlatBand(*drawn->image, area);
        EXPECT_FALSE(band > 120 && band > area.height() / 3)
            << band << " pt of " << area.height() << " pt at y " << area.minY() << " are one colour";
    }
    drawn->window->setHidden(true);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureBands,
                         ::testing::Combine(::testing::Values("KartovaMain/ProfileViewController",
                                                              "Profile/AdditionalAddressViewController",
                                                              "Profile/AdditionalAddressViewController.Empty",
                                                              "Profile/AddressViewController",
                                                              "Profile/AddressViewController.Empty",
                                                              "Profile/CreditCardViewController",
                                                              "Profile/CreditCardViewController.Empty",
                                                              "Profile/MembershipViewController",
                                                              "Profile/MembershipViewController.Empty",
                                                              "Profile/PreferencesViewController",
                                                              "Orders/OrderViewController",
                                                              "Orders/OrderViewController.Empty",
                                                              "ProductInfo/ProductInfoView", "Home/MaintenanceModeCell",
                                                              "Categories/CategoryController",
                                                              "Categories/CategoryControllerLevel",
                                                              "Categories/CategoryControllerFilters",
                                                              "Categories/CategoryControllerFilterValues",
                                                              "Velmstad/VelmstadPurchaseProductPromoCell",
                                                              "Home/ContentPlayCell", "Home/ExternalUrlPromoCell",
                                                              "Home/SharePromoCell", "Home/KovaLocationCell",
                                                              "Brenmoor/StoresCell", "Brenmoor/StoresCell.NoPermission",
                                                              "Basket/PromoReplaceNotificationView",
                                                              "Basket/BasketInviteNotificationVIew"),
                                            ::testing::Values("en", "he")),
                         [](const auto& info) {
                             std::string name = std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

static void collectProgressBars(ui::View& view, std::vector<SteppedProgressBar*>& bars) {
    if (auto* bar = dynamic_cast<SteppedProgressBar*>(&view)) bars.push_back(bar);
    for (const auto& sub : view.subviews()) collectProgressBars(*sub, bars);
}

// An order's progress is drawn as the shopper reads it once the short reveal has run: up to and
// with the step of its status filled, not caught mid-reveal with that step's circle cut.
TEST_F(FixtureLook, OrderProgressIsDrawnRevealedToItsStep) {
    const DemoThemeFiles theme(makeTempDir("theme"));
    ASSERT_TRUE(theme.ready());
    registerRenderableScreens(ui::ScreenRegistry::shared());
    ASSERT_TRUE(theme.install(root() / "en", "en"));
    for (const char* name : {"Home/ExternalUrlPromoCell", "Orders/OrderViewController"}) {
        SCOPED_TRACE(name);
        render::ScreenShotOptions shot;
        shot.beforeDrawing = beforeDrawingFor(name);
        std::string error;
        const auto drawn = render::drawRegisteredScreen(ui::ScreenRegistry::shared(), name, shot, &error);
        ASSERT_TRUE(drawn) << error;
        std::vector<SteppedProgressBar*> bars;
        collectProgressBars(*drawn->window, bars);
        ASSERT_FALSE(bars.empty());
        for (auto* bar : bars) {
            if (bar->isHidden() || bar->bounds().isEmpty()) continue;
            EXPECT_TRUE(bar->maskLayer().presentationValue("path") == bar->maskLayer().value("path"))
                << bar->accessibilityIdentifier() << " drawn mid-reveal at step " << bar->currentIndex();
        }
        drawn->window->setHidden(true);
    }
}

// The browser drawn with a logo tile shows the retailer's logo, not the placeholder, centred
// across the tile the grid gives it.
TEST_F(FixtureLook, TheLogoTileShowsTheRetailersLogoAcrossItsTile) {
    drawInEachLanguage("Categories/CategoryControllerLogoTile", [&](const render::DrawnScreen& drawn) {
        const auto* tile = ui::finders::firstOfType<LogoCategoryCell>(*drawn.window);
        ASSERT_NE(tile, nullptr);
        ASSERT_EQ(tile->viewWithImages->subviews().size(), 1u);
        const auto logo = std::dynamic_pointer_cast<ui::ImageView>(tile->viewWithImages->subviews().front());
        ASSERT_TRUE(logo && logo->image());
        EXPECT_NE(logo->image(), Manager::getProductPlaceHolder(false));
        const auto size = tile->bounds().size;
        const auto box = logo->convertRectTo(logo->bounds(), tile);
        EXPECT_NEAR(box.midX(), size.width / 2, 0.5);
        EXPECT_NEAR(box.midY(), size.height / 2, 0.5);
        EXPECT_NEAR(box.width(), size.width - 50, 0.5);
        EXPECT_TRUE(hasContent(*drawn.image, logo->convertRectTo(logo->bounds(), nullptr), 0.1)) << "no logo drawn";
    });
}

const ui::SearchBar* searchBarIn(const ui::View& view) {
    if (const auto* bar = dynamic_cast<const ui::SearchBar*>(&view)) return bar;
    for (const auto& sub : view.subviews()) {
        if (const auto* found = searchBarIn(*sub)) return found;
    }
    return nullptr;
}

// Once the platforms are known the picker's search bar shows: its field stands out from the
// bar's white, not an empty white strip over the cards.
TEST_F(FixtureLook, ThePlatformPickersSearchBarShowsItsField) {
    drawInEachLanguage("Launch/SelectPlatform", [&](const render::DrawnScreen& drawn) {
        const auto* bar = searchBarIn(*drawn.window);
        ASSERT_NE(bar, nullptr);
        EXPECT_GT(bar->alpha(), 0.99) << "the bar shows once the list is there";
        const auto area = bar->convertRectTo(bar->bounds(), nullptr);
        EXPECT_TRUE(hasContent(*drawn.image, area, 0.1)) << "the bar is one flat colour";
    });
}

// The picker drawn under its class name lists the chains as the demo backend names them in the
// picture's language: in Hebrew, in Hebrew letters, as the app writes them elsewhere.
TEST_F(FixtureLook, ThePlatformPickerNamesTheChainsInTheScreensLanguage) {
    std::vector<std::string> firsts;
    drawInEachLanguage("KartovaMain/SelectPlatformViewController", [&](const render::DrawnScreen& drawn) {
        const auto* picker = dynamic_cast<const SelectPlatformViewController*>(drawn.screen.get());
        ASSERT_NE(picker, nullptr);
        ASSERT_GE(picker->platformsArray.size(), 4u);
        firsts.push_back(picker->platformsArray[0].platformName().value_or("") + "|" +
                         picker->platformsArray[3].platformName().value_or(""));
    });
    EXPECT_EQ(firsts, (std::vector<std::string>{"Brenmoor|Merivane", "ברנמור|מריווין"}));
}

// The account pages no retailer's bar lists are drawn where one that lists them shows them: on
// their own tab of the shopper's profile, that tab selected with its title, the page on screen
// in the profile's page area above the bar.
TEST_F(FixtureLook, TheAccountPagesShowOnTheirOwnTabOfTheProfile) {
    const DemoThemeFiles theme(makeTempDir("theme"));
    ASSERT_TRUE(theme.ready());
    registerRenderableScreens(ui::ScreenRegistry::shared());
    struct Page {
        const char* screen;
        const char* tab;
        const char* title;
        const char* page;
    };
    for (const char* language : {"en", "he"}) {
        ASSERT_TRUE(theme.install(root() / language, language));
        for (const auto& c : {Page{"Profile/MembershipViewController", "membership", "Profile.BottomBarTitle.Membership",
                                   "MembershipViewController"},
                              Page{"Profile/PreferencesViewController", "preferences", "Profile.BottomBarTitle.Preferences",
                                   "PreferencesViewController"},
                              Page{"Orders/OrdersViewController", "orders", "Profile.BottomBarTitle.Orders", "OrdersViewController"}}) {
            SCOPED_TRACE(std::string(language) + " " + c.screen);
            std::string error;
            const auto drawn = render::drawRegisteredScreen(ui::ScreenRegistry::shared(), c.screen, {}, &error);
            ASSERT_TRUE(drawn) << error;
            auto* profile = dynamic_cast<ProfileViewController*>(drawn->screen.get());
            ASSERT_NE(profile, nullptr) << "drawn inside the profile";
            ASSERT_TRUE(profile->bottomBar);
            const auto* selected = profile->bottomBar->selectedItem();
            ASSERT_NE(selected, nullptr);
            EXPECT_EQ(selected->accessibilityIdentifier(), c.tab);
            const auto title = ResourceManager::shared().LocalizedStringBy(c.title);
            EXPECT_FALSE(title.empty() || title == c.title) << "the tab's title is in the language file";
            EXPECT_EQ(selected->title().value_or(""), title);
            const auto& shown = profile->reorderVC.at(static_cast<std::size_t>(profile->previusTapIndex));
            ASSERT_TRUE(shown);
            EXPECT_EQ(std::string_view(shown->typeName()), c.page);
            const auto area = shown->view().convertRectTo(shown->view().bounds(), nullptr);
            EXPECT_GT(area.height(), 100);
            EXPECT_LE(area.maxY(), profile->bottomBar->convertRectTo(profile->bottomBar->bounds(), nullptr).minY() + 0.5);
            drawn->window->setHidden(true);
        }
    }
}

const ui::ImageView* imageViewWithIdentifier(const ui::View& view, std::string_view identifier) {
    if (const auto* image = dynamic_cast<const ui::ImageView*>(&view); image && view.accessibilityIdentifier() == identifier) {
        return image;
    }
    for (const auto& sub : view.subviews()) {
        if (const auto* found = imageViewWithIdentifier(*sub, identifier)) return found;
    }
    return nullptr;
}

// The first-launch banner's offer is written in the picture: a Hebrew reader gets the Hebrew
// picture, not the English one (nor one carrying both).
TEST_F(FixtureLook, TheFirstLaunchBannerShowsThePictureOfTheReadersLanguage) {
    const DemoThemeFiles theme(makeTempDir("theme"));
    ASSERT_TRUE(theme.ready());
    registerRenderableScreens(ui::ScreenRegistry::shared());
    std::map<std::string, std::vector<std::uint8_t>> pictures;
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(theme.install(root() / language, language));
        std::string error;
        const auto drawn = render::drawRegisteredScreen(ui::ScreenRegistry::shared(), "Launch/SplashBanner", {}, &error);
        ASSERT_TRUE(drawn) << error;
        const auto* view = imageViewWithIdentifier(*drawn->window, "SplashBannerViewController_promotionImageView");
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->image());
        pictures[language] = view->image()->pixels();
        drawn->window->setHidden(true);
    }
    EXPECT_FALSE(pictures["en"].empty());
    EXPECT_NE(pictures["en"], pictures["he"]) << "both languages get the same picture";
    EXPECT_EQ(demoThemePicturesWithText().size(), 2u);
    for (const auto& picture : demoThemePicturesWithText()) {
        EXPECT_EQ(picture.languages.size(), 1u) << picture.name << " carries text in one language";
    }
}

void labelTextsIn(const ui::View& view, std::vector<std::string>& texts) {
    if (const auto* label = dynamic_cast<const ui::Label*>(&view); label && !label->isHidden()) texts.push_back(label->text());
    for (const auto& sub : view.subviews()) labelTextsIn(*sub, texts);
}

// The generated new price names no amount: the Velmstad promotion card still shows the price,
// written by the app's price formatter, after the promotion's name.
TEST_F(FixtureLook, TheVelmstadPromotionsNewPriceShowsItsPrice) {
    const DemoThemeFiles theme(makeTempDir("theme"));
    ASSERT_TRUE(theme.ready());
    registerRenderableScreens(ui::ScreenRegistry::shared());
    for (const auto& [language, name] : {std::pair{"en", std::string("New price ")},
                                         std::pair{"he", std::string("\u05DE\u05D7\u05D9\u05E8 \u05D7\u05D3\u05E9 ")}}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(theme.install(root() / language, language));
        std::string error;
        const auto drawn = render::drawRegisteredScreen(ui::ScreenRegistry::shared(),
                                                        "Velmstad/VelmstadPurchaseProductPromoCell", {}, &error);
        ASSERT_TRUE(drawn) << error;
        std::vector<std::string> texts;
        labelTextsIn(*drawn->window, texts);
        const auto priced = std::find_if(texts.begin(), texts.end(), [&](const std::string& text) { return text.starts_with(name); });
        ASSERT_NE(priced, texts.end()) << "no new price among the promotions";
        const std::string price = priced->substr(name.size());
        EXPECT_NE(price.find("\u20AA"), std::string::npos) << *priced;
        EXPECT_TRUE(std::any_of(price.begin(), price.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) << *priced;
        EXPECT_NE(price.find('.'), std::string::npos) << *priced;
        drawn->window->setHidden(true);
    }
}

// A multi-buy on a Velmstad promotion card offers its bundle for more than one of the card's
// product costs: "2 for 3.00" on a 29.91 cheese is another product's offer.
TEST_F(FixtureLook, TheVelmstadCardsOfferNoBundleCheaperThanOneOfTheirProduct) {
    const DemoThemeFiles theme(makeTempDir("theme"));
    ASSERT_TRUE(theme.ready());
    registerRenderableScreens(ui::ScreenRegistry::shared());
    ASSERT_TRUE(theme.install(root() / "en", "en"));
    std::string error;
    const auto drawn =
        render::drawRegisteredScreen(ui::ScreenRegistry::shared(), "Velmstad/VelmstadPurchaseProductPromoCell", {}, &error);
    ASSERT_TRUE(drawn) << error;
    const std::regex plainPrice("^(\\d+\\.\\d\\d)\u20AA$");
    const std::regex bundle("^(\\d+) for (\\d+(?:\\.\\d+)?)\u20AA$");
    int cards = 0;
    std::vector<const ui::View*> pending{static_cast<const ui::View*>(drawn->window.get())};
    while (!pending.empty()) {
        const ui::View* view = pending.back();
        pending.pop_back();
        for (const auto& sub : view->subviews()) pending.push_back(sub.get());
        std::vector<std::string> texts;
        labelTextsIn(*view, texts);
        std::vector<double> prices;
        std::vector<std::pair<int, double>> bundles;
        for (const auto& text : texts) {
            std::smatch m;
            if (std::regex_match(text, m, plainPrice)) prices.push_back(std::stod(m[1].str()));
            if (std::regex_match(text, m, bundle)) bundles.emplace_back(std::stoi(m[1].str()), std::stod(m[2].str()));
        }
        // A card holds its product's one price; a view holding several cards is not one.
        if (prices.size() != 1) continue;
        ++cards;
        for (const auto& [count, total] : bundles) {
            EXPECT_GT(total, prices.front()) << count << " for " << total << " on a product at " << prices.front();
        }
    }
    std::vector<std::string> all;
    labelTextsIn(*drawn->window, all);
    EXPECT_GT(cards, 0) << ::testing::PrintToString(all);
    drawn->window->setHidden(true);
}

std::vector<std::string> idsOf(const std::vector<CategoryViewProtocol::Node>& nodes) {
    std::vector<std::string> ids;
    for (const auto& node : nodes) ids.push_back(node ? node->categoryId() : std::string());
    return ids;
}

std::set<std::string> shelfProductIds(const ShelfViewController& shelf) {
    std::set<std::string> ids;
    for (std::int64_t i = 0; i < shelf.dataManager.itemsCount(); ++i) ids.insert(shelf.dataManager.getProduct(i).productId());
    return ids;
}

// The category browser is drawn where the shopper opens it, in the shelf's panel, and the shelf
// under it shows what the panel's taps chose: the root's aisles over the root shelf, a leaf's
// products after a tap on it, and a filter value's products (fewer than its aisle's) once picked.
TEST_F(FixtureLook, TheCategoryPanelIsDrawnOpenOverTheShelf) {
    const DemoThemeFiles theme(makeTempDir("theme"));
    ASSERT_TRUE(theme.ready());
    registerRenderableScreens(ui::ScreenRegistry::shared());
    for (const char* language : {"en", "he"}) {
        ASSERT_TRUE(theme.install(root() / language, language));
        for (const char* name : {"Categories/CategoryController", "Categories/CategoryControllerLevel",
                                 "Categories/CategoryControllerFilters", "Categories/CategoryControllerFilterValues"}) {
            SCOPED_TRACE(std::string(name) + " " + language);
            std::string error;
            const auto drawn = render::drawRegisteredScreen(ui::ScreenRegistry::shared(), name, {}, &error);
            ASSERT_TRUE(drawn) << error;
            auto* shelf = dynamic_cast<ShelfViewController*>(drawn->screen.get());
            ASSERT_NE(shelf, nullptr);
            EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::categoryViewState);
            ASSERT_TRUE(shelf->categoriesVC && !shelf->categoriesVC->views.empty());
            const auto page = std::dynamic_pointer_cast<CategoriesView>(shelf->categoriesVC->views.back());
            ASSERT_TRUE(page && page->mainCategory);
            const auto root = Manager::DBGetRootCategory();
            const std::string shown = name;
            if (shown == "Categories/CategoryController") {
                EXPECT_EQ(idsOf(page->catArray), (std::vector<std::string>{"c1", "c2", "c3", "c4", "c5", "c6"}));
                EXPECT_EQ(shelf->currentCategoryID, root.categoryId());
            } else if (shown == "Categories/CategoryControllerLevel") {
                EXPECT_EQ(page->mainCategory->categoryId(), "c3");
                EXPECT_EQ(shelf->currentCategoryID, "c3-2");
                std::set<std::string> leaf;
                if (const auto category = Manager::DBGetCategoryByPrimaryKey(db::Value(std::string("c3-2")))) {
                    for (const auto& product : category->getAvailableProducts(false)) leaf.insert(product.productId());
                }
                EXPECT_FALSE(leaf.empty());
                EXPECT_EQ(shelfProductIds(*shelf), leaf);
            } else {
                EXPECT_TRUE(page->mainCategory->isFilter());
                EXPECT_GT(page->catArray.size(), 1u);
                for (const auto& node : page->catArray) EXPECT_FALSE(node->categoryName().empty());
                std::size_t aisle = 0;
                if (const auto category = Manager::DBGetCategoryByPrimaryKey(db::Value(std::string("c1")))) {
                    aisle = category->getAvailableProducts(false).count();
                }
                const auto products = shelfProductIds(*shelf).size();
                if (shown == "Categories/CategoryControllerFilters") {
                    EXPECT_EQ(products, aisle);
                } else {
                    EXPECT_GT(products, 0u);
                    EXPECT_LT(products, aisle);
                }
            }
            drawn->window->setHidden(true);
        }
    }
}

// The product pictures the shopper sees on a drawn page: those of the checkout's basket rows and
// of its suggestions, each with its shown part on the screen.
void shownProductPictures(const ui::View& view, const ui::Rect& screen, std::vector<const ui::ImageView*>& pictures) {
    if (view.isHidden() || view.alpha() < 0.01) return;
    const ui::ImageView* picture = nullptr;
    if (const auto* row = dynamic_cast<const CheckoutProductCell*>(&view)) picture = row->productImageView.get();
    if (const auto* tile = dynamic_cast<const DefaultPurchaseSliderProductCell*>(&view)) picture = tile->productImageView.get();
    if (picture && !picture->isHidden()) {
        const auto area = picture->convertRectTo(picture->bounds(), nullptr).intersection(screen);
        if (!area.isNull() && area.width() >= 20 && area.height() >= 20) pictures.push_back(picture);
    }
    for (const auto& sub : view.subviews()) shownProductPictures(*sub, screen, pictures);
}

// On the phones with a notch, in both languages, the checkout's header keeps the retailer's logo
// clear of the page's cross, and the products show their own pictures, not the grey of a picture
// that never came.
class CheckoutOnNotchedPhones : public FixtureLook,
                                public ::testing::WithParamInterface<std::tuple<const char*, const char*>> {};

TEST_P(CheckoutOnNotchedPhones, TheLogoClearsTheCrossAndTheProductsShowTheirPictures) {
    const auto [device, language] = GetParam();
    const DemoThemeFiles theme(makeTempDir("theme"));
    ASSERT_TRUE(theme.ready());
    registerRenderableScreens(ui::ScreenRegistry::shared());
    ASSERT_TRUE(theme.install(root() / language, language));
    render::ScreenShotOptions shot;
    shot.device = std::string_view(device) == "tall" ? ui::DeviceProfile::tall() : ui::DeviceProfile::medium();
    std::string error;
    const auto drawn =
        render::drawRegisteredScreen(ui::ScreenRegistry::shared(), "Purchase/PurchaseCheckoutViewController", shot, &error);
    ASSERT_TRUE(drawn) << error;
    const auto* page = dynamic_cast<PurchaseCheckoutViewController*>(drawn->screen.get());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->backButton && page->tableHeader && page->tableHeader->topView);
    const auto& logo = page->tableHeader->topView->retailerImageView;
    ASSERT_NE(logo, nullptr);
    EXPECT_NE(logo->displayedImage(), nullptr) << "the logo is shown";
    const auto logoFrame = logo->convertRectTo(logo->bounds(), nullptr);
    const auto crossFrame = page->backButton->convertRectTo(page->backButton->bounds(), nullptr);
    EXPECT_FALSE(logoFrame.intersects(crossFrame)) << "the logo at " << logoFrame.origin.x << "," << logoFrame.origin.y
                                                   << " lies under the cross at " << crossFrame.origin.x << ","
                                                   << crossFrame.origin.y;
    EXPECT_TRUE(ui::Screen::main().bounds().contains(logoFrame));

    std::vector<const ui::ImageView*> pictures;
    shownProductPictures(*drawn->window, ui::Screen::main().bounds(), pictures);
    EXPECT_GE(pictures.size(), 2u) << "the suggestions are on screen";
    const auto placeholders = sdkPlaceholderPictures();
    for (const auto* picture : pictures) {
        const auto& image = picture->displayedImage();
        ASSERT_NE(image, nullptr) << viewPath(*picture) << " stays grey";
        const bool standsIn = std::any_of(placeholders.begin(), placeholders.end(),
                                          [&](const auto& placeholder) { return placeholder == image; });
        EXPECT_FALSE(standsIn) << viewPath(*picture) << " shows the grey stand-in";
    }
    drawn->window->setHidden(true);
}

INSTANTIATE_TEST_SUITE_P(Devices, CheckoutOnNotchedPhones,
                         ::testing::Combine(::testing::Values("tall", "medium"), ::testing::Values("en", "he")),
                         [](const auto& info) { return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param); });

// The product drawer is drawn raised over the shelf, on the product of the strip's middle tile.
TEST_F(FixtureLook, TheProductDrawerIsDrawnOverTheShelfOnItsMiddleTile) {
    const DemoThemeFiles theme(makeTempDir("theme"));
    ASSERT_TRUE(theme.ready());
    registerRenderableScreens(ui::ScreenRegistry::shared());
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(theme.install(root() / language, language));
        std::string error;
        const auto drawn = render::drawRegisteredScreen(ui::ScreenRegistry::shared(), "ProductInfo/ProductInfoView", {}, &error);
        ASSERT_TRUE(drawn) << error;
        auto* shelf = dynamic_cast<ShelfViewController*>(drawn->screen.get());
        ASSERT_NE(shelf, nullptr);
        EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::productInfoViewState);
        const auto drawer = std::dynamic_pointer_cast<ProductInfoView>(shelf->productInfoView);
        ASSERT_TRUE(drawer);
        const auto central = shelf->getCentralProduct();
        ASSERT_TRUE(central);
        EXPECT_EQ(drawer->productId, central->productId());
        EXPECT_GT(central->productAttributes().size(), 0u);
        drawn->window->setHidden(true);
    }
}

// A bottle on the shelf is sold as a piece: the shelf's headline price is the bottle's own, its
// line saying it is for one, beside the bottle's size; not a price per litre under "0.33 l".
TEST_F(FixtureLook, TheShelfsHeadlinePriceIsTheBottlesOwn) {
    const DemoThemeFiles theme(makeTempDir("theme"));
    ASSERT_TRUE(theme.ready());
    registerRenderableScreens(ui::ScreenRegistry::shared());
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(theme.install(root() / language, language));
        std::string error;
        const auto drawn = render::drawRegisteredScreen(ui::ScreenRegistry::shared(), "Shelf/ShelfViewController", {}, &error);
        ASSERT_TRUE(drawn) << error;
        auto* shelf = dynamic_cast<ShelfViewController*>(drawn->screen.get());
        ASSERT_NE(shelf, nullptr);
        const auto central = shelf->getCentralProduct();
        ASSERT_TRUE(central);
        const std::string litre = ResourceManager::shared().LocalizedStringBy(keys::text::General::Measurements::literShortly);
        ASSERT_FALSE(litre.empty());
        // The shelf's sample aisle centres a bottle, in litres or millilitres.
        const auto size = central->productSecondTitle();
        const bool hebrew = std::string(language) == "he";
        EXPECT_TRUE(size.ends_with(hebrew ? " \u05DC\u05D9\u05D8\u05E8" : " l") || size.ends_with(hebrew ? " \u05DE\"\u05DC" : " ml"))
            << size;
        const auto* line = dynamic_cast<ui::Label*>(ui::finders::byIdentifier(*drawn->window, "bottomDetailsLabel"));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), ResourceManager::shared().LocalizedStringBy(keys::text::General::Prepositions::to) +
                                    ResourceManager::shared().LocalizedStringBy(keys::text::General::Measurements::unit));
        EXPECT_EQ(line->text().find(litre), std::string::npos) << line->text();
        const auto* price = dynamic_cast<ui::Label*>(ui::finders::byIdentifier(*drawn->window, "productPriceView"));
        ASSERT_NE(price, nullptr);
        const auto pack = central->currentPrice();
        ASSERT_TRUE(pack);
        char figures[32];
        std::snprintf(figures, sizeof figures, "%.2f", *pack);
        EXPECT_NE(price->text().find(figures), std::string::npos) << price->text();
        drawn->window->setHidden(true);
    }
}

// The viewer by name shows a sample product's turning panorama with its controls, not the
// panel that says it could not be loaded.
TEST_F(FixtureLook, ThePanoramaViewerShowsTheProductsPanorama) {
    drawInEachLanguage("ProductInfo/ProductPanoramicViewController", [](const render::DrawnScreen& drawn) {
        auto* viewer = dynamic_cast<ProductPanoramicViewController*>(drawn.screen.get());
        ASSERT_NE(viewer, nullptr);
        EXPECT_NE(viewer->productId(), "-999");
        EXPECT_NE(viewer->productId(), "100000") << "another product than the turning fixture's";
        ASSERT_TRUE(viewer->errorView);
        EXPECT_TRUE(viewer->errorView->isHidden());
        ASSERT_TRUE(viewer->productPanoramicView);
        EXPECT_FALSE(viewer->productPanoramicView->isHidden());
        ASSERT_TRUE(viewer->productPanoramicView->imageView);
        EXPECT_TRUE(viewer->productPanoramicView->imageView->image());
        ASSERT_TRUE(viewer->controlsWrapperView);
        EXPECT_GT(viewer->controlsWrapperView->alpha(), 0.5);
    });
}

// The viewer's controls read the language's way (the Hebrew bar is the mirror of the English
// one, its arrows and play pointing the other way), and the one in effect, play while the
// product turns and pause once it is stopped, is marked.
TEST_F(FixtureLook, ThePanoramaControlsReadTheLanguagesWayAndMarkTheOneInEffect) {
    drawInEachLanguage("ProductInfo/ProductPanoramicViewController.Turning", [](const render::DrawnScreen& drawn) {
        auto* viewer = dynamic_cast<ProductPanoramicViewController*>(drawn.screen.get());
        ASSERT_NE(viewer, nullptr);
        const bool hebrew = Utilities::isRTL();
        std::vector<double> xs;
        for (const auto* button : {viewer->rotateLeftButton.get(), viewer->playButton.get(), viewer->pauseButton.get(),
                                   viewer->rotateRightButton.get()}) {
            ASSERT_NE(button, nullptr);
            xs.push_back(button->convertRectTo(button->bounds(), nullptr).midX());
            EXPECT_EQ(button->imageView().showsImageMirrored(), hebrew) << viewPath(*button);
        }
        if (hebrew) std::reverse(xs.begin(), xs.end());
        EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end())) << "back, play, pause, forward in reading order";
        const auto marked = [](const ui::Button& button) { return button.backgroundColor().value_or(ui::Color::clear()).alpha > 0.05; };
        EXPECT_TRUE(marked(*viewer->playButton)) << "the product turns";
        EXPECT_FALSE(marked(*viewer->pauseButton));
        viewer->pauseButton->sendActionsForControlEvents(ui::ControlEvents::touchUpInside);
        EXPECT_FALSE(marked(*viewer->playButton));
        EXPECT_TRUE(marked(*viewer->pauseButton)) << "the product stands";
        viewer->playButton->sendActionsForControlEvents(ui::ControlEvents::touchUpInside);
        EXPECT_TRUE(marked(*viewer->playButton));
    });
}

// The panel saying the panorama could not be loaded has a picture of its own.
TEST_F(FixtureLook, ThePanoramaErrorFixtureShowsTheErrorPanel) {
    drawInEachLanguage("ProductInfo/ProductPanoramicViewController.Error", [](const render::DrawnScreen& drawn) {
        auto* viewer = dynamic_cast<ProductPanoramicViewController*>(drawn.screen.get());
        ASSERT_NE(viewer, nullptr);
        ASSERT_TRUE(viewer->errorView);
        EXPECT_FALSE(viewer->errorView->isHidden());
        EXPECT_GT(viewer->errorView->alpha(), 0.5);
        ASSERT_TRUE(viewer->errorTitleLabel);
        EXPECT_FALSE(viewer->errorTitleLabel->text().empty());
    });
}

// The field sampler's error is drawn in the theme's error colour, and its help text quietly
// under a resting line: neither in the platform's pure red, the help text not as an error.
TEST_F(FixtureLook, TheFieldSamplersHelpTextIsNoErrorAndItsErrorWearsTheThemesColour) {
    drawInEachLanguage("Elements/MaterialTextField", [](const render::DrawnScreen& drawn) {
        std::vector<ui::MaterialTextField*> fields;
        for (const auto& sub : drawn.screen->view().subviews()) {
            if (auto* field = dynamic_cast<ui::MaterialTextField*>(sub.get())) fields.push_back(field);
        }
        ASSERT_EQ(fields.size(), 4u);
        const auto& resources = ResourceManager::shared();
        const auto error = resources.UIColorBy("Root.Colors.Error");
        const auto scale = drawn.image->scale();
        // The colour drawn on the field's bottom line, in its middle.
        const auto lineOf = [&](const ui::MaterialTextField& field) {
            const auto frame = field.convertRectTo(field.bounds(), nullptr);
            return drawn.image->pixel(static_cast<int>(frame.midX() * scale), static_cast<int>((frame.maxY() - 0.5) * scale));
        };
        const auto near = [](const ui::Color& a, const ui::Color& b) {
            return std::abs(a.red - b.red) < 0.02 && std::abs(a.green - b.green) < 0.02 && std::abs(a.blue - b.blue) < 0.02;
        };
        const auto& wrong = *fields[2];
        const auto& help = *fields[3];
        EXPECT_TRUE(near(lineOf(wrong), error)) << "the error line";
        EXPECT_EQ(wrong.errorColor(), error);
        const auto helpLine = lineOf(help);
        EXPECT_FALSE(near(helpLine, error));
        EXPECT_FALSE(helpLine.red > 0.6 && helpLine.green < 0.3 && helpLine.blue < 0.3) << "no red line under a help text";
        EXPECT_EQ(help.errorColor(), resources.UIColorBy("Root.Colors.TextMuted")) << "the help text's colour";
    });
}

// The checkout's bottom bar has an edge: the rows that pass under it are shaded just above it,
// not cut off against a flat line.
TEST_F(FixtureLook, TheCheckoutsBottomBarCastsAnEdgeOverTheRowsBeneath) {
    drawInEachLanguage("Purchase/PurchaseCheckoutViewController", [](const render::DrawnScreen& drawn) {
        auto* checkout = dynamic_cast<PurchaseCheckoutViewController*>(drawn.screen.get());
        ASSERT_NE(checkout, nullptr);
        ASSERT_TRUE(checkout->bottomPanelContainer);
        const auto bar = checkout->bottomPanelContainer->convertRectTo(checkout->bottomPanelContainer->bounds(), nullptr);
        ASSERT_GT(bar.height(), 0);
        const auto scale = drawn.image->scale();
        // Beside the rows' text, at the screen's trailing margin, a point above the bar.
        const auto above = drawn.image->pixel(static_cast<int>((bar.maxX() - 4) * scale), static_cast<int>((bar.minY() - 1) * scale));
        EXPECT_LT(above.red + above.green + above.blue, 2.97) << "a shade above the bar";
    });
}

// The texts (and fields and icons) the shopper sees on `view` whose drawn lines the line at
// `edge` (window coordinates) runs through.
void textsSlicedAt(const ui::View& view, double edge, std::vector<std::string>& sliced) {
    if (view.isHidden() || view.alpha() < 0.01) return;
    const auto* label = dynamic_cast<const ui::Label*>(&view);
    const bool whole = dynamic_cast<const ui::TextField*>(&view) ||
                       (dynamic_cast<const ui::ImageView*>(&view) && !dynamic_cast<const ui::Button*>(view.superview()) &&
                        std::max(view.bounds().width(), view.bounds().height()) <= 48);
    if ((label && !label->text().empty()) || whole) {
        auto ink = view.bounds();
        if (label) {
            const double used = std::min(ink.height(), label->textRectForBounds(ink, label->numberOfLines()).height());
            ink = {ink.minX(), ink.minY() + (ink.height() - used) / 2, ink.width(), used};
        }
        const auto seen = view.convertRectTo(ink, nullptr);
        if (seen.height() > 0 && seen.minY() < edge - 0.5 && seen.maxY() > edge + 0.5) {
            sliced.push_back(viewPath(view) + (label ? " \"" + label->text() + "\"" : std::string()));
        }
        return;
    }
    for (const auto& sub : view.subviews()) textsSlicedAt(*sub, edge, sliced);
}

// The pages whose rows scroll under a bar at their foot show no text, field or icon cut by the
// bar's edge: what the edge would slice waits until it scrolls clear.
class PagesAboveABar : public FixtureLook,
                       public ::testing::WithParamInterface<std::tuple<const char*, const char*>> {};

TEST_P(PagesAboveABar, ShowNoTextCutByTheBar) {
    const auto [screen, device] = GetParam();
    const DemoThemeFiles theme(makeTempDir("theme"));
    ASSERT_TRUE(theme.ready());
    registerRenderableScreens(ui::ScreenRegistry::shared());
    const std::map<std::string, ui::DeviceProfile> devices{{"standard", ui::DeviceProfile::standard()},
                                                           {"compact", ui::DeviceProfile::compact()},
                                                           {"medium", ui::DeviceProfile::medium()}};
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(theme.install(root() / language, language));
        render::ScreenShotOptions shot;
        shot.device = devices.at(device);
        std::string error;
        const auto drawn = render::drawRegisteredScreen(ui::ScreenRegistry::shared(), screen, shot, &error);
        ASSERT_TRUE(drawn) << error;
        const ui::View* page = nullptr;
        const ui::View* bar = nullptr;
        if (auto* checkout = dynamic_cast<PurchaseCheckoutViewController*>(drawn->screen.get())) {
            page = checkout->tableView.get();
            bar = checkout->bottomPanelContainer.get();
        } else if (auto* summary = dynamic_cast<PurchaseSummuryViewController*>(drawn->screen.get())) {
            page = summary->tableView.get();
            bar = summary->bottomBar.get();
        } else if (auto* brenmoor = dynamic_cast<BrenmoorSummaryViewController*>(drawn->screen.get())) {
            page = brenmoor->scrollView.get();
            bar = brenmoor->bottomContinueButton.get();
        }
        ASSERT_TRUE(page && bar);
        const double edge = bar->convertRectTo(bar->bounds(), nullptr).minY();
        const auto shown = page->convertRectTo(page->bounds(), nullptr);
        ASSERT_GT(shown.maxY(), edge - 1) << "the page reaches down to the bar";
        std::vector<std::string> sliced;
        textsSlicedAt(*page, edge, sliced);
        EXPECT_TRUE(sliced.empty()) << "cut by the bar: " << ::testing::PrintToString(sliced);
        drawn->window->setHidden(true);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PagesAboveABar,
                         ::testing::Values(std::tuple{"Purchase/PurchaseCheckoutViewController", "standard"},
                                           std::tuple{"Purchase/PurchaseCheckoutViewController", "compact"},
                                           std::tuple{"Purchase/PurchaseCheckoutViewController", "medium"},
                                           std::tuple{"Purchase/PurchaseSummuryViewController", "standard"},
                                           std::tuple{"Purchase/PurchaseSummuryViewController", "compact"},
                                           std::tuple{"Purchase/BrenmoorSummaryViewController", "compact"}),
                         [](const auto& info) {
                             std::string name = std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
                             for (auto& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// The basket's pill under the middle product is drawn whole wherever it rests: on the bottom
// bar, on the category drawer, at the screen's foot under the product drawer. Read down its
// straight part, it keeps its own colour to its foot, and there it turns round at its corners.
class BasketPillAtRest : public FixtureLook,
                         public ::testing::WithParamInterface<std::tuple<const char*, const char*>> {};

TEST_P(BasketPillAtRest, ShowsItsRoundedFootUncovered) {
    const auto [screen, device] = GetParam();
    const DemoThemeFiles theme(makeTempDir("theme"));
    ASSERT_TRUE(theme.ready());
    registerRenderableScreens(ui::ScreenRegistry::shared());
    const std::map<std::string, ui::DeviceProfile> devices{{"standard", ui::DeviceProfile::standard()},
                                                           {"compact", ui::DeviceProfile::compact()}};
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(theme.install(root() / language, language));
        render::ScreenShotOptions shot;
        shot.device = devices.at(device);
        std::string error;
        const auto drawn = render::drawRegisteredScreen(ui::ScreenRegistry::shared(), screen, shot, &error);
        ASSERT_TRUE(drawn) << error;
        const auto* pill = ui::finders::firstOfType<BasketView>(*drawn->window);
        ASSERT_NE(pill, nullptr);
        const auto frame = pill->convertRectTo(pill->bounds(), nullptr);
        ASSERT_GT(frame.width(), 60);
        const auto& image = *drawn->image;
        const double scale = image.scale() > 0 ? image.scale() : 1;
        const auto at = [&](double x, double y) {
            return image.pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
        };
        const auto same = [](const ui::Color& a, const ui::Color& b) {
            return std::abs(a.red - b.red) < 0.01 && std::abs(a.green - b.green) < 0.01 && std::abs(a.blue - b.blue) < 0.01;
        };
        // Beside the cart and its count, on the pill's straight part.
        const double x = frame.minX() + 30;
        const auto colour = at(x, frame.midY());
        double foot = frame.midY();
        while (foot + 0.5 < std::min(frame.maxY(), drawn->window->bounds().height()) && same(at(x, foot + 0.5), colour)) {
            foot += 0.5;
        }
        // Any shade or cover would stop the scan on the pill's straight part, so an edge that
        // turns round at its corners is the pill's own foot, drawn whole.
        EXPECT_LT(foot + 0.5, frame.maxY()) << "the pill runs on past its frame";
        EXPECT_FALSE(same(at(frame.minX() + 1, foot), colour)) << "the pill's foot is square at its corner";
        EXPECT_FALSE(same(at(frame.maxX() - 1, foot), colour)) << "the pill's foot is square at its corner";
        drawn->window->setHidden(true);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, BasketPillAtRest,
                         ::testing::Values(std::tuple{"Shelf/ShelfViewController", "standard"},
                                           std::tuple{"Shelf/ShelfViewController", "compact"},
                                           std::tuple{"Basket/BasketInviteNotificationVIew", "standard"},
                                           std::tuple{"Categories/CategoryControllerLevel", "standard"},
                                           std::tuple{"Categories/CategoryControllerLogoTile", "compact"},
                                           std::tuple{"Categories/CategoryController", "standard"},
                                           std::tuple{"Categories/CategoryControllerFilters", "standard"},
                                           std::tuple{"Categories/CategoryControllerFilterValues", "compact"},
                                           std::tuple{"ProductInfo/ProductInfoView", "standard"},
                                           std::tuple{"ProductInfo/ProductInfoView", "compact"}),
                         [](const auto& info) {
                             std::string name = std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
                             for (auto& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// What the bars and the drawer slide over shows an edge: the home page's button and the shelf's
// bottom bar shade the row of pixels just above them, and the product drawer draws a line along
// its top, so what passes beneath them reads as covered, not cut off.
bool shadedAt(const render::DrawnScreen& drawn, double x, double y) {
    const auto scale = drawn.image->scale();
    const auto pixel = drawn.image->pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
    return pixel.red + pixel.green + pixel.blue < 2.97;
}

TEST_F(FixtureLook, TheHomePagesButtonShowsItsEdgeOverTheCardsBeneath) {
    drawInEachLanguage("Brenmoor/HomePage", [&](const render::DrawnScreen& drawn) {
        auto* home = dynamic_cast<HomePageController*>(drawn.screen.get());
        ASSERT_NE(home, nullptr);
        ASSERT_TRUE(home->goShoppingView);
        const auto bar = home->goShoppingView->convertRectTo(home->goShoppingView->bounds(), nullptr);
        EXPECT_TRUE(shadedAt(drawn, bar.maxX() - 4, bar.minY() - 1)) << "a shade above the button";
    });
}

TEST_F(FixtureLook, TheShelfsBottomBarShowsItsEdgeOverTheBasketBeneath) {
    drawInEachLanguage("Shelf/CartPreview", [&](const render::DrawnScreen& drawn) {
        auto* shelf = dynamic_cast<ShelfViewController*>(drawn.screen.get());
        ASSERT_NE(shelf, nullptr);
        const auto bottomBar = shelf->shelfBottomBar();
        ASSERT_TRUE(bottomBar);
        const auto bar = bottomBar->convertRectTo(bottomBar->bounds(), nullptr);
        EXPECT_TRUE(shadedAt(drawn, bar.maxX() - 4, bar.minY() - 1)) << "a shade above the shelf's bar";
    });
}

TEST_F(FixtureLook, TheProductDrawerShowsItsTopEdgeOverThePacks) {
    drawInEachLanguage("ProductInfo/ProductInfoView", [&](const render::DrawnScreen& drawn) {
        auto* shelf = dynamic_cast<ShelfViewController*>(drawn.screen.get());
        ASSERT_NE(shelf, nullptr);
        ASSERT_TRUE(shelf->productInfoView);
        const auto drawer = shelf->productInfoView->convertRectTo(shelf->productInfoView->bounds(), nullptr);
        EXPECT_TRUE(shadedAt(drawn, drawer.maxX() - 4, drawer.minY() + 0.5)) << "a line along the drawer's top";
    });
}

// The swap banner offers a larger pack of the product itself, of the same line and maker: the
// basket's product in its packshot, the pack in its own picture of as many packages, and its text
// names the pack and what it saves.
TEST_F(FixtureLook, TheSwapBannerOffersALargerPackOfTheSameProduct) {
    drawInEachLanguage("Basket/PromoReplaceNotificationView", [&](const render::DrawnScreen& drawn) {
        const auto* banner = ui::finders::firstOfType<PromoReplaceNotificationView>(*drawn.window);
        ASSERT_NE(banner, nullptr);
        ASSERT_TRUE(banner->productImageView && banner->promoProductImageView && banner->messageLabel);
        const auto picture = banner->productImageView->image();
        const auto pack = banner->promoProductImageView->image();
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(pack, nullptr);
        EXPECT_NE(picture, Manager::getProductPlaceHolder(false));
        EXPECT_NE(pack, Manager::getProductPlaceHolder(false));
        EXPECT_NE(pack->pngData(), picture->pngData()) << "the pack is drawn as the single";
        const std::regex offer(Utilities::isRTL() ? "החליפו למארז של [2-9] וחסכו [0-9]+\\.[0-9]{2}\u20AA"
                                                  : "Swap for the pack of [2-9] and save [0-9]+\\.[0-9]{2}\u20AA");
        EXPECT_TRUE(std::regex_match(banner->messageLabel->text(), offer)) << banner->messageLabel->text();
        // The banner stays up for ever: gone, it leaves the next language's its place.
        ui::BannerPresenter::shared().hideAll(false);
    });
}

// The shopper in the edit popup has taken no picture of herself: her picture is the placeholder
// of the gender she chose, not a photo of something else.
TEST_F(FixtureLook, TheEditPopupShowsHerGendersPlaceholderForHerPicture) {
    drawInEachLanguage("Profile/BasicEditUserPopupView", [&](const render::DrawnScreen& drawn) {
        const auto* popup = ui::finders::firstOfType<BasicEditUserPopupView>(*drawn.window);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->userImageView && popup->femaleGender);
        EXPECT_TRUE(popup->femaleGender->isSelected());
        EXPECT_TRUE(popup->isPlaceholderPic);
        const auto shown = popup->userImageView->image();
        const auto placeholder = popup->userImagePlaceholder();
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(placeholder, nullptr);
        EXPECT_EQ(shown->pngData(), placeholder->pngData());
    });
}

// The avatar sheet is drawn over the edit popup of a shopper with no picture: it offers no row
// to remove one.
TEST_F(FixtureLook, TheAvatarSheetOverAPopupWithoutAPictureOffersNoRemoval) {
    drawInEachLanguage("MediaPickers/PPAssetsActionController", [&](const render::DrawnScreen& drawn) {
        const auto* sheet = dynamic_cast<PPAssetsActionController*>(drawn.screen.get());
        ASSERT_NE(sheet, nullptr);
        const auto remove = ResourceManager::shared().LocalizedStringBy(EditUserPopupLocalized::pickerRemoveTitle);
        const auto& options = sheet->optionsController().options;
        EXPECT_FALSE(options.empty());
        for (const auto& option : options) EXPECT_NE(option.title, remove);
    });
}

// The card a layout file makes has no padding: its face fills the white card side to side as
// well as top to bottom, so no white shows along its sides or in its rounded corners.
TEST_F(FixtureLook, TheLaidOutMembershipCardsFaceFillsItsCard) {
    drawInEachLanguage("Profile/MembershipCardView", [&](const render::DrawnScreen& drawn) {
        const MembershipCardView* laidOut = nullptr;
        for (const auto* card : ui::finders::allOfType<MembershipCardView>(*drawn.window)) {
            if (card->padding == 0) laidOut = card;
        }
        ASSERT_NE(laidOut, nullptr);
        const auto card = laidOut->convertRectTo(laidOut->bounds(), nullptr);
        const auto scale = drawn.image->scale();
        const auto white = [&](double x, double y) {
            const auto pixel = drawn.image->pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
            return pixel.red + pixel.green + pixel.blue > 2.9;
        };
        // Along both sides, and just inside the curve of each corner.
        const double inside = 18 * (1 - std::sqrt(0.5)) + 1.5;
        for (const auto& [x, y] : {std::pair{card.minX() + 1.5, card.midY()}, std::pair{card.maxX() - 1.5, card.midY()},
                                   std::pair{card.minX() + inside, card.minY() + inside},
                                   std::pair{card.maxX() - inside, card.minY() + inside},
                                   std::pair{card.minX() + inside, card.maxY() - inside},
                                   std::pair{card.maxX() - inside, card.maxY() - inside}}) {
            EXPECT_FALSE(white(x, y)) << "white at " << x - card.minX() << "," << y - card.minY() << " of the card";
        }
    });
}

// The gallery draws on the shopper's day, as the demo backend's slots and orders are dated: a
// basket made there is named after today, not after a fixed test date.
TEST_F(FixtureLook, TheGallerysClockReadsTheShoppersDay) {
    const auto today = [] {
        const auto now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        return std::floor(now / 86400) * 86400;
    };
    const double before = today();
    const auto clock = shoppersClock();
    const double after = today();
    EXPECT_TRUE(clock->wallTime() == before || clock->wallTime() == after) << clock->wallTime();
    const auto shown = clock->wallTime();
    clock->advance(5);
    EXPECT_DOUBLE_EQ(clock->wallTime(), shown + 5) << "it moves only as the tool moves it";

    auto& queue = dispatch::MainQueue::shared();
    queue.setClock(clock);
    const auto name = Cart::defaultName();
    EXPECT_TRUE(name.ends_with(foundation::DateFormatter("dd.MM.yy", foundation::TimeZone::utc()).format(foundation::Date(shown))))
        << name;
}

void marqueesIn(ui::View& view, std::vector<MarqueeLabel*>& found) {
    if (auto* marquee = dynamic_cast<MarqueeLabel*>(&view)) found.push_back(marquee);
    for (const auto& sub : view.subviews()) marqueesIn(*sub, found);
}

// A still picture cannot run a title: one that fits its label is drawn whole, one too long for
// it is drawn at rest as a plain label draws it (in the label's width, its end an ellipsis),
// never mid-scroll nor at a scroll's start with its last glyph cut. The category tiles carry
// short titles, the widget gallery's running labels long ones.
TEST_F(FixtureLook, RunningTitlesAreDrawnWholeOrEndingInAnEllipsis) {
    const DemoThemeFiles theme(makeTempDir("theme"));
    ASSERT_TRUE(theme.ready());
    registerRenderableScreens(ui::ScreenRegistry::shared());
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(theme.install(root() / language, language));
        std::size_t whole = 0, elided = 0;
        for (const std::string name : {"Categories/CategoryTiles", "Elements/WidgetGallery.Labels"}) {
            SCOPED_TRACE(name);
            render::ScreenShotOptions shot;
            shot.beforeDrawing = beforeDrawingFor(name);
            std::string error;
            const auto drawn = render::drawRegisteredScreen(ui::ScreenRegistry::shared(), name, shot, &error);
            ASSERT_TRUE(drawn) << error;
            std::vector<MarqueeLabel*> marquees;
            marqueesIn(*drawn->window, marquees);
            for (auto* marquee : marquees) {
                SCOPED_TRACE(marquee->text());
                EXPECT_FALSE(marquee->awayFromHome());
                if (!marquee->labelize()) {
                    EXPECT_FALSE(marquee->labelShouldScroll()) << "drawn as a scroll";
                    whole += marquee->text().empty() ? 0 : 1;
                    continue;
                }
                ++elided;
                const auto& text = marquee->sublabel();
                EXPECT_LE(text.frame().maxX(), marquee->bounds().width() + 0.5);
                EXPECT_GE(text.frame().minX(), -0.5);
                EXPECT_EQ(text.lineBreakMode(), ui::LineBreakMode::byTruncatingTail);
                EXPECT_GT(text.sizeThatFits({1e6, 1e6}).width, text.frame().width()) << "it would have fitted whole";
            }
            drawn->window->setHidden(true);
        }
        EXPECT_GT(whole, 0u) << "the tiles' short titles";
        EXPECT_GT(elided, 0u) << "the gallery's running labels are wider than their place";
    }
}

// The category tiles are drawn as the browser lays out a level, two a row, each half the
// screen wide: every category's name is read whole on its tile, in either language and on the
// narrow phone too, not cut by an ellipsis nor left to run.
TEST_F(FixtureLook, TheCategoryTilesShowTheirWholeNames) {
    const DemoThemeFiles theme(makeTempDir("theme"));
    ASSERT_TRUE(theme.ready());
    registerRenderableScreens(ui::ScreenRegistry::shared());
    const std::string name = "Categories/CategoryTiles";
    for (const char* language : {"en", "he"}) {
        for (const auto& device : {ui::DeviceProfile::compact(), ui::DeviceProfile::standard()}) {
            SCOPED_TRACE(std::string(language) + " " + device.name);
            ASSERT_TRUE(theme.install(root() / (std::string(language) + "-" + device.name), language));
            render::ScreenShotOptions shot;
            shot.device = device;
            shot.beforeDrawing = beforeDrawingFor(name);
            std::string error;
            const auto drawn = render::drawRegisteredScreen(ui::ScreenRegistry::shared(), name, shot, &error);
            ASSERT_TRUE(drawn) << error;
            const auto tiles = ui::finders::allOfType<CategorySubMainCell>(*drawn->window);
            ASSERT_GE(tiles.size(), 6u);
            for (const auto* tile : tiles) {
                if (!tile->title) continue;
                const auto& title = *tile->title;
                SCOPED_TRACE(title.text());
                EXPECT_FALSE(title.text().empty());
                EXPECT_EQ(title.restingText(), title.text()) << "the name ends in an ellipsis";
                EXPECT_FALSE(title.labelShouldScroll()) << "the name is wider than its tile";
            }
            drawn->window->setHidden(true);
        }
    }
}


// The digits of `text`, in order.
std::string digitsOf(const std::string& text) {
    std::string digits;
    for (const char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) != 0) digits += c;
    }
    return digits;
}

// The people and places the gallery shows read as a real shop's: a shopper's address on a domain
// that is no placeholder, phone numbers that are not counted up one by one (nor the "123-4567"
// of a form's hint), a town's postcodes each of their own street, and no two stores the list
// shows as far from the shopper as each other. The shopper's picture is one of her own (her
// initials), not a photo of a loaf nor the SDK's stand-in.
class GalleryPeopleAndStores : public FixtureLook, public ::testing::WithParamInterface<const char*> {};

TEST_P(GalleryPeopleAndStores, ReadAsRealOnes) {
    const std::regex phone("^\\+?[0-9][0-9 -]{8,}[0-9]$");
    const std::regex postcode(", ([0-9]{7})$");
    const std::regex distance("^([0-9]+\\.[0-9]) (km|\u05E7\u05F4\u05DE)$");
    const std::string name = GetParam();
    {
        drawInEachLanguage(name, [&](const render::DrawnScreen& drawn) {
            std::vector<std::string> texts;
            labelTextsIn(*drawn.window, texts);
            ASSERT_FALSE(texts.empty());
            std::vector<long long> numbers;
            std::vector<std::string> postcodes, distances;
            for (const auto& text : texts) {
                SCOPED_TRACE(text);
                EXPECT_EQ(text.find("@example."), std::string::npos) << "a placeholder's address";
                EXPECT_EQ(digitsOf(text).find("1234567"), std::string::npos) << "a form's hint for a number";
                std::smatch m;
                if (std::regex_match(text, phone)) numbers.push_back(std::stoll(digitsOf(text).substr(digitsOf(text).size() - 9)));
                if (std::regex_search(text, m, postcode)) postcodes.push_back(m[1].str());
                if (std::regex_match(text, m, distance)) distances.push_back(m[1].str());
            }
            std::sort(numbers.begin(), numbers.end());
            for (std::size_t i = 1; i < numbers.size(); ++i) {
                EXPECT_GT(numbers[i] - numbers[i - 1], 1000) << numbers[i - 1] << " and " << numbers[i] << " counted up";
            }
            std::sort(postcodes.begin(), postcodes.end());
            for (std::size_t i = 1; i < postcodes.size(); ++i) {
                EXPECT_NE(postcodes[i].substr(0, 5), postcodes[i - 1].substr(0, 5))
                    << postcodes[i - 1] << " and " << postcodes[i] << " on one street";
            }
            std::sort(distances.begin(), distances.end());
            EXPECT_EQ(std::adjacent_find(distances.begin(), distances.end()), distances.end())
                << "two stores at one distance: " << ::testing::PrintToString(distances);
            if (name.ends_with("/ProfileViewController")) {
                const auto* picture = dynamic_cast<const ui::ImageView*>(
                    ui::finders::byIdentifier(*drawn.window, "ProfileViewController_userImageView"));
                ASSERT_TRUE(picture && picture->image());
                const auto stand = Utilities::getImage("UserPicturePlaceholderImage");
                ASSERT_TRUE(stand);
                EXPECT_NE(picture->image()->pixels(), stand->pixels()) << "the SDK's stand-in for a picture";
                // Her initials on a plain disc: most of what is not transparent is one colour,
                // where a photo of a loaf shades from crust to board.
                const auto& pixels = picture->image()->pixels();
                std::map<std::uint32_t, std::size_t> colours;
                std::size_t opaque = 0;
                for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
                    if (pixels[i + 3] < 250) continue;
                    ++opaque;
                    ++colours[(std::uint32_t{pixels[i]} << 16) | (std::uint32_t{pixels[i + 1]} << 8) | pixels[i + 2]];
                }
                ASSERT_GT(opaque, 0u);
                std::size_t most = 0;
                for (const auto& [colour, count] : colours) most = std::max(most, count);
                EXPECT_GT(most, opaque * 6 / 10) << "her picture is a photo, not her initials";
            }
        });
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GalleryPeopleAndStores,
                         ::testing::Values("Basket/ShareContactsView", "KartovaMain/ProfileViewController",
                                           "Profile/ProfileViewController", "Brenmoor/BrenmoorOrderCardFrameCell",
                                           "Brenmoor/BrenmoorStorePickerListView", "StorePicker/StorePickerViewController",
                                           "Login/SmsCode", "Login/EmailPassword"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });


// A product's promotions name one deal on buying more, not two to choose from ("3rd at 1.00₪
// off" or "get 1 free"), on the Velmstad promotion cards and on the checkout's alternatives.
class PromotionTexts : public FixtureLook, public ::testing::WithParamInterface<const char*> {};

TEST_P(PromotionTexts, OfferOneMultiBuyAProduct) {
    // After the badge's picture and the space before the text, when the label holds them.
    const std::regex multiBuy("^(\uFFFC)? *(Buy [0-9]|[0-9]+ for |\u05E7\u05E0\u05D5 [0-9]|[0-9]+ \u05D1-)");
    const std::regex plainPrice("^(\u20AA)?[0-9]+\\.[0-9][0-9](\u20AA)?$");
    {
        drawInEachLanguage(GetParam(), [&](const render::DrawnScreen& drawn) {
            std::vector<std::string> all;
            labelTextsIn(*drawn.window, all);
            const auto promotions =
                std::count_if(all.begin(), all.end(), [&](const std::string& text) { return std::regex_search(text, multiBuy); });
            EXPECT_GT(promotions, 0) << ::testing::PrintToString(all);
            // The texts run card by card: a product's price, then its promotions, each text
            // once or twice (a label and its shadow copy), until the next product's price.
            std::vector<std::set<std::string>> deals;
            for (const auto& text : all) {
                if (std::regex_match(text, plainPrice)) deals.emplace_back();
                if (!deals.empty() && std::regex_search(text, multiBuy)) deals.back().insert(text);
            }
            EXPECT_FALSE(deals.empty()) << ::testing::PrintToString(all);
            for (const auto& offered : deals) EXPECT_LE(offered.size(), 1u) << ::testing::PrintToString(offered);
        });
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PromotionTexts,
                         ::testing::Values("Velmstad/VelmstadPurchaseProductPromoCell", "Purchase/PurchaseAltProductsViewController"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });


// The place look-up is drawn with the place the shopper chose pinned on its map, where the map
// shows under the suggestions of what she types next, not a map without a pin.
TEST_F(FixtureLook, ThePlaceLookUpsMapPinsTheChosenPlaceInSight) {
    drawInEachLanguage("Brenmoor/PlacesAutocompleteView", [&](const render::DrawnScreen& drawn) {
        auto* places = ui::finders::firstOfType<PlacesAutocompleteView>(*drawn.window);
        ASSERT_TRUE(places && places->mapView && places->resultsTableView);
        const auto& map = *places->mapView;
        ASSERT_EQ(map.annotations().size(), 1u);
        const auto pin = map.convertCoordinate(map.annotations().front()->coordinate());
        EXPECT_TRUE(map.bounds().contains(pin)) << pin.x << ", " << pin.y;
        const auto results = places->resultsTableView->convertRectTo(places->resultsTableView->bounds(), &map);
        EXPECT_GT(pin.y, results.maxY()) << "the pin lies under the suggestions";
        EXPECT_GT(places->resultsTableView->numberOfRows(0), 0);
    });
}

// The basket bar's count stands at its cart's shoulder: read along the cart's box up to where the
// count's text begins, the cart's ink runs to within a few points of it, in either language.
TEST_F(FixtureLook, TheBasketBarsCountStandsBesideItsCart) {
    drawInEachLanguage("Shelf/ShelfViewController", [&](const render::DrawnScreen& drawn) {
        const auto* panel = ui::finders::firstOfType<BasketViewTopPanel>(*drawn.window);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->basketLabelImageView && panel->basketNumberLabel);
        const auto box = panel->basketLabelImageView->convertRectTo(panel->basketLabelImageView->bounds(), nullptr);
        const auto count = panel->basketNumberLabel->convertRectTo(panel->basketNumberLabel->bounds(), nullptr);
        ASSERT_GT(box.width(), 0);
        const auto& image = *drawn.image;
        const double scale = image.scale() > 0 ? image.scale() : 1;
        const auto ground = image.pixel(static_cast<int>((box.maxX() - 1) * scale), static_cast<int>(box.minY() * scale));
        double inkRight = box.minX();
        for (double y = box.minY(); y < box.maxY(); y += 0.5) {
            for (double x = box.minX(); x < std::min(box.maxX(), count.minX()); x += 0.5) {
                const auto p = image.pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
                const double d = std::abs(p.red - ground.red) + std::abs(p.green - ground.green) + std::abs(p.blue - ground.blue);
                if (d > 0.3 && x > inkRight) inkRight = x;
            }
        }
        ASSERT_GT(inkRight, box.minX()) << "no cart drawn";
        EXPECT_LE(count.minX() - inkRight, 7.0) << "the count floats away from its cart";
    });
}

// The basket bar's cart faces the way the shopper reads: its handle, the picture's topmost ink,
// stands at its left in English and at its right in Hebrew, the cart's front towards the line's end.
TEST_F(FixtureLook, TheBasketBarsCartFacesTheReadingWay) {
    drawInEachLanguage("Shelf/ShelfViewController", [&](const render::DrawnScreen& drawn) {
        const auto* panel = ui::finders::firstOfType<BasketViewTopPanel>(*drawn.window);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->basketLabelImageView && panel->basketNumberLabel);
        const auto box = panel->basketLabelImageView->convertRectTo(panel->basketLabelImageView->bounds(), nullptr);
        const auto& image = *drawn.image;
        const double scale = image.scale() > 0 ? image.scale() : 1;
        const auto ground = image.pixel(static_cast<int>((box.minX() + 1) * scale), static_cast<int>((box.maxY() - 1) * scale));
        const double end = std::min(box.maxX(), panel->basketNumberLabel->convertRectTo(panel->basketNumberLabel->bounds(), nullptr).minX());
        // The first row with ink, read down from the box's top.
        double sum = 0;
        int inked = 0;
        for (double y = box.minY(); y < box.maxY() && inked == 0; y += 0.5) {
            for (double x = box.minX(); x < end; x += 0.5) {
                const auto p = image.pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
                if (std::abs(p.red - ground.red) + std::abs(p.green - ground.green) + std::abs(p.blue - ground.blue) > 0.3) {
                    sum += x;
                    ++inked;
                }
            }
        }
        ASSERT_GT(inked, 0) << "no cart drawn";
        const double handle = sum / inked;
        if (Utilities::isRTL()) {
            EXPECT_GT(handle, box.midX()) << "the cart faces against the reading way";
        } else {
            EXPECT_LT(handle, box.midX()) << "the cart faces against the reading way";
        }
    });
}

}  // namespace
}  // namespace kartova::tools
