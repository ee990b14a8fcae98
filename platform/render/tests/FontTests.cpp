#include "RenderTest.hpp"

#include "foundation/FileLocations.hpp"
#include "foundation/Log.hpp"
#include "render/FontRegistry.hpp"
#include "render/PangoTextMeasurer.hpp"
#include "render/detail/CairoSupport.hpp"
#include "render/detail/TextEngine.hpp"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace kartova::render {

void PrintTo(const FontRegistry::Face& face, std::ostream* os) {
    *os << "{" << face.family << ", " << face.weight << (face.italic ? ", italic}" : "}");
}

namespace test {
namespace {

constexpr const char* kSerifFile = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

void replaceAll(std::string& data, const std::string& from, const std::string& to) {
    for (auto at = data.find(from); at != std::string::npos; at = data.find(from, at + to.size())) {
        data.replace(at, from.size(), to);
    }
}

std::string utf16be(const std::string& ascii) {
    std::string out;
    for (char c : ascii) out += {'\0', c};
    return out;
}

class FontRegistryTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        previousSink_ = foundation::setLogSink([this](foundation::LogLevel, std::string_view message) {
            std::lock_guard lock(logMutex_);
            logged_.emplace_back(message);
        });
    }
    void TearDown() override {
        foundation::setLogSink(previousSink_);
        RenderTest::TearDown();
    }

    /// The serif test font renamed to "Pantry Serif" (PostScript "PantrySerif"): a font this
    /// machine does not have. The names keep their lengths, so the file stays well formed.
    std::string renamedSerif() {
        std::ifstream in(kSerifFile, std::ios::binary);
        EXPECT_TRUE(in) << "the test font package (fonts-dejavu-core) is missing";
        std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"DejaVu Serif", "Pantry Serif"},
                                       {"DejaVuSerif", "PantrySerif"}}) {
            replaceAll(data, from, to);
            replaceAll(data, utf16be(from), utf16be(to));
        }
        return data;
    }

    /// The same font drawn twice as large: its em square halved (the 'head' table's units per em).
    static std::string twiceAsLarge(std::string font) {
        const auto u16 = [&font](std::size_t at) {
            return static_cast<unsigned>(static_cast<unsigned char>(font[at])) << 8 | static_cast<unsigned char>(font[at + 1]);
        };
        const auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
        const unsigned tables = u16(4);
        for (unsigned i = 0; i < tables; ++i) {
            const std::size_t record = 12 + 16 * std::size_t{i};
            if (font.compare(record, 4, "head") != 0) continue;
            const std::size_t unitsPerEm = u32(record + 8) + 18;
            const unsigned halved = u16(unitsPerEm) / 2;
            font[unitsPerEm] = static_cast<char>(halved >> 8);
            font[unitsPerEm + 1] = static_cast<char>(halved & 0xff);
            return font;
        }
        ADD_FAILURE() << "no head table in the test font";
        return font;
    }

    static std::vector<std::uint8_t> drawn(const ui::Font& font) {
        ui::TextDrawStyle style;
        style.font = font;
        detail::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 30));
        detail::CairoPtr cr(cairo_create(surface.get()));
        detail::drawText(cr.get(), ui::AttributedString("Hamburg"), {0, 0, 120, 30}, style);
        cr.reset();
        return detail::imageFromSurface(surface.get(), 1)->pixels();
    }

    std::filesystem::path writeFile(const std::string& name, const std::string& bytes) {
        const auto path = root() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::size_t logCount() {
        std::lock_guard lock(logMutex_);
        return logged_.size();
    }

    FontRegistry& fonts = FontRegistry::shared();

private:
    foundation::LogSink previousSink_;
    std::mutex logMutex_;
    std::vector<std::string> logged_;
};

TEST_F(FontRegistryTest, InstalledFontsAreFoundByFamilyAndPostScriptName) {
    EXPECT_TRUE(fonts.hasFont("DejaVu Sans"));
    EXPECT_TRUE(fonts.hasFont("dejavu sans"));
    EXPECT_TRUE(fonts.hasFont("DejaVuSans-Bold"));
    const auto families = fonts.familyNames();
    EXPECT_NE(std::find(families.begin(), families.end(), "DejaVu Sans"), families.end());
    const auto names = fonts.fontNames("DejaVu Sans");
    EXPECT_NE(std::find(names.begin(), names.end(), "DejaVuSans-Bold"), names.end());

    EXPECT_EQ(fonts.resolve(ui::Font::named("DejaVuSans-Bold", 12)), (FontRegistry::Face{"DejaVu Sans", 700, false}));
    EXPECT_EQ(fonts.resolve(ui::Font::named("DejaVu Serif", 12).withWeight(ui::FontWeight::semibold)),
              (FontRegistry::Face{"DejaVu Serif", 600, false}));
    EXPECT_EQ(fonts.resolve(ui::Font::italicSystem(12)), (FontRegistry::Face{"DejaVu Sans", 400, true}));
    EXPECT_EQ(logCount(), 0u);
}

TEST_F(FontRegistryTest, MissingFontFallsBackWithOneLogLine) {
    EXPECT_FALSE(fonts.hasFont("NoSuchGrocer-Bold"));
    const ui::Font missing = ui::Font::named("NoSuchGrocer-Bold", 12).withWeight(ui::FontWeight::bold);
    EXPECT_EQ(fonts.resolve(missing), (FontRegistry::Face{"DejaVu Sans", 700, false}));
    EXPECT_EQ(fonts.resolve(missing).family, "DejaVu Sans");
    EXPECT_EQ(logCount(), 1u);

    fonts.setFallbackFamily("DejaVu Serif");
    EXPECT_EQ(fonts.resolve(ui::Font::system(12)).family, "DejaVu Serif");
    EXPECT_EQ(fonts.resolve(missing).family, "DejaVu Serif");
    EXPECT_EQ(logCount(), 1u);
}

TEST_F(FontRegistryTest, RegisteredFileIsFoundAndDrawn) {
    EXPECT_FALSE(fonts.hasFont("Pantry Serif"));
    const auto path = writeFile("pantry.ttf", renamedSerif());
    EXPECT_EQ(fonts.registerFontFile(path), "PantrySerif");
    EXPECT_TRUE(fonts.hasFont("Pantry Serif"));
    EXPECT_TRUE(fonts.hasFont("PantrySerif"));
    const auto names = fonts.fontNames("Pantry Serif");
    EXPECT_EQ(names, std::vector<std::string>{"PantrySerif"});
    EXPECT_EQ(fonts.resolve(ui::Font::named("PantrySerif", 12)), (FontRegistry::Face{"Pantry Serif", 400, false}));

    // Drawn with the registered face: serif glyphs, not the fallback's.
    const auto draw = [](const ui::Font& font) {
        ui::TextDrawStyle style;
        style.font = font;
        detail::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 30));
        detail::CairoPtr cr(cairo_create(surface.get()));
        detail::drawText(cr.get(), ui::AttributedString("Hamburg"), {0, 0, 120, 30}, style);
        cr.reset();
        return detail::imageFromSurface(surface.get(), 1)->pixels();
    };
    EXPECT_EQ(draw(ui::Font::named("PantrySerif", 16)), draw(ui::Font::named("DejaVu Serif", 16)));
    EXPECT_NE(draw(ui::Font::named("PantrySerif", 16)), draw(ui::Font::system(16)));
    EXPECT_EQ(logCount(), 0u);
}

TEST_F(FontRegistryTest, RegisteredDataIsKeptInTheCachesFolder) {
    const std::string bytes = renamedSerif();
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // Kept first on a thread of its own, as a download does: nothing is registered yet.
    const auto before = fonts.generation();
    bool stored = false;
    std::thread([&] { stored = fonts.storeFontData(span); }).join();
    EXPECT_TRUE(stored);
    EXPECT_EQ(fonts.generation(), before);
    EXPECT_FALSE(fonts.hasFont("Pantry Serif"));
    EXPECT_EQ(fonts.registerFontData(span), "PantrySerif");
    const auto loaded = fonts.generation();
    EXPECT_EQ(fonts.registerFontData(span), "PantrySerif");  // again: same file, same name
    EXPECT_EQ(fonts.generation(), loaded) << "the same file again leaves the loaded fonts as they are";
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(foundation::FileLocations::caches() / "Fonts")) {
        EXPECT_EQ(entry.file_size(), bytes.size());
        ++files;
    }
    EXPECT_EQ(files, 1u);
    EXPECT_TRUE(fonts.hasFont("Pantry Serif"));
}

TEST_F(FontRegistryTest, RejectsWhatIsNoFont) {
    EXPECT_EQ(fonts.registerFontFile(root() / "absent.ttf"), std::nullopt);
    EXPECT_EQ(fonts.registerFontFile(writeFile("junk.otf", "definitely not a font")), std::nullopt);
    EXPECT_EQ(fonts.registerFontFile(root()), std::nullopt);  // a folder
    const std::string junk = "junk bytes";
    EXPECT_EQ(fonts.registerFontData({reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size()}), std::nullopt);
    EXPECT_EQ(fonts.registerFontData({}), std::nullopt);
    EXPECT_EQ(logCount(), 5u);
    // Rejected data leaves no file behind.
    const auto folder = foundation::FileLocations::caches() / "Fonts";
    EXPECT_TRUE(!std::filesystem::exists(folder) || std::filesystem::is_empty(folder));
}

TEST_F(FontRegistryTest, ResetForgetsRegisteredFontsAndTheFallback) {
    const auto path = writeFile("pantry.ttf", renamedSerif());
    ASSERT_TRUE(fonts.registerFontFile(path));
    fonts.setFallbackFamily("DejaVu Serif");
    fonts.reset();
    EXPECT_FALSE(fonts.hasFont("Pantry Serif"));
    EXPECT_EQ(fonts.fallbackFamily(), FontRegistry::kDefaultFallbackFamily);
    EXPECT_TRUE(fonts.hasFont("DejaVu Sans"));
    // The file registered before the reset is registered anew, not taken for known.
    EXPECT_EQ(fonts.registerFontFile(path), "PantrySerif");
    EXPECT_TRUE(fonts.hasFont("Pantry Serif"));
}

// An application started again in the process registers the fonts of its first start: they come
// back as they were loaded, without Pango loading every face and its metrics again.
TEST_F(FontRegistryTest, TheSameFileAfterAResetComesBackAsLoaded) {
    const auto path = writeFile("pantry.ttf", renamedSerif());
    ASSERT_EQ(fonts.registerFontFile(path), "PantrySerif");
    const ui::Font pantry = ui::Font::named("Pantry Serif", 20);
    const auto before = PangoTextMeasurer().metrics(pantry);
    const auto picture = drawn(pantry);
    const auto loaded = fonts.fontSetGeneration();

    fonts.reset();
    EXPECT_FALSE(fonts.hasFont("Pantry Serif"));
    EXPECT_FALSE(fonts.hasFont("PantrySerif"));
    EXPECT_TRUE(fonts.fontNames("Pantry Serif").empty());
    const auto families = fonts.familyNames();
    EXPECT_EQ(std::find(families.begin(), families.end(), "Pantry Serif"), families.end());
    EXPECT_EQ(fonts.resolve(pantry).family, FontRegistry::kDefaultFallbackFamily);
    EXPECT_NE(drawn(pantry), picture) << "a forgotten font is drawn with the fallback";

    EXPECT_EQ(fonts.registerFontFile(path), "PantrySerif");
    EXPECT_TRUE(fonts.hasFont("Pantry Serif"));
    EXPECT_EQ(fonts.resolve(pantry), (FontRegistry::Face{"Pantry Serif", 400, false}));
    EXPECT_EQ(fonts.fontSetGeneration(), loaded) << "the loaded fonts were kept";
    const auto after = PangoTextMeasurer().metrics(pantry);
    EXPECT_EQ(after.ascender, before.ascender);
    EXPECT_EQ(after.lineHeight, before.lineHeight);
    EXPECT_EQ(after.capHeight, before.capHeight);
    EXPECT_EQ(drawn(pantry), picture);
}

// A start that registers other files under the same family name measures and draws those, not
// what the first start had loaded.
TEST_F(FontRegistryTest, AnotherFileAfterAResetReplacesTheOldFace) {
    const std::string serif = renamedSerif();
    ASSERT_EQ(fonts.registerFontFile(writeFile("pantry.ttf", serif)), "PantrySerif");
    const ui::Font pantry = ui::Font::named("Pantry Serif", 20);
    const auto small = PangoTextMeasurer().metrics(pantry);
    const auto smallPicture = drawn(pantry);
    ASSERT_GT(small.ascender, 0);

    fonts.reset();
    ASSERT_EQ(fonts.registerFontFile(writeFile("pantry-large.ttf", twiceAsLarge(serif))), "PantrySerif");
    EXPECT_EQ(fonts.fontNames("Pantry Serif"), std::vector<std::string>{"PantrySerif"}) << "one face, the new one";
    const auto large = PangoTextMeasurer().metrics(pantry);
    EXPECT_NEAR(large.ascender, 2 * small.ascender, 0.5);
    EXPECT_NEAR(large.lineHeight, 2 * small.lineHeight, 1.0);
    EXPECT_NE(drawn(pantry), smallPicture);

    // And the first file again, after another reset, is the small face once more.
    fonts.reset();
    ASSERT_EQ(fonts.registerFontFile(root() / "pantry.ttf"), "PantrySerif");
    EXPECT_NEAR(PangoTextMeasurer().metrics(pantry).ascender, small.ascender, 0.01);
    EXPECT_EQ(drawn(pantry), smallPicture);
}

// A file of a former start gone from the disk is let go before Pango could reach for it.
TEST_F(FontRegistryTest, AFileDeletedAfterAResetIsLetGo) {
    const auto path = writeFile("pantry.ttf", renamedSerif());
    ASSERT_EQ(fonts.registerFontFile(path), "PantrySerif");
    (void)drawn(ui::Font::named("Pantry Serif", 20));
    fonts.reset();
    std::filesystem::remove(path);
    const auto kept = fonts.fontSetGeneration();
    const auto plain = drawn(ui::Font::system(16));
    EXPECT_NE(fonts.fontSetGeneration(), kept) << "the deleted file stayed loaded";
    EXPECT_EQ(drawn(ui::Font::system(16)), plain);
    EXPECT_FALSE(fonts.hasFont("Pantry Serif"));
    EXPECT_EQ(logCount(), 0u);
}

}  // namespace
}  // namespace test
}  // namespace kartova::render
