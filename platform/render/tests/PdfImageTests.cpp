#include "RenderTest.hpp"

#include "foundation/Log.hpp"
#include "render/PdfImage.hpp"

#include <cairo-pdf.h>

#include <fstream>
#include <iterator>

namespace kartova::render::test {
namespace {

using ui::Color;

class PdfImageTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        previousSink_ = foundation::setLogSink([this](foundation::LogLevel, std::string_view) { ++logged_; });
    }
    void TearDown() override {
        foundation::setLogSink(previousSink_);
        RenderTest::TearDown();
    }

    /// A 100 x 50 pt PDF: page 1 red on the left half and blue on a square on the right (the
    /// rest left empty), page 2 all green.
    std::filesystem::path writePdf() {
        const auto path = root() / "drawable.pdf";
        cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 100, 50);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_rectangle(cr, 0, 0, 50, 50);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 1);
        cairo_rectangle(cr, 60, 10, 30, 30);
        cairo_fill(cr);
        cairo_show_page(cr);
        cairo_set_source_rgb(cr, 0, 1, 0);
        cairo_paint(cr);
        cairo_show_page(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        return path;
    }

    static std::vector<std::uint8_t> read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    int logged_ = 0;

private:
    foundation::LogSink previousSink_;
};

TEST_F(PdfImageTest, FirstPageAtItsOwnSizeAndTheScreenScale) {
    auto image = imageFromPdfFile(writePdf());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (ui::Size{100, 50}));
    EXPECT_EQ(image->pixelWidth(), 200);  // the standard screen is 2x
    EXPECT_TRUE(pixelIs(*image, 50, 50, Color::redColor()));
    EXPECT_TRUE(pixelIs(*image, 150, 50, Color::blueColor()));
    EXPECT_TRUE(pixelIs(*image, 110, 5, Color::clear()));  // nothing drawn there: transparent
    EXPECT_EQ(logged_, 0);
}

TEST_F(PdfImageTest, StretchesThePageToTheAskedSize) {
    const auto bytes = read(writePdf());
    auto image = imageFromPdfData(bytes, ui::Size{20, 40}, 1);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 20);
    EXPECT_EQ(image->pixelHeight(), 40);
    EXPECT_EQ(image->scale(), 1);
    EXPECT_TRUE(pixelIs(*image, 5, 20, Color::redColor()));
    EXPECT_TRUE(pixelIs(*image, 15, 20, Color::blueColor()));
}

TEST_F(PdfImageTest, WhatIsNoPdfGivesNothingAndOneLogLine) {
    const auto bytes = read(writePdf());
    const std::vector<std::uint8_t> truncated(bytes.begin(), bytes.begin() + 40);
    const std::string text = "%PDF-1.4 but nothing more";
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ui::Image>()> render;
    };
    const Case cases[] = {
        {"truncated", [&] { return imageFromPdfData(truncated); }},
        {"text", [&] { return imageFromPdfData({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}); }},
        {"empty", [&] { return imageFromPdfData({}); }},
        {"missing file", [&] { return imageFromPdfFile(root() / "absent.pdf"); }},
        {"folder", [&] { return imageFromPdfFile(root()); }},
        {"empty size", [&] { return imageFromPdfData(bytes, ui::Size{0, 10}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logged_ = 0;
        EXPECT_FALSE(c.render());
        EXPECT_EQ(logged_, 1);
    }
}

}  // namespace
}  // namespace kartova::render::test
