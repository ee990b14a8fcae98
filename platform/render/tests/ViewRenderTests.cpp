#include "RenderTest.hpp"

#include "render/detail/Placement.hpp"
#include "ui/core/GraphicsContext.hpp"
#include "ui/app/Window.hpp"
#include "ui/controls/ActivityIndicatorView.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/VisualEffectView.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/views/View.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kartova::render::test {
namespace {

using ui::Color;
using ui::Rect;

/// Draws a red square in its top left quarter and a blue outline, through the current context.
class SketchView : public ui::View {
public:
    using View::View;
    void draw(const Rect& rect) override {
        drawnIn = rect;
        auto* context = ui::GraphicsContext::current();
        ASSERT_NE(context, nullptr);
        context->save();
        context->setAlpha(0.5);
        context->fillRect({0, 0, bounds().size.width / 2, bounds().size.height / 2}, Color::redColor());
        context->restore();
        context->translate(bounds().size.width / 2, 0);
        context->fillPath(ui::Path::ovalIn({0, 0, 10, 10}), Color::blueColor());
    }
    Rect drawnIn;
};

/// Clips to a circle, then fills, strokes, draws an image and text through the context.
class CanvasView : public ui::View {
public:
    using View::View;
    std::shared_ptr<const ui::Image> picture;
    void draw(const Rect&) override {
        auto* context = ui::GraphicsContext::current();
        context->save();
        context->clipToPath(ui::Path::ovalIn({0, 0, 40, 40}));
        context->fillRect({0, 0, 40, 40}, Color::redColor());
        context->restore();
        context->strokeRect({50, 10, 20, 20}, Color::blueColor(), 4);
        context->drawImage(*picture, {0, 50, 40, 20});
        context->save();
        context->setAlpha(0.5);
        ui::TextDrawStyle style;
        style.color = Color::black();
        context->drawText(ui::AttributedString("Ww"), {50, 50, 40, 30}, style);
        context->restore();
    }
};

using ViewRenderTest = RenderTest;

/// An 80 x 40 white page with one-point black stripes: any blur over it shows as grey.
std::shared_ptr<ui::View> stripedPage() {
    auto root = ui::View::make(Rect{0, 0, 80, 40});
    root->setBackgroundColor(Color::white());
    for (int x = 0; x < 80; x += 2) {
        auto stripe = ui::View::make(Rect{double(x), 0, 1, 40});
        stripe->setBackgroundColor(Color::black());
        root->addSubview(stripe);
    }
    return root;
}

TEST_F(ViewRenderTest, ContextClipsStrokesAndDrawsImagesAndText) {
    auto canvas = ui::View::make<CanvasView>(Rect{0, 0, 90, 80});
    canvas->picture = ui::Image::filled({2, 1}, Color::greenColor());
    auto image = renderView(*canvas, {.scale = 1});
    EXPECT_TRUE(pixelIs(*image, 20, 20, Color::redColor()));
    EXPECT_TRUE(pixelIs(*image, 2, 2, Color::clear()));      // outside the circle
    EXPECT_TRUE(pixelIs(*image, 45, 20, Color::clear()));    // the clip ended with restore...
    EXPECT_TRUE(pixelIs(*image, 50, 20, Color::blueColor()));  // ...and the stroke is not clipped
    EXPECT_TRUE(pixelIs(*image, 60, 20, Color::clear()));
    EXPECT_TRUE(pixelIs(*image, 35, 65, Color::greenColor()));  // stretched over the rectangle
    EXPECT_TRUE(pixelIs(*image, 35, 75, Color::clear()));
    double darkest = 1;
    for (int y = 50; y < 80; ++y) {
        for (int x = 50; x < 90; ++x) darkest = std::max(0.0, std::min(darkest, 1 - image->pixel(x, y).alpha));
    }
    EXPECT_NEAR(darkest, 0.5, 0.02);  // the text's solid parts at half alpha
}

TEST_F(ViewRenderTest, ASpinningIndicatorDrawsItsSpokesInItsColourAndAStoppedOneNothing) {
    auto root = ui::View::make(Rect{0, 0, 40, 40});
    root->setBackgroundColor(Color::white());
    auto spinner = ui::View::make<ui::ActivityIndicatorView>(ui::ActivityIndicatorView::Style::large);
    spinner->setColor(Color::black());
    root->addSubview(spinner);
    spinner->setCenter({20, 20});
    EXPECT_TRUE(pixelIs(*renderView(*root, {.scale = 1}), 20, 4, Color::white()));  // hidden while stopped
    spinner->startAnimating();
    auto image = renderView(*root, {.scale = 1});
    // The top spoke is the darkest, the one a twelfth of a turn behind it nearly as dark, the one
    // a twelfth ahead of it the faintest (it turns clockwise).
    const double top = image->pixel(20, 6).red;
    const double behind = image->pixel(13, 8).red;
    const double ahead = image->pixel(27, 8).red;
    EXPECT_LT(top, 0.2);
    EXPECT_LT(behind, 0.35);
    EXPECT_GT(ahead, 0.6);
    EXPECT_LT(ahead, 0.95);
    EXPECT_TRUE(pixelIs(*image, 20, 20, Color::white()));
    EXPECT_TRUE(pixelIs(*image, 2, 2, Color::white()));
}

TEST_F(ViewRenderTest, WindowRendersBeforeItIsShown) {
    auto window = ui::View::make<ui::Window>(Rect{0, 0, 30, 30});
    window->setBackgroundColor(Color::white());
    auto content = ui::View::make(Rect{0, 0, 10, 10});
    content->setBackgroundColor(Color::blueColor());
    window->addSubview(content);
    ASSERT_TRUE(window->isHidden());
    auto image = renderView(*window, {.scale = 1});
    EXPECT_TRUE(pixelIs(*image, 5, 5, Color::blueColor()));
    EXPECT_TRUE(pixelIs(*image, 20, 20, Color::white()));
}

TEST_F(ViewRenderTest, CustomDrawingGoesThroughTheCurrentContext) {
    EXPECT_EQ(ui::GraphicsContext::current(), nullptr);
    auto root = ui::View::make(Rect{0, 0, 40, 40});
    auto sketch = ui::View::make<SketchView>(Rect{10, 10, 20, 20});
    root->addSubview(sketch);
    auto image = renderView(*root, {.scale = 1});
    ASSERT_TRUE(image);
    EXPECT_EQ(sketch->drawnIn, (Rect{0, 0, 20, 20}));
    EXPECT_TRUE(pixelIs(*image, 12, 12, Color::redColor().withAlpha(0.5)));  // alpha restored after
    EXPECT_TRUE(pixelIs(*image, 25, 15, Color::blueColor()));               // translate kept after restore
    EXPECT_TRUE(pixelIs(*image, 15, 25, Color::clear()));
    EXPECT_EQ(ui::GraphicsContext::current(), nullptr);
}

TEST_F(ViewRenderTest, ViewsDrawWithTheirAppearance) {
    auto root = ui::View::make(Rect{0, 0, 40, 40});
    root->setBackgroundColor(Color::white());
    auto child = ui::View::make(Rect{0, 0, 20, 20});
    child->setBackgroundColor(Color::redColor());
    child->setAlpha(0.5);
    child->setTransform(ui::AffineTransform::translation(20, 20));
    root->addSubview(child);
    auto image = renderView(*root, {.scale = 1});
    EXPECT_TRUE(pixelIs(*image, 30, 30, ui::mix(Color::white(), Color::redColor(), 0.5)));
    EXPECT_TRUE(pixelIs(*image, 10, 10, Color::white()));
}

TEST_F(ViewRenderTest, ABlurFrostsWhatLiesBeneathButNotItsOwnContent) {
    // One-point black and white stripes; a blur over the right half, a sharp black bar on it.
    auto root = stripedPage();
    for (const bool effect : {true, false}) {
        SCOPED_TRACE(effect ? "with an effect" : "without an effect");
        auto glass = ui::View::make<ui::VisualEffectView>(
            effect ? std::optional{ui::VisualEffectView::BlurStyle::extraLight} : std::nullopt);
        glass->setFrame({40, 0, 40, 40});
        auto bar = ui::View::make(Rect{10, 30, 20, 4});
        bar->setBackgroundColor(Color::black());
        glass->contentView().addSubview(bar);
        root->addSubview(glass);
        root->layoutIfNeeded();
        auto image = renderView(*root, {.scale = 1});
        const auto contrast = [&](int x, int y) { return std::abs(image->pixel(x, y).red - image->pixel(x + 1, y).red); };
        EXPECT_GT(contrast(10, 10), 0.9);  // left half untouched
        if (effect) {
            EXPECT_LT(contrast(60, 10), 0.05);  // stripes frosted to an even grey under the tint
        } else {
            EXPECT_GT(contrast(60, 10), 0.9);
        }
        EXPECT_TRUE(pixelIs(*image, 60, 32, Color::black()));  // the glass's own content stays sharp
        glass->removeFromSuperview();
    }
}

// A light glass is a strong, bright frosting: over a page with a black disc and an orange block,
// every light style leaves one even, opaque white up to its edges, with no ghost of either shape
// to make out and no band where the page ends.
TEST_F(ViewRenderTest, ALightBlurLeavesNoShapeOfThePageBeneath) {
    using Blur = ui::VisualEffectView::BlurStyle;
    auto root = ui::View::make(Rect{0, 0, 300, 300});
    root->setBackgroundColor(Color::white());
    auto disc = ui::View::make(Rect{110, 110, 80, 80});
    disc->setBackgroundColor(Color::black());
    disc->layer().setCornerRadius(40);
    root->addSubview(disc);
    auto block = ui::View::make(Rect{60, 230, 90, 40});
    block->setBackgroundColor(Color{1, 0.55, 0, 1});
    root->addSubview(block);
    for (const auto style : {Blur::extraLight, Blur::light, Blur::regular, Blur::prominent}) {
        SCOPED_TRACE(static_cast<int>(style));
        auto glass = ui::View::make<ui::VisualEffectView>(style);
        glass->setFrame(root->bounds());
        root->addSubview(glass);
        root->layoutIfNeeded();
        auto image = renderView(*root, {.scale = 2});
        double lightest = 0, darkest = 1, clearest = 1;
        for (int y = 0; y < 600; y += 3) {
            for (int x = 0; x < 600; x += 3) {
                const auto p = image->pixel(x, y);
                clearest = std::min(clearest, p.alpha);
                for (const double channel : {p.red, p.green, p.blue}) {
                    lightest = std::max(lightest, channel);
                    darkest = std::min(darkest, channel);
                }
            }
        }
        EXPECT_GT(darkest, 0.9);                   // bright
        EXPECT_LT(lightest - darkest, 3.0 / 255);  // even: the disc and the block are gone
        EXPECT_EQ(clearest, 1);                    // opaque to the page's edges
        glass->removeFromSuperview();
    }
}

// A glass drawn in an offscreen group (its own mask, or a shadow or opacity of a view around it)
// frosts the page beneath as well: a drawer with rounded corners and a shadow over a list keeps the
// list's text from showing through.
TEST_F(ViewRenderTest, ABlurInAGroupFrostsThePageBeneath) {
    auto root = stripedPage();
    struct Case {
        const char* name;
        std::function<void(ui::View& holder, ui::View& glass)> dress;
    };
    const Case cases[] = {
        {"a mask on the glass",
         [](ui::View&, ui::View& glass) {
             auto mask = std::make_shared<ui::ShapeLayer>();
             mask->setPath(ui::Path::roundedRect({0, 0, 40, 40}, ui::Path::topLeft | ui::Path::topRight, 10));
             glass.layer().setMask(mask);
         }},
        {"a shadow on the view around it",
         [](ui::View& holder, ui::View&) {
             holder.layer().setShadowOpacity(0.33);
             holder.layer().setShadowColor(Color::black());
             holder.layer().setShadowRadius(3);
         }},
        {"a view around it half transparent", [](ui::View& holder, ui::View&) { holder.setAlpha(0.99); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto holder = ui::View::make(Rect{40, 0, 40, 40});
        auto glass = ui::View::make<ui::VisualEffectView>(ui::VisualEffectView::BlurStyle::extraLight);
        glass->setFrame({0, 0, 40, 40});
        holder->addSubview(glass);
        c.dress(*holder, *glass);
        root->addSubview(holder);
        root->layoutIfNeeded();
        auto image = renderView(*root, {.scale = 1});
        const auto contrast = [&](int x, int y) { return std::abs(image->pixel(x, y).red - image->pixel(x + 1, y).red); };
        EXPECT_GT(contrast(10, 20), 0.9);  // the page beside the glass stays sharp
        EXPECT_LT(contrast(60, 20), 0.05);  // beneath it, frosted to an even grey
        holder->removeFromSuperview();
    }
}

TEST_F(ViewRenderTest, MaskViewCutsTheView) {
    auto root = ui::View::make(Rect{0, 0, 20, 20});
    auto card = ui::View::make(Rect{0, 0, 20, 20});
    card->setBackgroundColor(Color::redColor());
    auto mask = ui::View::make(Rect{0, 0, 20, 10});
    mask->setBackgroundColor(Color::black());
    card->setMaskView(mask);
    root->addSubview(card);
    auto image = renderView(*root, {.scale = 1});
    EXPECT_TRUE(pixelIs(*image, 10, 5, Color::redColor()));
    EXPECT_TRUE(pixelIs(*image, 10, 15, Color::clear()));
}

TEST_F(ViewRenderTest, SnapshotIsTheViewAloneAtTheAskedScale) {
    auto root = ui::View::make(Rect{0, 0, 100, 100});
    root->setBackgroundColor(Color::white());
    auto tile = ui::View::make(Rect{30, 40, 20, 10});
    tile->setBackgroundColor(Color::blueColor());
    tile->layer().setCornerRadius(5);
    root->addSubview(tile);
    auto image = snapshot(*tile, 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 40);
    EXPECT_EQ(image->pixelHeight(), 20);
    EXPECT_EQ(image->size(), (ui::Size{20, 10}));
    EXPECT_TRUE(pixelIs(*image, 20, 10, Color::blueColor()));
    EXPECT_TRUE(pixelIs(*image, 0, 0, Color::clear()));  // rounded corner, no background behind
}

TEST_F(ViewRenderTest, SnapshotShowsRunningAnimations) {
    auto tile = ui::View::make(Rect{0, 0, 10, 10});
    tile->setBackgroundColor(Color::redColor());
    ui::View::animate(1.0, [&] { tile->setAlpha(0); });
    advance(0.5);
    auto image = snapshot(*tile, 1);
    const double alpha = image->pixel(5, 5).alpha;
    EXPECT_GT(alpha, 0.05);
    EXPECT_LT(alpha, 0.95);
    EXPECT_TRUE(pixelIs(*renderView(*tile, {.scale = 1}), 5, 5, Color::clear()));  // model: already 0
}

TEST_F(ViewRenderTest, ContentsImageFollowsItsGravity) {
    // A 10 x 10 red image in a 40 x 20 layer.
    struct Case {
        ui::ContentsGravity gravity;
        Rect expected;
    };
    using G = ui::ContentsGravity;
    const Case cases[] = {
        {G::resize, {0, 0, 40, 20}},         {G::resizeAspect, {10, 0, 20, 20}},
        {G::resizeAspectFill, {0, -10, 40, 40}}, {G::center, {15, 5, 10, 10}},
        {G::top, {15, 0, 10, 10}},           {G::bottom, {15, 10, 10, 10}},
        {G::left, {0, 5, 10, 10}},           {G::right, {30, 5, 10, 10}},
        {G::topLeft, {0, 0, 10, 10}},        {G::bottomRight, {30, 10, 10, 10}},
    };
    auto image = ui::Image::filled({10, 10}, Color::redColor());
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.gravity));
        EXPECT_TRUE(ui::nearlyEqual(detail::placeContent(c.gravity, {10, 10}, {0, 0, 40, 20}), c.expected));

        auto root = box({0, 0, 40, 20});
        auto layer = box({0, 0, 40, 20});
        layer->setContents(image);
        layer->setContentsGravity(c.gravity);
        root->addSublayer(layer);
        auto out = render(*root);
        const Rect visible = c.expected.intersection({0, 0, 40, 20});
        EXPECT_TRUE(pixelIs(*out, int(visible.midX()), int(visible.midY()), Color::redColor()));
        if (visible.size.width < 40) {
            const int outside = visible.minX() > 0 ? 1 : 38;
            EXPECT_TRUE(pixelIs(*out, outside, int(visible.midY()), Color::clear()));
        }
    }
}

TEST_F(ViewRenderTest, ContentModesMapToGravities) {
    using M = ui::ContentMode;
    using G = ui::ContentsGravity;
    const std::pair<M, G> cases[] = {{M::scaleToFill, G::resize},     {M::redraw, G::resize},
                                     {M::scaleAspectFit, G::resizeAspect}, {M::scaleAspectFill, G::resizeAspectFill},
                                     {M::center, G::center},          {M::topRight, G::topRight},
                                     {M::bottomLeft, G::bottomLeft}};
    for (const auto& [mode, gravity] : cases) EXPECT_EQ(detail::gravityFor(mode), gravity);
}

TEST_F(ViewRenderTest, ContentsScaleAndRectPickThePixels) {
    // Left half red, right half blue, 20 x 10 pixels at contents scale 2: 10 x 5 points.
    std::vector<std::uint8_t> rgba(20 * 10 * 4);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            std::uint8_t* p = &rgba[(y * 20 + x) * 4];
            p[0] = x < 10 ? 255 : 0;
            p[2] = x < 10 ? 0 : 255;
            p[3] = 255;
        }
    }
    auto root = box({0, 0, 20, 20});
    auto layer = box({0, 0, 20, 20});
    layer->setContents(std::make_shared<ui::Image>(20, 10, rgba, 2));
    layer->setContentsScale(2);
    layer->setContentsGravity(ui::ContentsGravity::topLeft);
    root->addSublayer(layer);
    auto image = render(*root);
    EXPECT_TRUE(pixelIs(*image, 2, 2, Color::redColor()));
    EXPECT_TRUE(pixelIs(*image, 7, 2, Color::blueColor()));
    EXPECT_TRUE(pixelIs(*image, 12, 2, Color::clear()));

    layer->setContentsRect({0.5, 0, 0.5, 1});  // only the blue half, stretched over the layer
    layer->setContentsGravity(ui::ContentsGravity::resize);
    EXPECT_TRUE(pixelIs(*render(*root), 2, 2, Color::blueColor()));
}

}  // namespace
namespace {

// A 20 x 10 picture: red on its left half, blue on its right, like an arrow's tip on one side.
std::shared_ptr<ui::Image> twoHalves() {
    std::vector<std::uint8_t> rgba(20 * 10 * 4);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            std::uint8_t* p = &rgba[std::size_t(y * 20 + x) * 4];
            p[0] = x < 10 ? 255 : 0;
            p[2] = x < 10 ? 0 : 255;
            p[3] = 255;
        }
    }
    return std::make_shared<ui::Image>(20, 10, std::move(rgba), 1);
}

}  // namespace

// A directional picture is drawn mirrored where its view lays out right to left, in its own
// place; any other picture, or the same one left to right, is drawn as it is.
TEST_F(ViewRenderTest, DirectionalPicturesAreDrawnMirroredRightToLeft) {
    struct Case {
        const char* what;
        bool directional;
        bool viewFlag;
        ui::SemanticContentAttribute direction;
        bool mirrored;
    };
    using S = ui::SemanticContentAttribute;
    const Case cases[] = {
        {"directional, right to left", true, false, S::forceRightToLeft, true},
        {"directional, left to right", true, false, S::forceLeftToRight, false},
        {"directional, no direction said", true, false, S::unspecified, false},
        {"plain picture, right to left", false, false, S::forceRightToLeft, false},
        {"marked on the view, right to left", false, true, S::forceRightToLeft, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto row = ui::View::make<ui::View>(Rect{0, 0, 60, 10});
        row->setSemanticContentAttribute(c.direction);
        const auto picture = twoHalves();
        auto imageView = ui::View::make<ui::ImageView>(Rect{40, 0, 20, 10});
        imageView->setImage(c.directional ? picture->imageFlippedForRightToLeftLayoutDirection() : picture);
        imageView->setFlipsImageForRightToLeftLayoutDirection(c.viewFlag);
        row->addSubview(imageView);
        EXPECT_EQ(imageView->showsImageMirrored(), c.mirrored);
        const auto out = renderView(*row, {.scale = 1});
        // The picture stays in its frame; only its halves trade places.
        EXPECT_TRUE(pixelIs(*out, 43, 5, c.mirrored ? Color::blueColor() : Color::redColor()));
        EXPECT_TRUE(pixelIs(*out, 57, 5, c.mirrored ? Color::redColor() : Color::blueColor()));
        EXPECT_TRUE(pixelIs(*out, 20, 5, Color::clear()));
    }
}

TEST_F(ViewRenderTest, AResizablePictureCoversTheBoundsOfAScalingImageViewWithItsCaps) {
    // Red, green and blue thirds of 6 points each, 4 points high; the caps are the ends.
    std::vector<std::uint8_t> rgba(18 * 4 * 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 18; ++x) {
            std::uint8_t* p = &rgba[std::size_t(y * 18 + x) * 4];
            p[x / 6] = 255;
            p[3] = 255;
        }
    }
    const auto card = std::make_shared<ui::Image>(18, 4, std::move(rgba), 1)->resizableImage({0, 6, 0, 6});
    struct Case {
        ui::ContentMode mode;
        bool stretched;
    };
    const Case cases[] = {{ui::ContentMode::scaleAspectFill, true},
                          {ui::ContentMode::scaleAspectFit, true},
                          {ui::ContentMode::scaleToFill, true},
                          {ui::ContentMode::center, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto view = ui::View::make<ui::ImageView>(Rect{0, 0, 60, 20});
        view->setContentMode(c.mode);
        view->setImage(card);
        const auto out = renderView(*view, {.scale = 1});
        if (c.stretched) {
            EXPECT_TRUE(pixelIs(*out, 2, 2, Color::redColor()));
            EXPECT_TRUE(pixelIs(*out, 8, 18, Color::greenColor()));  // aspect-filled, red would reach 20
            EXPECT_TRUE(pixelIs(*out, 30, 10, Color::greenColor()));
            EXPECT_TRUE(pixelIs(*out, 51, 10, Color::greenColor()));
            EXPECT_TRUE(pixelIs(*out, 57, 1, Color::blueColor()));
        } else {
            EXPECT_TRUE(pixelIs(*out, 2, 2, Color::clear()));
            EXPECT_TRUE(pixelIs(*out, 22, 9, Color::redColor()));
            EXPECT_TRUE(pixelIs(*out, 37, 9, Color::blueColor()));
        }
    }
}

// A button shows its picture through its image view, so a directional picture turns with the
// button's direction too.
TEST_F(ViewRenderTest, AButtonsDirectionalPictureTurnsWithTheButton) {
    auto button = ui::View::make<ui::Button>(ui::Button::ButtonType::custom);
    button->setFrame({0, 0, 20, 10});
    button->setImage(twoHalves()->imageFlippedForRightToLeftLayoutDirection(), ui::controlStateNormal);
    button->setSemanticContentAttribute(ui::SemanticContentAttribute::forceRightToLeft);
    button->layoutIfNeeded();
    EXPECT_TRUE(button->imageView().showsImageMirrored());
    const auto out = renderView(*button, {.scale = 1});
    EXPECT_TRUE(pixelIs(*out, 3, 5, Color::blueColor()));
    EXPECT_TRUE(pixelIs(*out, 17, 5, Color::redColor()));
}

}  // namespace kartova::render::test
