#include "ui/images/Image.hpp"
#include "ui/images/ImageDirection.hpp"
#include "ui/images/PictureSize.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <filesystem>
#include <fstream>

namespace kartova::ui {
namespace {

// A 4 x 2 image: left half opaque red, right half half-transparent blue.
std::shared_ptr<Image> twoTone() {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            if (x < 2) {
                px.insert(px.end(), {255, 0, 0, 255});
            } else {
                px.insert(px.end(), {0, 0, 255, 128});
            }
        }
    }
    return std::make_shared<Image>(4, 2, std::move(px), 2);
}

TEST(ImageTest, PngRoundTripIsLossless) {
    const auto image = twoTone();
    const auto png = image->pngData();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    const auto back = Image::decode(png, 2);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->pixelWidth(), 4);
    EXPECT_EQ(back->size(), (Size{2, 1}));
    EXPECT_EQ(back->pixels(), image->pixels());
}

TEST(ImageTest, JpegRoundTripIsCloseAndOpaque) {
    const auto image = Image::filled({16, 16}, Color::rgb255(200, 100, 50));
    const auto jpeg = image->jpegData(0.9);
    ASSERT_GT(jpeg.size(), 2u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    const auto back = Image::decode(jpeg);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isOpaque());
    EXPECT_TRUE(nearlyEqual(back->pixel(8, 8), Color::rgb255(200, 100, 50), 4.0 / 255));
}

TEST(ImageTest, RejectsDamagedAndForeignData) {
    const std::vector<std::uint8_t> garbage{1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(Image::decode(garbage), nullptr);
    EXPECT_EQ(Image::decode({}), nullptr);
    auto png = twoTone()->pngData();
    // A byte of the picture data changed on the way: its chunk's checksum no longer holds.
    auto changed = png;
    const auto data = std::search(changed.begin(), changed.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_NE(data, changed.end());
    data[6] ^= 0x10;
    EXPECT_EQ(Image::decode(changed), nullptr);
    png.resize(png.size() / 2);
    EXPECT_EQ(Image::decode(png), nullptr);
}

// A PNG file of the given chunks (type and data), each with its length and checksum.
std::vector<std::uint8_t> pngOfChunks(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& chunks) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto be32 = [&out](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    for (const auto& [type, data] : chunks) {
        be32(static_cast<std::uint32_t>(data.size()));
        const std::size_t start = out.size();
        out.insert(out.end(), type.begin(), type.end());
        out.insert(out.end(), data.begin(), data.end());
        be32(static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
    }
    return out;
}

std::vector<std::uint8_t> pngHeader(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t colour) {
    std::vector<std::uint8_t> data;
    for (const auto v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) data.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    data.insert(data.end(), {depth, colour, 0, 0, 0});
    return data;
}

std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> out(size);
    compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    out.resize(size);
    return out;
}

TEST(ImageTest, APictureFromOutsideIsDecodedWithinItsLimits) {
    // 57 bytes whose header asks for 16384 x 16384 RGBA pixels (1 GiB) with no image data at all.
    const auto empty = pngOfChunks({{"IHDR", pngHeader(16384, 16384, 8, 6)}, {"IDAT", {}}, {"IEND", {}}});
    EXPECT_EQ(empty.size(), 57u);
    const auto someData = pngOfChunks({{"IHDR", pngHeader(16384, 16384, 8, 6)}, {"IDAT", deflated(std::vector<std::uint8_t>(64))},
                                       {"IEND", {}}});
    const auto tooWide = pngOfChunks({{"IHDR", pngHeader(20000, 10, 8, 6)}, {"IDAT", deflated(std::vector<std::uint8_t>(10 * 80001))},
                                      {"IEND", {}}});
    // A text chunk that says it is larger than the file.
    auto liar = twoTone()->pngData();
    const auto text = pngOfChunks({{"tEXt", {'a', 0, 'b'}}});
    liar.insert(liar.begin() + 33, text.begin() + 8, text.end());
    liar[33] = 0x7f;
    for (const auto& bytes : {empty, someData, tooWide, liar}) EXPECT_EQ(Image::decode(bytes), nullptr) << bytes.size();
    // The header alone gives the size a library lists.
    EXPECT_EQ(pictureSizeOf(empty), (std::pair{16384, 16384}));
    EXPECT_EQ(pictureSizeOf(tooWide), (std::pair{20000, 10}));
    EXPECT_EQ(pictureSizeOf(Image::filled({5, 3}, Color::white())->jpegData(0.8)), (std::pair{5, 3}));
    const std::vector<std::uint8_t> gif{'G', 'I', 'F', '8', '9', 'a', 7, 1, 3, 0};
    EXPECT_EQ(pictureSizeOf(gif), (std::pair{263, 3}));
    EXPECT_EQ(pictureSizeOf(std::vector<std::uint8_t>{1, 2, 3}), std::nullopt);

    // Ordinary pictures of every colour kind still decode: grey, palette with transparency,
    // 16-bit, and one with a text chunk.
    const auto grey = pngOfChunks({{"IHDR", pngHeader(3, 1, 8, 0)}, {"IDAT", deflated({0, 0, 128, 255})}, {"IEND", {}}});
    const auto palette = pngOfChunks({{"IHDR", pngHeader(2, 1, 8, 3)}, {"PLTE", {255, 0, 0, 0, 0, 255}}, {"tRNS", {255, 64}},
                                      {"IDAT", deflated({0, 0, 1})}, {"tEXt", {'k', 0, 'v'}}, {"IEND", {}}});
    const auto deep = pngOfChunks({{"IHDR", pngHeader(1, 1, 16, 2)}, {"IDAT", deflated({0, 0xff, 0xff, 0x80, 0x00, 0x00, 0x10})},
                                   {"IEND", {}}});
    struct Decoded {
        const std::vector<std::uint8_t>* bytes;
        std::vector<std::uint8_t> pixels;
    };
    for (const auto& c : {Decoded{&grey, {0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255}},
                          Decoded{&palette, {255, 0, 0, 255, 0, 0, 255, 64}}, Decoded{&deep, {255, 128, 0, 255}}}) {
        const auto image = Image::decode(*c.bytes);
        ASSERT_NE(image, nullptr) << c.bytes->size();
        EXPECT_EQ(image->pixels(), c.pixels);
    }
}

TEST(ImageTest, ScaleCropTintGreyAndAlpha) {
    const auto image = twoTone();  // 2 x 1 points at 2x
    const auto big = image->scaled({4, 2});
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->pixelWidth(), 8);
    EXPECT_EQ(big->pixelHeight(), 4);
    EXPECT_TRUE(nearlyEqual(big->pixel(0, 0), Color::redColor(), 2.0 / 255));
    const auto right = image->cropped({1, 0, 5, 5});  // clipped to the image
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->pixelWidth(), 2);
    EXPECT_EQ(right->pixel(0, 0), image->pixel(2, 0));
    EXPECT_EQ(image->cropped({10, 10, 1, 1}), nullptr);
    // To its own pixel size (here at another scale) the pixels stay as they are, not softened.
    const auto same = image->scaled({4, 2}, 1);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->pixelWidth(), 4);
    EXPECT_EQ(same->scale(), 1);
    EXPECT_EQ(same->pixels(), image->pixels());

    const auto tinted = image->withRenderingMode(Image::RenderingMode::alwaysTemplate)->tinted(Color::greenColor());
    EXPECT_EQ(tinted->pixel(0, 0), Color::greenColor());
    EXPECT_NEAR(tinted->pixel(3, 1).alpha, 128 / 255.0, 1e-9);  // shape kept by alpha
    EXPECT_EQ(tinted->pixel(3, 1).green, 1);

    const auto grey = image->greyscale();
    const Color g = grey->pixel(0, 0);
    EXPECT_EQ(g.red, g.green);
    EXPECT_NEAR(g.red, 0.299, 1.0 / 255);

    const auto faded = image->withAlpha(0.5);
    EXPECT_NEAR(faded->pixel(0, 0).alpha, 0.5, 1.0 / 255);
    EXPECT_NEAR(faded->pixel(3, 0).alpha, 64 / 255.0, 1.0 / 255);
}

/// 10 x 4 pixels at 2x: two red columns, six green, two blue.
std::shared_ptr<Image> banded() {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 10; ++x) {
            if (x < 2) {
                px.insert(px.end(), {255, 0, 0, 255});
            } else if (x < 8) {
                px.insert(px.end(), {0, 255, 0, 255});
            } else {
                px.insert(px.end(), {0, 0, 255, 255});
            }
        }
    }
    return std::make_shared<Image>(10, 4, std::move(px), 2);
}

TEST(ImageTest, AResizableImageKeepsItsCapsAndStretchesTheMiddle) {
    const auto plain = banded();
    EXPECT_FALSE(plain->isResizable());
    const auto card = plain->resizableImage({0, 1, 0, 1});  // one point = two pixels each side
    ASSERT_TRUE(card->isResizable());
    EXPECT_EQ(card->capInsets(), (EdgeInsets{0, 1, 0, 1}));
    EXPECT_EQ(card->size(), plain->size());
    // Copies made for drawing keep the caps.
    EXPECT_EQ(card->withRenderingMode(Image::RenderingMode::alwaysTemplate)->capInsets(), card->capInsets());

    const auto wide = card->drawnAtSize({20, 2});
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->pixelWidth(), 40);
    EXPECT_EQ(wide->pixelHeight(), 4);
    EXPECT_EQ(wide->pixel(0, 1), Color::redColor());
    EXPECT_EQ(wide->pixel(1, 1), Color::redColor());
    EXPECT_EQ(wide->pixel(2, 1), Color::greenColor());  // the cap is not widened
    EXPECT_EQ(wide->pixel(20, 1), Color::greenColor());
    EXPECT_EQ(wide->pixel(37, 1), Color::greenColor());
    EXPECT_EQ(wide->pixel(38, 1), Color::blueColor());
    EXPECT_EQ(wide->pixel(39, 3), Color::blueColor());
    // Scaled as a whole, the red end would be eight pixels wide.
    EXPECT_EQ(plain->drawnAtSize({20, 2})->pixel(5, 1), Color::redColor());

    // Narrower than its caps: the caps shrink with it.
    const auto narrow = card->drawnAtSize({1, 2});
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(narrow->pixel(0, 0), Color::redColor());
    EXPECT_EQ(narrow->pixel(1, 0), Color::blueColor());
    EXPECT_EQ(card->drawnAtSize({0, 2}), nullptr);
}

TEST(ImageTest, FileNameGivesTheScale) {
    const char* home = std::getenv("KARTOVA_HOME");
    ASSERT_NE(home, nullptr);
    const auto path = std::filesystem::path(home) / "icon@3x.png";
    {
        const auto png = Image::filled({2, 2}, Color::black(), 3)->pngData();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    const auto image = Image::fromFile(path);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->scale(), 3);
    EXPECT_EQ(image->size(), (Size{2, 2}));
    EXPECT_EQ(Image::fromFile(path.parent_path() / "missing.png"), nullptr);
}

}  // namespace
}  // namespace kartova::ui

namespace kartova::ui {
namespace {

// A directional picture keeps its mark through the copies screens make of it (a template copy
// for a tint, a scaled or cropped one), so it still turns once it is shown.
TEST(ImageTest, TheDirectionalMarkTravelsWithTheCopies) {
    const auto plain = Image::filled({4, 2}, Color::redColor());
    EXPECT_FALSE(plain->flipsForRightToLeftLayoutDirection());
    const auto marked = plain->imageFlippedForRightToLeftLayoutDirection();
    EXPECT_TRUE(marked->flipsForRightToLeftLayoutDirection());
    EXPECT_FALSE(plain->flipsForRightToLeftLayoutDirection()) << "the original is left alone";
    EXPECT_EQ(marked->pixels(), plain->pixels());
    EXPECT_TRUE(marked->withRenderingMode(Image::RenderingMode::alwaysTemplate)->flipsForRightToLeftLayoutDirection());
    EXPECT_TRUE(marked->scaled({8, 4}, 2)->flipsForRightToLeftLayoutDirection());
    EXPECT_TRUE(marked->cropped({0, 0, 2, 2})->flipsForRightToLeftLayoutDirection());
}

// The asset catalogue tells a directional picture by its name's words, not by letters inside a
// longer word ("background", "feedback" and "playback" point nowhere).
TEST(ImageTest, TheCatalogueMarksPicturesWhoseNamesPointAlongTheLine) {
    struct Case {
        const char* name;
        bool directional;
    };
    const std::vector<Case> cases{
        {"navigationBarBackBtn", true}, {"Brenmoor_Arrow_Left_Mini", true}, {"backArrow", true},
        {"back", true}, {"arrow", true}, {"chevron", true}, {"next-page", true}, {"PREVIOUS", true},
        {"disclosure.indicator", true}, {"back_he", true}, {"URLArrow", true},
        // Pointing up or down reads alike in both directions.
        {"ArrowDown", false}, {"chevronUp", false}, {"MultishelfArrowVertical", false}, {"down", false},
        {"ScrollArrow", false},
        // Symmetric pictures and words that only contain a pointing word.
        {"close", false}, {"cross", false}, {"background", false}, {"feedback", false}, {"playback", false},
        {"arrows2", false}, {"", false}, {"logo", false}, {"stepLeft", false},
    };
    const auto plain = Image::filled({4, 2}, Color::redColor());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isDirectionalImageName(c.name), c.directional);
        const auto handedOut = assetImageNamed(plain, c.name);
        ASSERT_TRUE(handedOut);
        EXPECT_EQ(handedOut->flipsForRightToLeftLayoutDirection(), c.directional);
        EXPECT_EQ(handedOut->pixels(), plain->pixels());
    }
    EXPECT_FALSE(plain->flipsForRightToLeftLayoutDirection()) << "the catalogue's copy is marked, not the original";
    EXPECT_EQ(assetImageNamed(nullptr, "back"), nullptr);
    const auto marked = plain->imageFlippedForRightToLeftLayoutDirection();
    EXPECT_EQ(assetImageNamed(marked, "logo"), marked) << "a mark of its own stays";
}

}  // namespace
}  // namespace kartova::ui
