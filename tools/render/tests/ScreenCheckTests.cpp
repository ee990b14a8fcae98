// Every registered screen with its fixture, in both languages on two device sizes, drawn and
// checked for what a shopper would take for a fault. The screens are dealt into parts by name,
// each part a case of its own (a process of its own, run beside the others): drawn all in one
// process they were the run's longest test, left running alone on one core at the end. Findings not yet mended are
// listed in known-screen-findings.txt; the list may only shrink: a finding not on it fails. A line
// of it that no longer shows is named, not failed: a mended finding is taken off the list by
// whoever mends it.
#include "DemoTheme.hpp"
#include "GeneratedCatalogues.hpp"
#include "ScreenCatalogue.hpp"
#include "LookTestSupport.hpp"
#include "ScreenGallery.hpp"

#include "foundation/PreferredLanguages.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultCheckoutManager.hpp"
#include "kartova/checkout/DefaultCheckoutPriceObject.hpp"
#include "kartova/checkout/views/DefaultPurchaseDataCell.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/keys/ThemeKeysSplash.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/shelf/search/BarcodeReaderView.hpp"
#include "capture/CaptureSession.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/signin/LoginViewController.hpp"
#include "kartova/signin/TitleView.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/util/Utilities.hpp"
#include "render/PangoTextMeasurer.hpp"
#include "render/ScreenShots.hpp"
#include "support/KartovaTest.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextMeasurer.hpp"
#include "ui/views/TableView.hpp"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <regex>
#include <string>
#include <string_view>

namespace kartova::tools {
namespace {

// "<Storyboard/Screen>\t<language>\t<device>\t<kind>\t<view path>"
std::string lineOf(const GalleryEntry& entry, const ScreenFinding& finding) {
    return entry.name() + "\t" + entry.language + "\t" + entry.device + "\t" + finding.kind + "\t" + finding.path;
}

// The finding a known line names: its first five fields (a sixth, why it stays, is for the reader).
std::string findingOfLine(const std::string& line) {
    std::size_t at = std::string::npos;
    for (int field = 0; field < 5; ++field) {
        at = line.find('\t', at + 1);
        if (at == std::string::npos) return line;
    }
    return line.substr(0, at);
}

std::set<std::string> readKnownFindings(const std::filesystem::path& file) {
    std::set<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.starts_with("#")) continue;
        lines.insert(findingOfLine(line));
    }
    return lines;
}

constexpr int kScreenCheckParts = 4;

// Stable across builds and machines, so a screen stays in its part (FNV-1a).
int partOf(std::string_view screen) {
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : screen) hash = (hash ^ c) * 16777619u;
    return static_cast<int>(hash % kScreenCheckParts);
}

std::string screenOfLine(const std::string& line) { return line.substr(0, line.find('\t')); }

// The pages a shopper meets on every visit, drawn on every phone the gallery knows (the others on
// a standard and a small one): the checkout, the home page and the profile.
const std::set<std::string> kEveryDevicePages{"Purchase/PurchaseCheckoutViewController", "Home/HomePage",
                                              "KartovaMain/HomePageController", "Brenmoor/HomePage",
                                              "KartovaMain/ProfileViewController", "Profile/ProfileViewController"};

class ScreenCheck : public PangoLookTest, public ::testing::WithParamInterface<int> {};

using DemoLook = DemoScreenLook<test::KartovaTest>;

// A known line may say why it stays after the finding's five fields; the finding is the same.
TEST(KnownScreenFindings, ALinesReasonIsNoPartOfItsFinding) {
    const std::string finding = "Home/HomePage\the\tstandard\ticon-not-mirrored\tWindow/View/Button/ImageView";
    EXPECT_EQ(findingOfLine(finding), finding);
    EXPECT_EQ(findingOfLine(finding + "\tthe bar keeps its button at its left end"), finding);
    EXPECT_EQ(findingOfLine("Home/HomePage\the"), "Home/HomePage\the");
}

// A Hebrew drawing asked for without the English one is still judged by it: the gallery draws
// the English one for that. A close button left at the right in Hebrew is found; one that moves
// to the left is not.
TEST(ScreenGallery, AHebrewDrawingAloneIsJudgedByTheEnglishOne) {
    for (const bool mirrors : {false, true}) {
        SCOPED_TRACE(mirrors ? "the button moves to the left" : "the button stays at the right");
        const auto registration = [mirrors](ui::ScreenRegistry& registry) {
            registry.registerScreen("Check", "CornerButton", ui::ScreenRegistry::factoryOf<ui::ViewController>(),
                                    [mirrors](ui::ViewController&) {
                                        const ui::Float width = ui::Screen::main().bounds().width();
                                        auto page = std::make_shared<ui::View>(ui::Screen::main().bounds());
                                        page->setBackgroundColor(ui::Color::white());
                                        const bool left = mirrors && Utilities::isRTL();
                                        auto close = std::make_shared<ui::Button>(ui::Rect{left ? 12 : width - 40, 28, 28, 28});
                                        close->setAccessibilityIdentifier("close");
                                        close->setBackgroundColor(ui::Color::rgb255(11, 110, 79));
                                        page->addSubview(close);
                                        return page;
                                    });
        };
        GalleryOptions options;
        options.languages = {"he"};
        const auto entries = drawGallery(registration, options);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].language, "he");
        const auto& findings = entries[0].findings;
        const auto moved = std::count_if(findings.begin(), findings.end(),
                                         [](const ScreenFinding& finding) { return finding.kind == "control-not-mirrored"; });
        EXPECT_EQ(moved, mirrors ? 0 : 1);
    }
}

// What a gallery's shared folder keeps, for every process that draws from it, is made once and
// told apart by all it is made from: one catalogue for each spec (the Hebrew one beside the
// English one), each copied whole into the homes that show it, and a drawn picture read back
// instead of drawn again. Nothing half-written stays behind.
class SharedGalleryFolder : public test::KartovaTest {
protected:
    void TearDown() override {
        setGallerySharedFolder({});
        KartovaTest::TearDown();
    }
};

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SharedGalleryFolder, KeepsWhatEachSpecMakesOnce) {
    const auto shared = makeTempDir("shared");
    setGallerySharedFolder(shared);
    catalog_generator::CatalogSpec english;
    english.products = 12;
    auto hebrew = english;
    hebrew.language = "he";
    writeGeneratedCatalogue(english, root() / "english.kdb");
    writeGeneratedCatalogue(hebrew, root() / "hebrew.kdb");
    writeGeneratedCatalogue(english, root() / "english-again.kdb");
    std::size_t catalogues = 0;
    for (const auto& entry : std::filesystem::directory_iterator(shared)) {
        catalogues += entry.path().extension() == ".kdb" ? 1 : 0;
    }
    EXPECT_EQ(catalogues, 2u);
    const auto englishBytes = fileBytes(root() / "english.kdb");
    ASSERT_FALSE(englishBytes.empty());
    EXPECT_TRUE(fileBytes(root() / "english-again.kdb") == englishBytes) << "the English catalogue was written anew";
    EXPECT_FALSE(fileBytes(root() / "hebrew.kdb") == englishBytes) << "the Hebrew home got the English catalogue";

    int drawn = 0;
    const auto draw = [&] {
        ++drawn;
        return std::string("a picture's bytes");
    };
    const auto name = gallerySharedName("picture\x1f" "en", "png");
    EXPECT_EQ(gallerySharedBytes(name, draw), "a picture's bytes");
    EXPECT_EQ(gallerySharedBytes(name, draw), "a picture's bytes");
    EXPECT_EQ(drawn, 1);
    EXPECT_NE(gallerySharedName("picture\x1f" "he", "png"), name);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(shared)) {
        EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos) << entry.path();
    }
}

TEST_P(ScreenCheck, EveryRegisteredScreenShowsOnlyItsKnownFindings) {
    const int part = GetParam();
    GalleryOptions options;
    options.languages = {"en", "he"};
    options.devices = {ui::DeviceProfile::standard(), ui::DeviceProfile::compact()};
    options.devicesOf = [&options](const std::string& name) {
        return kEveryDevicePages.contains(name) ? ui::DeviceProfile::all() : options.devices;
    };
    options.folder = std::filesystem::path(KARTOVA_SCREEN_GALLERY_DIR) / ("part-" + std::to_string(part));
    options.include = [part](const std::string& name) { return partOf(name) == part; };
    const auto started = std::chrono::steady_clock::now();
    std::vector<GalleryEntry> entries;
    {
#if defined(__SANITIZE_ADDRESS__)
        // This check is about what screens look like; what a screen leaks is its own tests'
        // business, and a hundred screens in one process would pile up every screen's leaks here.
        const __lsan::ScopedDisabler leaksBelongToTheScreensOwnTests;
#endif
        entries = drawGallery(registerRenderableScreens, options);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_FALSE(entries.empty());
    EXPECT_TRUE(writeGalleryIndex(options.folder, entries));

    auto known = readKnownFindings(KARTOVA_KNOWN_SCREEN_FINDINGS);
    std::erase_if(known, [part](const std::string& line) { return partOf(screenOfLine(line)) != part; });
    std::set<std::string> seen;
    std::ostringstream fresh;
    std::map<std::string, std::set<std::string>> failingScreens;  // per language
    std::set<std::string> screens;
    std::ofstream current(options.folder / "findings.txt", std::ios::trunc);
    for (const auto& entry : entries) {
        screens.insert(entry.name());
        if (!entry.findings.empty()) failingScreens[entry.language].insert(entry.name());
        for (const auto& finding : entry.findings) {
            const auto line = lineOf(entry, finding);
            current << line << "\n";
            seen.insert(line);
            if (!known.contains(line)) {
                fresh << "  " << entry.name() << " (" << entry.language << ", " << entry.device << "): " << finding.kind
                      << " at " << (finding.path.empty() ? "the screen" : finding.path) << ": " << finding.detail << "\n";
            }
        }
    }
    std::ostringstream gone;
    for (const auto& line : known) {
        if (!seen.contains(line)) gone << "  " << line << "\n";
    }
    EXPECT_TRUE(fresh.str().empty()) << "findings that are not on the known list (mend them):\n" << fresh.str();
    if (!gone.str().empty()) {
        std::printf("known findings that no longer show (take them off %s):\n%s", KARTOVA_KNOWN_SCREEN_FINDINGS,
                    gone.str().c_str());
    }
    for (const char* language : {"en", "he"}) {
        std::printf("screens without findings in %s: %zu of %zu\n", language,
                    screens.size() - failingScreens[language].size(), screens.size());
    }
    std::printf("%zu pictures checked in %.1f s; the gallery is %s\n", entries.size(), seconds,
                (options.folder / "index.html").c_str());
}

// Screens are drawn as the window shell shows them (texts in the language's direction inside
// left-to-right containers), on a device set to the reader's language.
TEST_F(DemoLook, TakesTheWindowShellsDirectionsForItsLanguage) {
    const DemoThemeFiles theme(makeTempDir("theme"));
    ASSERT_TRUE(theme.ready());
    const auto page = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 100});
    const auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, 320, 20});
    page->addSubview(label);
    const auto table = std::make_shared<ui::TableView>(ui::Rect{0, 20, 320, 80});
    page->addSubview(table);
    struct Case {
        const char* language;
        ui::LayoutDirection text;
    };
    for (const auto& [language, text] : {Case{"he", ui::LayoutDirection::rightToLeft},
                                         Case{"en", ui::LayoutDirection::leftToRight}}) {
        ASSERT_TRUE(theme.install(root() / language, language));
        ASSERT_FALSE(foundation::preferredLanguages().empty());
        EXPECT_TRUE(foundation::preferredLanguages().front().starts_with(language)) << "the device speaks the reader's language";
        EXPECT_EQ(page->effectiveUserInterfaceLayoutDirection(), ui::LayoutDirection::leftToRight) << language;
        EXPECT_EQ(label->effectiveUserInterfaceLayoutDirection(), text) << language;
        EXPECT_EQ(table->effectiveUserInterfaceLayoutDirection(), text) << language;
    }
}

const ui::Label* labelWithIdentifier(const ui::View& view, std::string_view identifier) {
    if (const auto* label = dynamic_cast<const ui::Label*>(&view); label && view.accessibilityIdentifier() == identifier) {
        return label;
    }
    for (const auto& sub : view.subviews()) {
        if (const auto* found = labelWithIdentifier(*sub, identifier)) return found;
    }
    return nullptr;
}

// The Brenmoor summary page is drawn over a catalogue, as a shopper meets it after a download:
// its amounts carry the currency of the catalogue's retailer, not the "$" of a start without one.
TEST_F(DemoLook, TheBrenmoorSummaryPageIsDrawnInTheCataloguesCurrency) {
    const DemoThemeFiles theme(makeTempDir("theme"));
    ASSERT_TRUE(theme.ready());
    registerRenderableScreens(ui::ScreenRegistry::shared());
    ASSERT_TRUE(theme.install(root() / "he", "he"));
    std::string error;
    const auto drawn = render::drawRegisteredScreen(ui::ScreenRegistry::shared(), "Purchase/BrenmoorSummaryViewController",
                                                    {}, &error);
    ASSERT_TRUE(drawn) << error;
    // Written as the app writes every amount (the symbol where Brenmoor's shelf puts it, before
    // the figures), the discount taken off with its minus kept in front in the Hebrew line.
    const std::pair<const char*, const char*> amounts[] = {{"priceValueLabel", "\u20AA186.40"},
                                                           {"discountValueLabel", "\u200E-\u20AA12.50"},
                                                           {"shippingValueLabel", "\u20AA19.90"},
                                                           {"totalValueLabel", "\u20AA193.80"}};
    for (const auto& [outlet, amount] : amounts) {
        const auto* label = labelWithIdentifier(drawn->screen->view(), std::string("BrenmoorSummaryViewController_") + outlet);
        ASSERT_NE(label, nullptr) << outlet;
        EXPECT_EQ(label->text(), amount) << outlet;
    }
    drawn->window->setHidden(true);
}

// The default summary page and its header read the checkout's prices as the backend wrote them,
// to the cent and with the currency, as the checkout page before them writes an amount (the sign,
// a blank, the digits): the checkout is priced before they are drawn, as the checkout page leaves it.
TEST_F(DemoLook, TheSummaryHeadersShowTheCheckoutsPricesToTheCent) {
    const DemoThemeFiles theme(makeTempDir("theme"));
    ASSERT_TRUE(theme.ready());
    registerRenderableScreens(ui::ScreenRegistry::shared());
    ASSERT_TRUE(theme.install(root() / "en", "en"));
    for (const char* name : {"Purchase/PurchaseSummuryViewController", "Purchase/DefaultHeaderPurchaseSummury"}) {
        SCOPED_TRACE(name);
        std::string error;
        const auto drawn = render::drawRegisteredScreen(ui::ScreenRegistry::shared(), name, {}, &error);
        ASSERT_TRUE(drawn) << error;
        std::string price;
        for (const char* outlet : {"priceValueLabel", "discountValueLabel", "deliveryValueLabel", "totalValueLabel"}) {
            const auto* label =
                labelWithIdentifier(drawn->screen->view(), std::string("DefaultPurchaseHeaderSummuryView_") + outlet);
            ASSERT_NE(label, nullptr) << outlet;
            const auto text = label->text();
            EXPECT_TRUE(std::regex_match(text, std::regex("-?\u20AA [0-9]+\\.[0-9]{2}"))) << outlet << ": " << text;
            if (std::string(outlet) == "priceValueLabel") price = text;
        }
        EXPECT_NE(price, "\u20AA 0.00") << "the basket's products are priced";
        drawn->window->setHidden(true);
    }
}

// The slot popup is drawn over the checkout that raised it: the window it shows chosen is the
// checkout's, and the price card behind it charges that window's price for the delivery, as the
// demo backend priced the checkout with it.
TEST_F(DemoLook, TheSlotPopupsCheckoutChargesTheChosenWindowForItsDelivery) {
    drawInEachLanguage("Purchase/PurchaseTimeslotsPopupView", [&](const render::DrawnScreen& drawn) {
        const auto checkout = DefaultCheckoutManager::manager().current();
        ASSERT_TRUE(checkout && checkout->prices && checkout->shippingDetails && checkout->shippingDetails->activeTimeslot);
        const auto slotPrice = DefaultCheckoutPriceObject::number(checkout->shippingDetails->activeTimeslot->price().value_or(""));
        ASSERT_TRUE(slotPrice) << "the window shown chosen has a price";
        EXPECT_GT(*slotPrice, 0);
        const auto charged = DefaultCheckoutPriceObject::number(checkout->prices->delivery);
        ASSERT_TRUE(charged) << checkout->prices->delivery;
        EXPECT_NEAR(*charged, *slotPrice, 0.005);
        // What the shopper reads on the page behind the popup.
        const auto* delivery = labelWithIdentifier(*drawn.window, "BrenmoorPurchaseHeaderSummaryView_deliveryValueLabel");
        ASSERT_NE(delivery, nullptr);
        EXPECT_EQ(delivery->text(), PlatformCurrencySymbol() + " " + DefaultCheckoutPriceObject::money(*slotPrice));
    });
}

// The category tiles are laid two a row over the screen they are drawn on, the first where the
// reader starts: on a narrow phone no tile runs past the edge with its name cut.
TEST_F(DemoLook, TheCategoryTilesFitTheScreenFromTheReadersSide) {
    const DemoThemeFiles theme(makeTempDir("theme"));
    ASSERT_TRUE(theme.ready());
    registerRenderableScreens(ui::ScreenRegistry::shared());
    for (const char* language : {"en", "he"}) {
        for (const auto& device : {ui::DeviceProfile::compact(), ui::DeviceProfile::standard()}) {
            SCOPED_TRACE(std::string(language) + " " + device.name);
            ASSERT_TRUE(theme.install(root() / (std::string(language) + "-" + device.name), language));
            render::ScreenShotOptions shot;
            shot.device = device;
            std::string error;
            const auto drawn = render::drawRegisteredScreen(ui::ScreenRegistry::shared(), "Categories/CategoryTiles", shot, &error);
            ASSERT_TRUE(drawn) << error;
            const auto& page = drawn->screen->view();
            std::vector<ui::Rect> tiles;
            for (const auto& tile : page.subviews()) tiles.push_back(tile->frame());
            ASSERT_GE(tiles.size(), 3u) << "a full row of tiles";
            for (const auto& frame : tiles) EXPECT_TRUE(page.bounds().contains(frame)) << frame.minX() << " " << frame.maxX();
            if (std::string(language) == "he") {
                EXPECT_GT(tiles[0].minX(), tiles[1].minX()) << "the first tile on the right";
            } else {
                EXPECT_LT(tiles[0].minX(), tiles[1].minX()) << "the first tile on the left";
            }
            drawn->window->setHidden(true);
        }
    }
}

void collectLabelTexts(const ui::View& view, std::vector<std::string>& texts) {
    if (const auto* label = dynamic_cast<const ui::Label*>(&view)) texts.push_back(label->text());
    for (const auto& sub : view.subviews()) collectLabelTexts(*sub, texts);
}

// The first view of a kind in a tree, depth first.
template <class T>
const T* findFirst(const ui::View& view) {
    if (const auto* match = dynamic_cast<const T*>(&view)) return match;
    for (const auto& sub : view.subviews()) {
        if (const auto* found = findFirst<T>(*sub)) return found;
    }
    return nullptr;
}

// A basket shared with the shopper is pulled up over the shelf, as the shopper's own basket is:
// the shelf shows above it (not a blank page) and its amounts are in the catalogue's currency,
// not the "$" of a start without one.
TEST_F(DemoLook, ThePendingSharedBasketIsDrawnOverTheShelfInTheCataloguesCurrency) {
    const DemoThemeFiles theme(makeTempDir("theme"));
    ASSERT_TRUE(theme.ready());
    registerRenderableScreens(ui::ScreenRegistry::shared());
    // One language: the fixture does not depend on it, and the shelf behind is costly to draw.
    ASSERT_TRUE(theme.install(root() / "he", "he"));
    std::string error;
    const auto drawn =
        render::drawRegisteredScreen(ui::ScreenRegistry::shared(), "Basket/BasketPendingShareView", {}, &error);
    ASSERT_TRUE(drawn) << error;
    const auto* strip = findFirst<ShelfScrollView>(*drawn->window);
    ASSERT_NE(strip, nullptr) << "the shelf is behind the panel";
    EXPECT_FALSE(strip->isHidden());
    EXPECT_EQ(PlatformCurrencySymbol(), "\u20AA") << "the catalogue's currency";
    std::vector<std::string> texts;
    collectLabelTexts(*drawn->window, texts);
    for (const auto& text : texts) EXPECT_EQ(text.find('$'), std::string::npos) << text;
    drawn->window->setHidden(true);
}

// The microphone prompt is a banner over the shelf: the shelf shows behind it, not a flat page.
TEST_F(DemoLook, TheMicrophonePromptIsDrawnOverTheShelf) {
    const DemoThemeFiles theme(makeTempDir("theme"));
    ASSERT_TRUE(theme.ready());
    registerRenderableScreens(ui::ScreenRegistry::shared());
    ASSERT_TRUE(theme.install(root() / "en", "en"));
    std::string error;
    const auto drawn = render::drawRegisteredScreen(ui::ScreenRegistry::shared(), "Shelf/VoicePermission", {}, &error);
    ASSERT_TRUE(drawn) << error;
    const auto* strip = findFirst<ShelfScrollView>(*drawn->window);
    ASSERT_NE(strip, nullptr) << "the shelf is behind the prompt";
    EXPECT_FALSE(strip->isHidden());
    const auto ground = drawn->screen->view().backgroundColor();
    EXPECT_TRUE(!ground || ground->isClear()) << "the page behind shows through";
    drawn->window->setHidden(true);
}

// The barcode panel opens over the shelf: above its strip the shopper still sees the shelf's
// page, not a flat colour.
TEST_F(DemoLook, TheBarcodePanelsAreDrawnOverTheShelf) {
    const DemoThemeFiles theme(makeTempDir("theme"));
    ASSERT_TRUE(theme.ready());
    registerRenderableScreens(ui::ScreenRegistry::shared());
    ASSERT_TRUE(theme.install(root() / "en", "en"));
    for (const char* name : {"Shelf/BarcodeReader", "Shelf/BarcodeReaderScanning", "Shelf/BarcodeReaderMessage"}) {
        SCOPED_TRACE(name);
        std::string error;
        const auto drawn = render::drawRegisteredScreen(ui::ScreenRegistry::shared(), name, {}, &error);
        ASSERT_TRUE(drawn) << error;
        const auto* strip = findFirst<ShelfScrollView>(*drawn->window);
        ASSERT_NE(strip, nullptr) << "the shelf is behind the panel";
        EXPECT_FALSE(strip->isHidden());
        const auto* reader = findFirst<BarcodeReaderView>(drawn->screen->view());
        ASSERT_NE(reader, nullptr);
        const auto panel = reader->convertRectTo(reader->bounds(), drawn->window.get());
        ASSERT_GT(panel.minY(), 100);
        const ui::Rect above{0, 0, drawn->window->bounds().width(), panel.minY()};
        EXPECT_TRUE(hasContent(*drawn->image, above)) << "the page above the panel is one flat colour";
        drawn->window->setHidden(true);
    }
}

// The sign-in pages' bar carries the retailer's own logo, the picture its theme gives the
// retailer, not the SDK's mark, in both languages.
// The theme's own stand-ins are placeholders too: its grey map where a card's map belongs, beside
// the SDK's; the retailer's logo is a picture of its own.
TEST_F(DemoLook, TheThemesMapPlaceholderIsAPlaceholderPicture) {
    const DemoThemeFiles theme(makeTempDir("theme"));
    ASSERT_TRUE(theme.ready());
    ASSERT_TRUE(theme.install(root() / "en", "en"));
    const auto& resources = ResourceManager::shared();
    const auto map = resources.UIImageBy(keys::theme::BottomCardViews::mapPlaceholderImage, false);
    const auto logo = resources.UIImageBy(ThemeManager::retailerLogoImage, false);
    ASSERT_TRUE(map && logo);
    const auto placeholders = sdkPlaceholderPictures();
    const auto among = [&](const std::shared_ptr<const ui::Image>& picture) {
        return std::any_of(placeholders.begin(), placeholders.end(),
                           [&](const auto& placeholder) { return placeholder && placeholder->pixels() == picture->pixels(); });
    };
    EXPECT_TRUE(among(map)) << "the grey map stands in for a card's map";
    EXPECT_FALSE(among(logo)) << "the retailer's logo is a picture of its own";
}

TEST_F(DemoLook, TheSignInBarShowsTheRetailersLogo) {
    drawInEachLanguage("Login/WalkThrough", [&](const render::DrawnScreen& drawn) {
        const auto* container = dynamic_cast<const LoginViewController*>(drawn.screen.get());
        ASSERT_NE(container, nullptr);
        ASSERT_TRUE(container->titleView());
        const auto& picture = container->titleView()->retailerImage();
        ASSERT_TRUE(picture && picture->image());
        EXPECT_GT(picture->alpha(), 0.99) << "the bar shows its picture, not a title";
        const auto& resources = ResourceManager::shared();
        const auto logo = resources.UIImageBy(ThemeManager::retailerLogoImage, false);
        const auto mark = resources.UIImageBy(keys::theme::SplashScreen::kartovaLogoImage, false);
        ASSERT_TRUE(logo && mark);
        ASSERT_FALSE(logo->pixels() == mark->pixels()) << "the theme tells the two apart";
        EXPECT_TRUE(picture->image()->pixels() == logo->pixels()) << "the bar shows another picture than the retailer's logo";
        EXPECT_FALSE(picture->image()->pixels() == mark->pixels()) << "the bar shows the SDK's mark";
    });
}

// A reader drawn with its camera on shows what the camera sees (a code held up to it) under its
// laser, not the black of a camera that never got a picture.
TEST_F(DemoLook, TheCodeReadersShowTheCodeTheCameraSees) {
    const DemoThemeFiles theme(makeTempDir("theme"));
    ASSERT_TRUE(theme.ready());
    registerRenderableScreens(ui::ScreenRegistry::shared());
    ASSERT_TRUE(theme.install(root() / "en", "en"));
    for (const char* name : {"Purchase/PurchaseGiftCardsReaderPopupView", "Shelf/BarcodeReaderScanning"}) {
        SCOPED_TRACE(name);
        std::string error;
        const auto drawn = render::drawRegisteredScreen(ui::ScreenRegistry::shared(), name, {}, &error);
        ASSERT_TRUE(drawn) << error;
        // The screen's own reader, not one of the page behind it (the shelf keeps its panel closed).
        const auto* reader = findFirst<BarcodeReaderView>(drawn->screen->view());
        ASSERT_NE(reader, nullptr);
        ASSERT_TRUE(reader->previewLayer);
        EXPECT_FALSE(reader->previewLayer->isHidden());
        EXPECT_TRUE(reader->previewLayer->contents()) << "the camera was shown nothing";
        const auto area = reader->convertRectTo(reader->bounds(), drawn->window.get());
        // The printed label and its bars: no one colour covers most of the reader.
        EXPECT_TRUE(hasContent(*drawn->image, area, 0.25)) << "the reader is one flat colour";
        drawn->window->setHidden(true);
    }
}

// The checkout's address row writes the apartment and the floor with the words of the reader's
// language file: a Hebrew reader meets no English word between her street and her floor.
TEST_F(DemoLook, TheCheckoutsAddressRowNamesApartmentAndFloorInTheReadersLanguage) {
    const DemoThemeFiles theme(makeTempDir("theme"));
    ASSERT_TRUE(theme.ready());
    struct Case {
        const char* language;
        const char* street;
        const char* city;
        const char* expected;
    };
    const Case cases[] = {
        {"en", "Dizengoff", "Tel Aviv", "Dizengoff 50 Tel Aviv, Apartment 7 Floor 3"},
        {"he", "\u05D3\u05D9\u05D6\u05E0\u05D2\u05D5\u05E3", "\u05EA\u05DC \u05D0\u05D1\u05D9\u05D1",
         "\u05D3\u05D9\u05D6\u05E0\u05D2\u05D5\u05E3 50 \u05EA\u05DC \u05D0\u05D1\u05D9\u05D1, "
         "\u05D3\u05D9\u05E8\u05D4 7 \u05E7\u05D5\u05DE\u05D4 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(theme.install(root() / c.language, c.language));
        UserAddress address;
        address.set("addressId", std::int64_t{7});
        address.set("street", db::Value(c.street));
        address.set("house", db::Value("50"));
        address.set("city", db::Value(c.city));
        address.set("apartment", db::Value("7"));
        address.set("floor", db::Value("3"));
        auto checkout = std::make_shared<DefaultCheckoutDataModel>();
        checkout->shippingDetails = DefaultCheckoutShippingData{};
        checkout->shippingDetails->deliveryMethod = DeliveryMethods::homeDelivery;
        checkout->shippingDetails->activeAddress = address;
        const auto row = ui::View::make<DefaultPurchaseDataCell>();
        row->purchaseObject = checkout;
        row->fill(DefaultPurchaseDataViews::addressView);
        EXPECT_EQ(row->valueLabel->text(), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, ScreenCheck, ::testing::Range(0, kScreenCheckParts),
                         [](const ::testing::TestParamInfo<int>& info) { return "part" + std::to_string(info.param); });

}  // namespace
}  // namespace kartova::tools
