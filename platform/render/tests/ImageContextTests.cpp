#include "RenderTest.hpp"

#include "dispatch/MainQueue.hpp"
#include "render/ImageContext.hpp"
#include "render/PangoTextMeasurer.hpp"
#include "ui/app/Window.hpp"
#include "ui/core/GraphicsContext.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Keyboard.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextField.hpp"
#include "ui/text/TextInputMode.hpp"
#include "ui/text/TextMeasurer.hpp"
#include "ui/views/View.hpp"

#include <cmath>
#include <string>

namespace kartova::render {
namespace {

using ui::Color;
using ui::Rect;

class ImageContextTest : public test::RenderTest {};

TEST_F(ImageContextTest, ComposesImagesOverAClearOrBlackStart) {
    struct Case {
        bool opaque;
        Color halfBlue;
        Color uncovered;
    };
    const Case cases[] = {
        {false, {0, 0, 1, 0.5}, {0, 0, 0, 0}},
        {true, {0, 0, 0.5, 1}, {0, 0, 0, 1}},
    };
    const auto red = ui::Image::filled({2, 2}, {1, 0, 0, 1}, 2);
    const auto blue = ui::Image::filled({2, 2}, {0, 0, 1, 1}, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opaque ? "opaque" : "clear");
        ImageContext context({6, 2}, c.opaque, 2);
        ASSERT_TRUE(context.isValid());
        context.drawImage(*red, ui::Point{0, 0});
        context.drawImage(*blue, ui::Point{2, 0}, 0.5);
        auto image = context.image();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->pixelWidth(), 12);
        EXPECT_EQ(image->scale(), 2);
        EXPECT_TRUE(pixelIs(*image, 1, 1, {1, 0, 0, 1}));
        EXPECT_TRUE(pixelIs(*image, 6, 2, c.halfBlue));
        EXPECT_TRUE(pixelIs(*image, 10, 2, c.uncovered));
        EXPECT_EQ(image->isOpaque(), c.opaque);
    }
}

TEST_F(ImageContextTest, DrawsViewTreesAndOwnDrawingIntoRectangles) {
    auto view = ui::View::make<ui::View>(Rect{40, 40, 10, 10});
    view->setBackgroundColor(Color{0, 1, 0, 1});
    auto half = ui::View::make<ui::View>(Rect{5, 0, 5, 10});
    half->setBackgroundColor(Color{1, 0, 0, 1});
    view->addSubview(half);

    ImageContext context({30, 10}, false, 1);
    // Stretched twice as wide, whatever the view's own position.
    context.drawHierarchy(*view, {0, 0, 20, 10});
    context.context().fillRect({20, 0, 10, 10}, Color{0, 0, 1, 1});
    auto image = context.image();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(pixelIs(*image, 5, 5, {0, 1, 0, 1}));
    EXPECT_TRUE(pixelIs(*image, 15, 5, {1, 0, 0, 1}));
    EXPECT_TRUE(pixelIs(*image, 25, 5, {0, 0, 1, 1}));

    // The context goes on after an image was taken.
    context.context().fillRect({0, 0, 30, 10}, Color{1, 1, 1, 1});
    EXPECT_TRUE(pixelIs(*context.image(), 5, 5, {1, 1, 1, 1}));
    EXPECT_TRUE(pixelIs(*image, 5, 5, {0, 1, 0, 1}));
}

TEST_F(ImageContextTest, EmptySizeGivesNoImage) {
    ImageContext context({0, 10}, false, 1);
    EXPECT_FALSE(context.isValid());
    context.drawImage(*ui::Image::filled({2, 2}, {1, 0, 0, 1}), ui::Point{0, 0});
    context.context().fillRect({0, 0, 5, 5}, Color{1, 0, 0, 1});
    EXPECT_EQ(context.image(), nullptr);
}

TEST_F(ImageContextTest, ScreenRenderShowsTheKeyboardWindowOverTheApplication) {
    auto window = std::make_shared<ui::Window>();
    window->setBackgroundColor(Color{1, 1, 1, 1});
    window->makeKeyAndVisible();
    auto field = ui::View::make<ui::TextField>(Rect{20, 100, 200, 30});
    auto bar = ui::View::make<ui::View>(Rect{0, 0, 375, 44});
    bar->setBackgroundColor(Color{1, 0, 0, 1});
    field->setInputAccessoryView(bar);
    window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());

    RenderOptions options;
    options.scale = 1;
    auto screen = renderScreen(options);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->pixelHeight(), 667);
    EXPECT_TRUE(pixelIs(*screen, 10, 300, {1, 1, 1, 1}));
    EXPECT_TRUE(pixelIs(*screen, 10, 667 - 260 - 22, {1, 0, 0, 1}));
    // The keyboard: its suggestion bar, and a white key cap of its top row of letters.
    EXPECT_TRUE(pixelIs(*screen, 10, 667 - 260 + 20, ui::Keyboard::shared().systemKeyboardView()->backgroundColor()->withAlpha(1)));
    EXPECT_TRUE(pixelIs(*screen, 18, 667 - 260 + 52 + 20, {1, 1, 1, 1}));
}


// Each cap of the system keyboard shows its letter, whole, on every phone: English and Hebrew,
// light and dark, the ink standing out from the cap it is drawn on.
TEST_F(ImageContextTest, KeyboardCapsShowTheirLettersWholeOnEveryPhone) {
    // The caps are measured as they are drawn; the tests after this one measure as before.
    struct Restore {
        ~Restore() {
            ui::setCurrentTextMeasurer(nullptr);
            ::kartova::ui::Screen::main().setProfile(ui::DeviceProfile::standard());
        }
    } restore;
    PangoTextMeasurer::install();
    struct Case {
        const char* name;
        const char* keyboard;
        ui::KeyboardAppearance appearance;
        ui::ReturnKeyType returnKey;
    };
    const Case cases[] = {
        {"English", "en-US", ui::KeyboardAppearance::defaultAppearance, ui::ReturnKeyType::continueKey},
        {"Hebrew", "he-IL", ui::KeyboardAppearance::defaultAppearance, ui::ReturnKeyType::continueKey},
        {"English dark", "en-US", ui::KeyboardAppearance::dark, ui::ReturnKeyType::emergencyCall},
    };
    for (const auto& device : ui::DeviceProfile::all()) {
        ::kartova::ui::Screen::main().setProfile(device);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + device.name);
            ui::TextInputMode::setActiveInputModes({{c.keyboard}});
            auto window = std::make_shared<ui::Window>();
            window->setBackgroundColor(Color{1, 1, 1, 1});
            window->makeKeyAndVisible();
            auto field = ui::View::make<ui::TextField>(Rect{20, 100, 200, 30});
            field->setKeyboardAppearance(c.appearance);
            field->setReturnKeyType(c.returnKey);
            window->addSubview(field);
            ASSERT_TRUE(field->becomeFirstResponder());
            RenderOptions options;
            options.scale = 1;
            const auto screen = renderScreen(options);
            ASSERT_NE(screen, nullptr);
            auto* keyboard = ui::Keyboard::shared().systemKeyboardView();
            ASSERT_NE(keyboard, nullptr);
            int caps = 0;
            for (const auto& key : keyboard->subviews()) {
                if (key->isHidden() || key->subviews().empty()) continue;
                const auto* label = dynamic_cast<const ui::Label*>(key->subviews().front().get());
                ASSERT_NE(label, nullptr);
                ++caps;
                // Whole: the text measures no wider than its cap leaves it, at its own size.
                EXPECT_LE(label->intrinsicContentSize().width, label->bounds().width()) << label->text();
                const auto onScreen = key->convertRectTo(key->bounds(), nullptr);
                const Color cap = screen->pixel(int(onScreen.minX()) + 2, int(onScreen.minY()) + 2);
                int ink = 0;
                for (int y = int(onScreen.minY()) + 3; y < int(onScreen.maxY()) - 3; ++y) {
                    for (int x = int(onScreen.minX()) + 3; x < int(onScreen.maxX()) - 3; ++x) {
                        const Color px = screen->pixel(x, y);
                        const double apart =
                            std::abs(px.red - cap.red) + std::abs(px.green - cap.green) + std::abs(px.blue - cap.blue);
                        if (apart > 1.2) ++ink;
                    }
                }
                EXPECT_GT(ink, 10) << "\"" << label->text() << "\" leaves no ink on its cap at " << onScreen;
            }
            EXPECT_GE(caps, 30);
            field->resignFirstResponder();
            dispatch::MainQueue::shared().advance(0.25);
            window->setHidden(true);
        }
    }
    ui::TextInputMode::setActiveInputModes({{"en-US"}});
}

}  // namespace
}  // namespace kartova::render
