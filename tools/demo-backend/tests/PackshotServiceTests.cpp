// Product pictures drawn for the generated catalogue's variants.
#include "CatalogGenerator.hpp"
#include "demobackend/Packshots.hpp"
#include "demobackend/TestBackend.hpp"
#include "ui/images/AnimatedImage.hpp"
#include "ui/images/Image.hpp"
#include "render/ImageContext.hpp"
#include "render/PangoTextMeasurer.hpp"
#include "ui/text/TextMeasurer.hpp"

#include "support/LoopbackClient.hpp"

#include <httplib.h>

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <set>
#include <string>
#include <span>
#include <unistd.h>

namespace kartova::demo {
namespace {

class PackshotServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kartova-packshots-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        std::ofstream(folder / "catalogue.json") << R"({"version": 3, "defaultStoreId": "1"})";
        std::ofstream(folder / "packshots.json")
            << R"({"100001": {"name": "Oat milk", "brand": "Hollow Farm", "measure": 2, "stamp": "9"}})";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static std::shared_ptr<ui::Image> decode(const std::string& body) {
        return ui::Image::decode(std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
    }
    static bool grey(const ui::Image& image) {
        const auto& p = image.pixels();
        for (std::size_t i = 0; i + 3 < p.size(); i += 4) {
            if (p[i + 3] != 0 && (p[i] != p[i + 1] || p[i + 1] != p[i + 2])) return false;
        }
        return true;
    }

    std::filesystem::path folder;
};

// A pack of four shows four bottles in two rows, where the single shows one in the middle.
TEST_F(PackshotServiceTest, DrawsAPackAsItsPackagesSideBySide) {
    std::ofstream(folder / "packshots.json") << R"({"100001": {"name": "Oat milk", "brand": "Hollow Farm", "measure": 2, "stamp": "9"},
        "100001-2": {"name": "Oat milk", "brand": "Hollow Farm", "measure": 2, "stamp": "10", "units": 4}})";
    DemoBackend backend(BackendOptions{.dataFolder = projectFixturesFolder(), .catalogueFolder = folder});
    ASSERT_TRUE(backend.start());
    auto http = test::loopbackClient(backend.baseURL());
    const auto single = http.Get("/img/products/100001/medium/1");
    const auto pack = http.Get("/img/products/100001-2/medium/1");
    ASSERT_TRUE(single && pack);
    const auto one = decode(single->body);
    const auto four = decode(pack->body);
    ASSERT_TRUE(one && four);
    ASSERT_EQ(four->pixelWidth(), 400);
    const auto drawnAt = [](const ui::Image& image, int x, int y) {
        return image.pixels()[(static_cast<std::size_t>(y) * image.pixelWidth() + x) * 4 + 3] != 0;
    };
    EXPECT_TRUE(drawnAt(*one, 200, 200));
    EXPECT_FALSE(drawnAt(*one, 100, 100));
    EXPECT_FALSE(drawnAt(*four, 200, 100)) << "between the two bottles of a row";
    EXPECT_FALSE(drawnAt(*four, 200, 300));
    for (const auto& [x, y] : {std::pair{150, 100}, {250, 100}, {150, 300}, {250, 300}}) {
        EXPECT_TRUE(drawnAt(*four, x, y)) << x << "," << y;
    }
}

TEST_F(PackshotServiceTest, DrawsEachListedVariantAtItsSizeAndPointsTheImagesHere) {
    DemoBackend backend(BackendOptions{.dataFolder = projectFixturesFolder(), .catalogueFolder = folder});
    ASSERT_TRUE(backend.start());
    auto http = test::loopbackClient(backend.baseURL());

    const auto config = http.Get("/api/app-config/10042?applicationId=10042");
    ASSERT_TRUE(config);
    const auto images = Json::parse(config->body).at("data").at("images");
    EXPECT_EQ(images.at("base_image_url"), backend.baseURL() + "/img");
    EXPECT_EQ(images.at("product_placeholder_url"), backend.baseURL() + "/img/placeholder.png");
    EXPECT_EQ(images.at("product_placeholder_no_picture_url"), backend.baseURL() + "/img/no-picture.png");
    // The checkout header's logo comes from here too: the theme's large mark.
    const std::string topLogo = images.at("top_logo_url");
    ASSERT_EQ(topLogo.rfind(backend.baseURL() + "/", 0), 0u) << topLogo;
    const auto logo = http.Get(topLogo.substr(backend.baseURL().size()));
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->status, 200) << topLogo;
    const auto mark = decode(logo->body);
    ASSERT_TRUE(mark) << topLogo;
    EXPECT_EQ(mark->pixelWidth(), 480);

    struct Case {
        std::string path;
        int status;
        int pixels;
        bool shadow;
    };
    const Case cases[] = {
        {"/img/products/100001/medium/1?9", 200, 400, false},
        {"/img//products/100001/small/1?9", 200, 200, false},  // a base address ending in "/"
        {"/img/products/100001/large/shadow/1", 200, 600, true},
        {"/img/placeholder.png", 200, 400, true},
        {"/img/no-picture.png", 200, 400, true},
        {"/img/products/100002/medium/1", 404, 0, false},      // not in the catalogue
        {"/img/products/100001/huge/1", 404, 0, false},
        {"/img/products/..%2Fcatalogue.json/medium/1", 404, 0, false},
        // The promotions' icons, one per promotion kind, whatever the catalogue.
        {"/img/promotions/3.png", 200, kPromotionIconPixels, false},
        {"/img/promotions/10.png", 200, kPromotionIconPixels, false},
        {"/img/promotions/123.png", 404, 0, false},
        {"/img/promotions/x.png", 404, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto result = http.Get(c.path.c_str());
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        if (c.status != 200) continue;
        EXPECT_EQ(result->get_header_value("Content-Type"), "image/png");
        const auto image = decode(result->body);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth(), c.pixels);
        EXPECT_EQ(grey(*image), c.shadow);
    }
    // Each kind its own colour, the badge a round sticker in the middle of its square (its corner
    // and the middle of its edges clear).
    const auto icon = [&](const char* path) { return decode(http.Get(path)->body); };
    const auto three = icon("/img/promotions/3.png");
    const auto ten = icon("/img/promotions/10.png");
    ASSERT_TRUE(three && ten);
    constexpr int kSide = kPromotionIconPixels;
    EXPECT_NE(three->pixel(kSide / 2, kSide / 4), ten->pixel(kSide / 2, kSide / 4));
    EXPECT_EQ(three->pixel(kSide / 2, kSide / 4).alpha, 1);
    for (const auto& [x, y] : {std::pair{1, 1}, {kSide / 2, 2}, {2, kSide / 2}, {kSide / 2, kSide - 3}, {kSide - 3, kSide / 2}}) {
        EXPECT_EQ(three->pixel(x, y).alpha, 0) << x << "," << y;
    }
}

// A catalogue generated for this backend names it for its promotions' icons, and every one of
// them is served; one generated without an address carries none.
TEST_F(PackshotServiceTest, TheGeneratedPromotionsIconsAreServedHere) {
    DemoBackend backend(BackendOptions{.dataFolder = projectFixturesFolder(), .catalogueFolder = folder});
    ASSERT_TRUE(backend.start());
    auto http = test::loopbackClient(backend.baseURL());
    catalog_generator::CatalogSpec spec;
    spec.products = 20;
    for (const auto& promotion : catalog_generator::generate(spec, 1).promotions) EXPECT_EQ(promotion.icon, "") << promotion.id;
    spec.promotionIconBase = backend.baseURL();
    const auto catalogue = catalog_generator::generate(spec, 1);
    ASSERT_FALSE(catalogue.promotions.empty());
    std::set<std::string> icons;
    for (const auto& promotion : catalogue.promotions) {
        SCOPED_TRACE(promotion.id);
        ASSERT_TRUE(promotion.icon.starts_with(backend.baseURL() + "/img/promotions/")) << promotion.icon;
        icons.insert(promotion.icon);
        const auto answer = http.Get(promotion.icon.substr(backend.baseURL().size()).c_str());
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        const auto image = decode(answer->body);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth(), kPromotionIconPixels);
    }
    EXPECT_EQ(icons.size(), 10u) << "one icon per promotion kind";
}

// The shelf and the basket write a tile's quantity across the middle of its picture: there the
// package shows its plain colour, and its name is printed on the label above.
TEST(Packshot, LeavesItsMiddleToTheTilesQuantity) {
    constexpr int kSide = 240;
    for (const std::int64_t measure : {0, 1, 2}) {
        SCOPED_TRACE("measure " + std::to_string(measure));
        const auto png = packshotPng("Sparkling Cream", "Hollow Farm", measure, kSide, false);
        const auto image = ui::Image::decode(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
        ASSERT_TRUE(image);
        const auto& px = image->pixels();
        const auto at = [&](int x, int y) { return px.data() + (std::size_t(y) * kSide + std::size_t(x)) * 4; };
        // The colours of the package's solid pixels in a band of rows, and whether one is dark (text).
        const auto band = [&](double from, double to) {
            std::set<std::array<int, 3>> colours;
            bool dark = false;
            for (int y = int(from * kSide); y < int(to * kSide); ++y) {
                for (int x = 0; x < kSide; ++x) {
                    const auto* p = at(x, y);
                    if (p[3] != 255) continue;
                    colours.insert({p[0] / 16, p[1] / 16, p[2] / 16});
                    dark = dark || (p[0] < 80 && p[1] < 80 && p[2] < 80);
                }
            }
            return std::make_pair(colours, dark);
        };
        const auto [middle, textInMiddle] = band(0.40, 0.60);
        EXPECT_FALSE(textInMiddle);
        EXPECT_EQ(middle.size(), 1u) << "the middle shows more than the package's colour";
        const auto name = packshotNameArea(measure);
        EXPECT_TRUE(band(name.y, name.y + name.height).second) << "no name on the label";
        // Nor under it, where the shelf writes a weighed product's unit.
        EXPECT_FALSE(band(0.62, 0.95).second) << "dark text under the quantity";
    }
}

// A packshot prints the whole name on its label, however long: every word, in order, each line
// within the label's width and all of them within its height; a short name keeps the largest
// font.
TEST(Packshot, PrintsTheWholeNameWithinItsLabel) {
    const struct {
        const char* name;
        std::int64_t measure;
    } cases[] = {
        {"Family Pack Sparkling Water", 2},
        {"Family Pack Laundry Detergent", 2},
        {"Everyday Portobello Mushrooms", 1},
        {"Premium Dishwasher Tablets", 0},
        {"מים מוגזים במארז משפחתי", 2},
        {"פטריות פורטובלו במארז משפחתי", 1},
        {"Milk", 2},
    };
    // The measurer the picture's text is drawn with.
    const render::PangoTextMeasurer measured;
    const ui::TextMeasurer* measurer = &measured;
    for (const int pixels : {200, 400}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(pixels));
            const auto layout = packshotNameLayout(c.name, c.measure, pixels);
            const auto area = packshotNameArea(c.measure);
            const auto font = ui::Font::boldSystem(layout.fontPixels);
            std::string printed;
            for (const auto& line : layout.lines) {
                printed += (printed.empty() ? "" : " ") + line;
                EXPECT_LE(measurer->width(line, font), area.width * pixels + 0.01) << line;
            }
            EXPECT_EQ(printed, c.name);
            EXPECT_LE(layout.lines.size(), 3u);
            EXPECT_LE(measurer->metrics(font).lineHeight * static_cast<double>(layout.lines.size()),
                      area.height * pixels * 1.05);
            EXPECT_GE(layout.fontPixels, pixels / 30.0) << "readable";
        }
        EXPECT_DOUBLE_EQ(packshotNameLayout("Milk", 2, pixels).fontPixels, pixels / 17.0);
    }
}

// A packshot writes its whole brand inside the package, clear of its edges and corners, on every
// package shape and at every size it is served in: shrunk for a long brand, wrapped where the
// box is tall enough, never running off the package.
TEST(Packshot, WritesTheWholeBrandInsideThePackage) {
    const char* brands[] = {"Greystone Pantry", "Little Orchard Essentials", "Alder & Finch Naturals",
                            "Hollow Farm Kitchen", "Northfield Market", "Kestrel"};
    const render::PangoTextMeasurer measured;
    const ui::TextMeasurer* measurer = &measured;
    for (const int pixels : {200, 400, 600}) {
        for (const std::int64_t measure : {0, 1, 2}) {
            for (const char* brand : brands) {
                SCOPED_TRACE(std::string(brand) + ", measure " + std::to_string(measure) + " at " + std::to_string(pixels));
                const auto layout = packshotBrandLayout(brand, measure, pixels);
                const auto area = packshotBrandArea(measure);
                const auto font = ui::Font::system(layout.fontPixels);
                std::string written;
                for (const auto& line : layout.lines) {
                    written += (written.empty() ? "" : " ") + line;
                    EXPECT_LE(measurer->width(line, font), area.width * pixels + 0.01) << line;
                }
                EXPECT_EQ(written, brand);
                EXPECT_LE(measurer->metrics(font).lineHeight * static_cast<double>(layout.lines.size()),
                          area.height * pixels * 1.05);
                EXPECT_GE(layout.fontPixels, pixels / 40.0) << "readable";

                // In the picture, every pixel of the brand's white text has the package around it
                // for a margin of a sixtieth of the side each way.
                const auto png = packshotPng("Milk", brand, measure, pixels, false);
                const auto image = ui::Image::decode(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
                ASSERT_TRUE(image);
                const auto& px = image->pixels();
                const auto at = [&](int x, int y) { return px.data() + (std::size_t(y) * std::size_t(pixels) + std::size_t(x)) * 4; };
                const auto opaque = [&](int x, int y) {
                    return x >= 0 && y >= 0 && x < pixels && y < pixels && at(x, y)[3] == 255;
                };
                const int margin = pixels / 60;
                const auto name = packshotNameArea(measure);
                // Rows of the name's white band (with its line of antialiasing) are not the brand's.
                const int bandFrom = int((name.y - 0.02) * pixels), bandTo = int((name.y + name.height + 0.02) * pixels);
                int text = 0, outside = 0;
                for (int y = 0; y < pixels; ++y) {
                    if (y >= bandFrom && y <= bandTo) continue;
                    for (int x = 0; x < pixels; ++x) {
                        const auto* p = at(x, y);
                        // Lighter in every channel than a package's colour gets: the brand's white.
                        if (p[3] == 0 || p[0] < 140 || p[1] < 140 || p[2] < 140) continue;
                        ++text;
                        if (!opaque(x - margin, y) || !opaque(x + margin, y) || !opaque(x, y - margin) || !opaque(x, y + margin)) {
                            ++outside;
                        }
                    }
                }
                EXPECT_GT(text, 0) << "no brand drawn";
                EXPECT_EQ(outside, 0) << "brand pixels within the margin of the package's edge";
            }
        }
    }
}

// A product tile lays its promotion badge, a square a 3.5th of its side, over the top left corner
// of its picture (the top right in right-to-left). The promotion's icon stands as a sticker in the
// picture's empty corner: on every package shape, pack, shadow and hop frame, at every size
// served, no pixel is inked by both.
TEST(Packshot, LeavesTheTilesBadgeCornersToThePromotionsSticker) {
    constexpr double kTileBadgeProportion = 3.5;
    const auto sticker = promotionIconImage(1, kPromotionIconPixels);
    ASSERT_TRUE(sticker);
    const auto decoded = [](const std::string& bytes) {
        return ui::Image::decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    };
    int checked = 0;
    for (const int pixels : {100, 200, 400, 600}) {
        // The badges as a tile of the picture's side draws them, in both reading directions.
        render::ImageContext badges(ui::Size{double(pixels), double(pixels)}, false, 1);
        const double side = pixels / kTileBadgeProportion;
        badges.drawImage(*sticker, ui::Rect{0, 0, side, side});
        badges.drawImage(*sticker, ui::Rect{pixels - side, 0, side, side});
        const auto corners = badges.image();
        ASSERT_TRUE(corners);
        const auto overlap = [&](const ui::Image& picture) {
            EXPECT_EQ(picture.pixelWidth(), pixels);
            int both = 0, inked = 0;
            const auto& a = picture.pixels();
            const auto& b = corners->pixels();
            for (std::size_t i = 3; i < a.size() && i < b.size(); i += 4) {
                inked += a[i] != 0;
                both += a[i] != 0 && b[i] != 0;
            }
            EXPECT_GT(inked, pixels * pixels / 8) << "a package is drawn";
            return both;
        };
        for (const std::int64_t measure : {0, 1, 2}) {
            for (const int units : {1, 2, 4, 6}) {
                for (const bool shadow : {false, true}) {
                    SCOPED_TRACE("measure " + std::to_string(measure) + ", " + std::to_string(units) + " units" +
                                 (shadow ? ", shadow" : "") + " at " + std::to_string(pixels));
                    const auto picture = decoded(packshotPng("Sparkling Cream", "Hollow Farm", measure, pixels, shadow, units));
                    ASSERT_TRUE(picture);
                    EXPECT_EQ(overlap(*picture), 0);
                    ++checked;
                }
            }
            SCOPED_TRACE("hopping, measure " + std::to_string(measure) + " at " + std::to_string(pixels));
            const auto gif = animatedPackshotGif("Fizz", "Pop", measure, pixels);
            const auto frames = ui::AnimatedImage::decodeGif(std::span(reinterpret_cast<const std::uint8_t*>(gif.data()), gif.size()));
            ASSERT_NE(frames, nullptr);
            for (const auto& frame : frames->frames()) EXPECT_EQ(overlap(*frame.image), 0);
        }
        SCOPED_TRACE("no picture");
        EXPECT_EQ(overlap(*decoded(packshotPng("", "", 0, pixels, true))), 0);
    }
    EXPECT_EQ(checked, 4 * 3 * 4 * 2);
}

TEST_F(PackshotServiceTest, AnAnimatedProductHopsInAGifWhileItsShadowStaysStill) {
    std::ofstream(folder / "packshots.json")
        << R"({"100001": {"name": "Fizz", "brand": "Pop", "measure": 2, "animated": true}})";
    DemoBackend backend(BackendOptions{.dataFolder = projectFixturesFolder(), .catalogueFolder = folder});
    ASSERT_TRUE(backend.start());
    auto http = test::loopbackClient(backend.baseURL());
    const auto result = http.Get("/img/products/100001/small/1");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "image/gif");
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(result->body.data()), result->body.size());
    const auto frames = ui::AnimatedImage::decodeGif(bytes);
    ASSERT_NE(frames, nullptr);
    ASSERT_EQ(frames->frameCount(), 4u);
    EXPECT_DOUBLE_EQ(frames->loopDuration(), 0.6);
    EXPECT_EQ(frames->size(), (ui::Size{200, 200}));
    EXPECT_NE(frames->frames()[0].image->pixels(), frames->frames()[2].image->pixels()) << "the package moves";
    EXPECT_EQ(frames->frames()[1].image->pixels(), frames->frames()[3].image->pixels()) << "up and back down";

    const auto shadow = http.Get("/img/products/100001/small/shadow/1");
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->get_header_value("Content-Type"), "image/png");
}

TEST_F(PackshotServiceTest, WithoutACatalogueThereAreNoPictures) {
    DemoBackend backend(BackendOptions{.dataFolder = projectFixturesFolder()});
    ASSERT_TRUE(backend.start());
    auto http = test::loopbackClient(backend.baseURL());
    const auto result = http.Get("/img/products/100001/medium/1");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
    const auto config = http.Get("/api/app-config/10042?applicationId=10042");
    ASSERT_TRUE(config);
    EXPECT_NE(Json::parse(config->body).at("data").at("images").at("base_image_url"), backend.baseURL() + "/img");
}

}  // namespace
}  // namespace kartova::demo
