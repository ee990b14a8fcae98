// GIF frames as the animator plays them: composed by the frames' disposal rules, with
// transparency, interlaced rows and the size checks made before pixels are decoded.
#include "UiTest.hpp"

#include "ui/components/GIFAnimator.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/AnimatedImage.hpp"
#include "ui/images/Image.hpp"

#include <gif_lib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kartova::ui {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Palette: 0 transparent-capable black, 1 red, 2 green, 3 blue.
constexpr int kRed = 1, kGreen = 2, kBlue = 3;

struct TestFrame {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<int> pixels;  // palette indexes, row by row
    int disposal = DISPOSE_DO_NOT;
    int transparent = NO_TRANSPARENT_COLOR;
    bool interlaced = false;
    int delayCs = 10;
};

int writeTo(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

// A GIF of the frames on a canvas of `width` x `height`, written by giflib's encoder. An
// interlaced frame's rows are handed over in the file's pass order.
Bytes encode(int width, int height, const std::vector<TestFrame>& frames) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, writeTo, &error);
    GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 2, 0, map);
    for (const auto& f : frames) {
        GraphicsControlBlock control{f.disposal, false, f.delayCs, f.transparent};
        GifByteType block[4];
        EGifGCBToExtension(&control, block);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block);
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, nullptr);
        std::vector<int> rows;
        if (f.interlaced) {
            for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
                for (int y = start; y < f.height; y += step) rows.push_back(y);
            }
        } else {
            for (int y = 0; y < f.height; ++y) rows.push_back(y);
        }
        for (int y : rows) {
            std::vector<GifPixelType> line(f.pixels.begin() + y * f.width, f.pixels.begin() + (y + 1) * f.width);
            EGifPutLine(gif, line.data(), f.width);
        }
    }
    GifFreeMapObject(map);
    EGifCloseFile(gif, &error);
    return out;
}

TestFrame solid(int left, int top, int width, int height, int colour) {
    TestFrame f;
    f.left = left, f.top = top, f.width = width, f.height = height;
    f.pixels.assign(std::size_t(width * height), colour);
    return f;
}

const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, clear{0, 0, 0, 0};

TEST(GifDecoderTest, EachFrameIsDrawnOverWhatThePreviousFrameLeft) {
    // A red 4x4 base; a green 2x2 patch kept; a blue patch cleared after it shows; a red patch
    // restored to what was there before it; a last frame whose transparent pixel lets through.
    auto base = solid(0, 0, 4, 4, kRed);
    auto kept = solid(0, 0, 2, 2, kGreen);
    auto cleared = solid(2, 2, 2, 2, kBlue);
    cleared.disposal = DISPOSE_BACKGROUND;
    auto restored = solid(0, 0, 1, 1, kBlue);
    restored.disposal = DISPOSE_PREVIOUS;
    auto holed = solid(1, 0, 2, 1, kBlue);
    holed.pixels[0] = 0;
    holed.transparent = 0;
    const auto image = AnimatedImage::decodeGif(encode(4, 4, {base, kept, cleared, restored, holed}));
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->frameCount(), 5u);
    struct Probe {
        std::size_t frame;
        int x, y;
        Color colour;
    };
    const Probe probes[] = {
        {0, 3, 3, red},   {1, 0, 0, green}, {1, 3, 3, red},  {2, 3, 3, blue}, {2, 1, 1, green},
        {3, 3, 3, clear},  // the blue patch went back to transparent
        {3, 0, 0, blue},  {4, 0, 0, green},  // the restored corner shows the green again
        {4, 1, 0, green},  // through the transparent pixel
        {4, 2, 0, blue},  {4, 3, 3, clear},
    };
    for (const auto& p : probes) {
        EXPECT_EQ(image->frames()[p.frame].image->pixel(p.x, p.y), p.colour) << "frame " << p.frame << " at " << p.x << "," << p.y;
    }
}

TEST(GifDecoderTest, InterlacedRowsLandInTheirPlaces) {
    TestFrame stripes;
    stripes.width = 1, stripes.height = 9, stripes.interlaced = true;
    for (int y = 0; y < 9; ++y) stripes.pixels.push_back(1 + y % 3);
    const auto image = AnimatedImage::decodeGif(encode(1, 9, {stripes, solid(0, 0, 1, 1, kRed)}));
    ASSERT_NE(image, nullptr);
    const Color byRow[] = {red, green, blue};
    for (int y = 0; y < 9; ++y) EXPECT_EQ(image->frames()[0].image->pixel(0, y), byRow[y % 3]) << "row " << y;
}

TEST(GifDecoderTest, AFileBrokenAfterItsFirstFrameKeepsWhatCameBefore) {
    const Bytes whole = encode(2, 2, {solid(0, 0, 2, 2, kRed), solid(0, 0, 2, 2, kGreen), solid(0, 0, 2, 2, kBlue)});
    const auto full = AnimatedImage::decodeGif(whole);
    ASSERT_NE(full, nullptr);
    ASSERT_EQ(full->frameCount(), 3u);
    // Cut inside the last frame's data: two frames stay.
    const Bytes cut(whole.begin(), whole.end() - 6);
    const auto kept = AnimatedImage::decodeGif(cut);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->frameCount(), 2u);
    EXPECT_EQ(kept->frames()[1].image->pixel(0, 0), green);
    // A frame that spills out of the canvas is clipped to it.
    const auto spill = AnimatedImage::decodeGif(encode(2, 2, {solid(1, 1, 3, 3, kBlue), solid(0, 0, 1, 1, kRed)}));
    ASSERT_NE(spill, nullptr);
    EXPECT_EQ(spill->frames()[0].image->pixel(1, 1), blue);
    EXPECT_EQ(spill->frames()[0].image->pixel(0, 0), clear);
}

TEST(GifDecoderTest, AFrameAskingForMoreThanTheLimitsIsNotDecoded) {
    // A tiny canvas whose frame is wider than the largest side: refused before decoding; the
    // same frame a little narrower is decoded and clipped.
    EXPECT_EQ(AnimatedImage::decodeGif(encode(2, 2, {solid(0, 0, 5000, 1, kRed)})), nullptr);
    const auto wide = AnimatedImage::decodeGif(encode(2, 2, {solid(0, 0, 4000, 1, kRed)}));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->frames()[0].image->pixel(1, 0), red);
    // The canvas itself over the largest side.
    EXPECT_EQ(AnimatedImage::decodeGif(encode(AnimatedImage::kMaxDimension + 1, 1, {solid(0, 0, 1, 1, kRed)})), nullptr);
}

class GIFAnimatorTest : public test::UiTest {};

TEST_F(GIFAnimatorTest, AnyImageViewPlaysThroughTheAnimatorAttachedToIt) {
    const auto image = AnimatedImage::decodeGif(
        encode(2, 2, {solid(0, 0, 2, 2, kRed), solid(0, 0, 2, 2, kGreen), solid(0, 0, 2, 2, kBlue)}));
    ASSERT_NE(image, nullptr);
    auto view = View::make<ImageView>();
    EXPECT_EQ(GIFAnimator::attachedTo(*view), nullptr);
    auto animator = GIFAnimator::of(*view);
    EXPECT_EQ(GIFAnimator::of(*view), animator) << "made once, then kept on the view";
    animator->animate(image);
    EXPECT_EQ(view->image(), image->frames()[0].image);
    advance(0.1);
    EXPECT_EQ(view->image(), image->frames()[1].image);
    // Round and round: 0.5 s is 0.2 s into the second round of 0.3 s.
    advance(0.4);
    EXPECT_EQ(animator->currentFrameIndex(), 2u);
    EXPECT_EQ(view->image(), image->frames()[2].image);

    // Detached, the animator stops and the view keeps its frame.
    GIFAnimator::attach(*view, nullptr);
    EXPECT_FALSE(animator->isAnimating());
    const auto shown = view->image();
    advance(1);
    EXPECT_EQ(view->image(), shown);

    // A view that goes away ends playback without a trace.
    auto other = View::make<ImageView>();
    auto orphan = GIFAnimator::of(*other);
    orphan->animate(image);
    other.reset();
    advance(0.2);
    EXPECT_FALSE(orphan->isAnimating());
}

}  // namespace
}  // namespace kartova::ui
