#include "RenderTest.hpp"

#include "foundation/FileLocations.hpp"
#include "foundation/Log.hpp"
#include "render/FontRegistry.hpp"
#include "render/detail/CairoSupport.hpp"
#include "render/detail/TextEngine.hpp"

#include <fstream>
#include <iterator>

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

}  // namespace
}  // namespace test
}  // namespace kartova::render
