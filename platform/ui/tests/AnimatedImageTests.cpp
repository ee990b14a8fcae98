#include "UiTest.hpp"

#include "ui/controls/AnimatedImageView.hpp"
#include "ui/images/AnimatedImage.hpp"
#include "ui/images/Image.hpp"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace kartova::ui {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& out, int v) {
    out.push_back(std::uint8_t(v & 0xFF));
    out.push_back(std::uint8_t(v >> 8));
}

// A GIF of 2×2 frames, each one palette colour (0 red, 1 green, 2 blue, 3 white), with the
// given delays in hundredths of a second. The pixel codes are stored without compression: a
// clear code before each keeps the code width at 3 bits.
Bytes makeGif(const std::vector<std::pair<int, int>>& colourAndDelay) {
    Bytes gif{'G', 'I', 'F', '8', '9', 'a'};
    put16(gif, 2);
    put16(gif, 2);
    gif.insert(gif.end(), {0x81, 0, 0});
    gif.insert(gif.end(), {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255});
    for (auto [colour, delay] : colourAndDelay) {
        gif.insert(gif.end(), {0x21, 0xF9, 4, 0x04});
        put16(gif, delay);
        gif.insert(gif.end(), {0, 0});
        gif.push_back(0x2C);
        put16(gif, 0);
        put16(gif, 0);
        put16(gif, 2);
        put16(gif, 2);
        gif.push_back(0);
        gif.push_back(2);  // minimum code size
        std::vector<int> codes;
        for (int i = 0; i < 4; ++i) codes.insert(codes.end(), {4, colour});
        codes.push_back(5);
        Bytes data;
        unsigned bits = 0, count = 0;
        for (int code : codes) {
            bits |= unsigned(code) << count;
            count += 3;
            while (count >= 8) {
                data.push_back(std::uint8_t(bits & 0xFF));
                bits >>= 8;
                count -= 8;
            }
        }
        if (count > 0) data.push_back(std::uint8_t(bits));
        gif.push_back(std::uint8_t(data.size()));
        gif.insert(gif.end(), data.begin(), data.end());
        gif.push_back(0);
    }
    gif.push_back(0x3B);
    return gif;
}

TEST(AnimatedImageTest, DecodesEveryFrameWithItsDelay) {
    // Delays 10, 25 and 0 hundredths: a stored zero shows for the usual 0.1 s.
    const Bytes gif = makeGif({{0, 10}, {1, 25}, {2, 0}});
    auto image = AnimatedImage::decodeGif(gif, 2);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->frameCount(), 3u);
    EXPECT_DOUBLE_EQ(image->frames()[0].duration, 0.1);
    EXPECT_DOUBLE_EQ(image->frames()[1].duration, 0.25);
    EXPECT_DOUBLE_EQ(image->frames()[2].duration, 0.1);
    EXPECT_DOUBLE_EQ(image->loopDuration(), 0.45);
    EXPECT_EQ(image->size(), (Size{1, 1}));
    const Color expected[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(image->frames()[i].image->pixel(1, 1), expected[i]) << "frame " << i;
    }
    // A still image decode takes the first frame.
    auto still = Image::decode(gif);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->pixel(0, 0), expected[0]);
}

TEST(AnimatedImageTest, RejectsWhatIsNoWholeGif) {
    const Bytes gif = makeGif({{0, 10}, {1, 10}});
    const Bytes truncated(gif.begin(), gif.begin() + 20);
    const Bytes png = Image::filled({2, 2}, Color::black())->pngData();
    Bytes tooWide = gif;
    tooWide[6] = 0xFF;  // width 8191 in the screen descriptor
    tooWide[7] = 0x1F;
    for (const Bytes* bytes : std::initializer_list<const Bytes*>{&truncated, &png, &tooWide}) {
        EXPECT_EQ(AnimatedImage::decodeGif(*bytes), nullptr);
    }
    EXPECT_FALSE(AnimatedImage::isGif(png));
    EXPECT_TRUE(AnimatedImage::isGif(gif));
}

class AnimatedImageViewTest : public test::UiTest {};

TEST_F(AnimatedImageViewTest, PlaysFramesOnTheMainClockAndLoops) {
    auto image = AnimatedImage::decodeGif(makeGif({{0, 10}, {1, 25}, {2, 5}}));
    ASSERT_NE(image, nullptr);
    auto view = View::make<AnimatedImageView>();
    view->setAnimatedImage(image);
    EXPECT_EQ(view->image(), image->frames()[0].image);
    view->startAnimating();

    // (time, frame): 0.1 s, then 0.25 s, then 0.05 s, then round again.
    const std::pair<double, std::size_t> timeline[] = {
        {0.099, 0}, {0.1, 1}, {0.349, 1}, {0.35, 2}, {0.399, 2}, {0.4, 0}, {0.5, 1}, {1.2, 0},
    };
    double at = 0;
    for (auto [time, frame] : timeline) {
        advance(time - at);
        at = time;
        EXPECT_EQ(view->currentFrameIndex(), frame) << "at " << time;
        EXPECT_EQ(view->image(), image->frames()[frame].image) << "at " << time;
    }

    // Stopped, the frame stays; started again, it plays on from that frame's start.
    advance(0.1);  // 1.3: frame 1 from now
    view->stopAnimating();
    advance(1);
    EXPECT_EQ(view->currentFrameIndex(), 1u);
    view->startAnimating();
    advance(0.249);
    EXPECT_EQ(view->currentFrameIndex(), 1u);
    advance(0.001);
    EXPECT_EQ(view->currentFrameIndex(), 2u);

    view->setAnimatedImage(nullptr);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(view->image(), nullptr);
    advance(1);
}

}  // namespace
}  // namespace kartova::ui
