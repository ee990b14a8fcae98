// The screen check's rules on small view trees, each built to show one fault and its
// look-alike that is fine.
#include "ScreenCheck.hpp"
#include "ScreenGallery.hpp"

#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/resources/RequestedImage.hpp"
#include "support/ScreenTest.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controls/ActivityIndicatorView.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/VisualEffectView.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextField.hpp"
#include "ui/views/CollectionViewCore.hpp"
#include "ui/views/ScrollView.hpp"
#include "ui/views/TableView.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

namespace kartova::tools {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::Not;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::IsEmpty;

class ScreenCheckRules : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        page_ = std::make_shared<ui::View>(window().bounds());
        page_->setBackgroundColor(ui::Color::white());
        window().addSubview(page_);
    }

    std::shared_ptr<ui::Label> label(std::string text, ui::Rect frame) {
        auto made = std::make_shared<ui::Label>(frame);
        made->setText(std::move(text));
        made->setFont(ui::Font::system(15));
        page_->addSubview(made);
        return made;
    }

    void clearPage() {
        for (const auto& view : std::vector<std::shared_ptr<ui::View>>(page_->subviews())) view->removeFromSuperview();
    }

    // Checked as the window shell shows the language: a Hebrew reader's texts run right to left.
    std::vector<ScreenFinding> check(const std::string& language = "en", std::vector<std::string> names = {}) {
        page_->setSemanticContentAttribute(language == "he" ? ui::SemanticContentAttribute::forceRightToLeft
                                                            : ui::SemanticContentAttribute::unspecified);
        return checkViews({&window()}, {.language = language, .names = std::move(names)});
    }

    // With the rules of amounts, counts, badges and logos.
    std::vector<ScreenFinding> checkContent(const std::string& language = "en") {
        page_->setSemanticContentAttribute(language == "he" ? ui::SemanticContentAttribute::forceRightToLeft
                                                            : ui::SemanticContentAttribute::unspecified);
        return checkViews({&window()}, {.language = language, .contentRules = true});
    }

    // A white card "card" alone on the page, filled by `build`, checked.
    template <class Build>
    std::vector<ScreenFinding> checkCard(const Build& build) {
        clearPage();
        auto card = std::make_shared<ui::View>(ui::Rect{10, 100, 300, 120});
        card->setAccessibilityIdentifier("card");
        card->setBackgroundColor(ui::Color::white());
        page_->addSubview(card);
        build(*card);
        return check();
    }

    std::shared_ptr<ui::View> page_;
};

TEST_F(ScreenCheckRules, PlaceholderAndKeyTexts) {
    struct Case {
        const char* text;
        bool placeholder;
        bool key;
    };
    const std::vector<Case> cases{
        {"Title", true, false},
        {" Text view ", true, false},
        {"Search text", true, false},
        {"Accept button", true, false},
        {"Cancel button", true, false},
        {"Enable camera button", true, false},
        {"Did detect error message pt1", true, false},
        {"Dana: Description", true, false},
        {"\u05DB\u05D5\u05EA\u05E8\u05EA", true, false},
        // A sample's name doubled by the fixture that made it.
        {"Brenmoor Brenmoor", true, false},
        {"Order 12 חלב חלב", true, false},
        {"Shelf.ShelfView.Title", false, true},
        {"Basket.Empty", false, true},
        // What a shopper should read stays clear of both.
        {"Titles of the week", false, false},
        {"0.1 kg", false, false},
        {"shopper@example.com", false, false},
        {"www.example.com", false, false},
        {"Go shopping", false, false},
        {"Description", false, false},
        {"Bye bye", false, false},
        {"2 x 2", false, false},
        {"Brenmoor Market", false, false},
        {"XXXX XXXX XXXX 4242", false, false},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(isPlaceholderText(item.text), item.placeholder) << item.text;
        EXPECT_EQ(isRawKeyText(item.text), item.key) << item.text;
    }
}

TEST_F(ScreenCheckRules, NamesTheViewOfAPlaceholder) {
    label("Title", {20, 100, 200, 30})->setAccessibilityIdentifier("title");
    label("Groceries", {20, 200, 200, 30});
    EXPECT_THAT(check(), ElementsAre(AllOf(Field(&ScreenFinding::kind, "placeholder"),
                                           Field(&ScreenFinding::path, "Window/View/Label#title"))));
}

TEST_F(ScreenCheckRules, TextCutWithoutAnEllipsis) {
    label("Search results", {20, 100, 60, 30})->setLineBreakMode(ui::LineBreakMode::byClipping);
    EXPECT_THAT(check(), ElementsAre(Field(&ScreenFinding::kind, "cut-text")));
    clearPage();

    // Fitting is fine; an ellipsis is no cut without one (it is a rule of its own).
    label("Search results", {20, 100, 60, 30});
    label("Search results", {20, 200, 300, 30});
    EXPECT_THAT(check(), Not(Contains(Field(&ScreenFinding::kind, "cut-text"))));
}

TEST_F(ScreenCheckRules, TextCutByItsContainer) {
    auto box = std::make_shared<ui::View>(ui::Rect{20, 100, 50, 30});
    box->setClipsToBounds(true);
    page_->addSubview(box);
    auto inner = std::make_shared<ui::Label>(ui::Rect{0, 0, 200, 30});
    inner->setText("Search results");
    box->addSubview(inner);
    EXPECT_THAT(check(), ElementsAre(Field(&ScreenFinding::kind, "cut-text")));
}

TEST_F(ScreenCheckRules, AMarqueeAtRestMayRunPastItsBounds) {
    auto marquee = std::make_shared<MarqueeLabel>(ui::Rect{20, 100, 60, 30});
    marquee->setText("A promotion text much longer than its label");
    page_->addSubview(marquee);
    window().layoutIfNeeded();
    EXPECT_THAT(check(), IsEmpty());

    // Caught mid-scroll it shows neither end of its text.
    marquee->restartLabel();
    clock().advance(marquee->animationDelay() + marquee->animationDuration() / 2);
    drain();
    ASSERT_TRUE(marquee->awayFromHome());
    EXPECT_THAT(check(), ElementsAre(Field(&ScreenFinding::kind, "cut-text")));
}

// A running title held still (as the gallery draws a bar's title) is a plain label: one too long
// for it ends in an ellipsis, which is found; one that fits, or one left to run, is not.
TEST_F(ScreenCheckRules, ARunningTitleHeldStillEndsInAnEllipsis) {
    struct Case {
        const char* what;
        const char* text;
        bool still;
        bool found;
    };
    const std::vector<Case> cases{
        {"a shelf title too long for the bar", "Milk & Cream and Dairy Products", true, true},
        {"a short title", "Milk", true, false},
        {"a long title left to run", "Milk & Cream and Dairy Products", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearPage();
        auto marquee = std::make_shared<MarqueeLabel>(ui::Rect{20, 100, 90, 30});
        marquee->setFont(ui::Font::system(15));
        marquee->setText(c.text);
        if (c.still) marquee->setLabelize(true);
        page_->addSubview(marquee);
        window().layoutIfNeeded();
        const auto findings = check();
        if (c.found) {
            EXPECT_THAT(findings, ElementsAre(Field(&ScreenFinding::kind, "ellipsis-cut")));
        } else {
            EXPECT_THAT(findings, IsEmpty());
        }
    }
}

// At rest a marquee shows the start of its text: the left end of an English text, the right end
// of a Hebrew one; the end that runs past the edge is what the scroll brings in.
TEST_F(ScreenCheckRules, AMarqueeAtRestShowsTheStartOfItsText) {
    const std::string english = "A promotion text much longer than its label";
    const std::string hebrew = "\u05DE\u05D1\u05E6\u05E2 \u05D7\u05D3\u05E9 \u05E2\u05DC \u05DB\u05DC "
                               "\u05DE\u05D5\u05E6\u05E8\u05D9 \u05D4\u05D7\u05DC\u05D1 \u05D1\u05E1\u05E0\u05D9\u05E3";
    struct Case {
        const char* name;
        MarqueeType type;
        bool hebrewText;
        // Where a clipping box cuts the marquee's own frame: 0 for none, <0 its left, >0 its right.
        int clippedSide;
        bool cut;
    };
    const std::vector<Case> cases{
        {"left-aligned English", MarqueeType::continuous, false, 0, false},
        {"bouncing left-aligned English", MarqueeType::leftRight, false, 0, false},
        {"right-aligned Hebrew", MarqueeType::rightLeft, true, 0, false},
        {"endless right-aligned Hebrew", MarqueeType::continuousReverse, true, 0, false},
        {"left-aligned Hebrew shows its end", MarqueeType::continuous, true, 0, true},
        {"bouncing left-aligned Hebrew", MarqueeType::leftRight, true, 0, true},
        {"right-aligned English shows its end", MarqueeType::rightLeft, false, 0, true},
        {"English whose box cuts its left side", MarqueeType::continuous, false, -1, true},
        {"English whose box cuts its right side", MarqueeType::continuous, false, 1, false},
        {"Hebrew whose box cuts its right side", MarqueeType::rightLeft, true, 1, true},
    };
    for (const auto& item : cases) {
        clearPage();
        auto box = std::make_shared<ui::View>(ui::Rect{20, 100, 200, 30});
        box->setClipsToBounds(true);
        page_->addSubview(box);
        const ui::Float x = item.clippedSide < 0 ? -20 : item.clippedSide > 0 ? 60 : 20;
        auto marquee = std::make_shared<MarqueeLabel>(ui::Rect{x, 0, 160, 30});
        marquee->setType(item.type);
        marquee->setHoldScrolling(true);
        marquee->setText(item.hebrewText ? hebrew : english);
        box->addSubview(marquee);
        window().layoutIfNeeded();
        ASSERT_FALSE(marquee->awayFromHome()) << item.name;
        const auto findings = check(item.hebrewText ? "he" : "en");
        if (item.cut) {
            EXPECT_THAT(findings, ElementsAre(Field(&ScreenFinding::kind, "cut-text"))) << item.name;
        } else {
            EXPECT_THAT(findings, IsEmpty()) << item.name;
        }
    }
}

TEST_F(ScreenCheckRules, OverlappingTextsUnlessCovered) {
    label("0.1 kg", {20, 100, 100, 20});
    label("Sparkling Cream", {30, 105, 150, 20});
    const auto findings = check();
    ASSERT_THAT(findings, ElementsAre(Field(&ScreenFinding::kind, "overlap")));
    EXPECT_EQ(findings[0].path, "Window/View/Label[0] & Window/View/Label[1]");

    // A card drawn over the page hides the page's texts beneath it.
    auto card = std::make_shared<ui::View>(ui::Rect{0, 80, 300, 80});
    card->setBackgroundColor(ui::Color::white());
    page_->addSubview(card);
    EXPECT_THAT(check(), IsEmpty());
    clearPage();

    // A button over a grid cuts the grid's text at its edge: the button's ground hides the part
    // its own title would overlap; without a ground the title is drawn over the text.
    label("Sparkling Cream", {20, 120, 150, 40});
    auto button = std::make_shared<ui::View>(ui::Rect{0, 130, 320, 60});
    page_->addSubview(button);
    auto title = std::make_shared<ui::Label>(ui::Rect{0, 0, 320, 60});
    title->setText("Checkout 290.84\u20AA");
    title->setFont(ui::Font::system(30));
    button->addSubview(title);
    ASSERT_THAT(check(), ElementsAre(Field(&ScreenFinding::kind, "overlap")));
    button->setBackgroundColor(ui::Color::rgb255(11, 110, 79));
    EXPECT_THAT(check(), IsEmpty());
}

// A view's own opaque layer drawn over its earlier subviews (a camera preview over the caption
// beneath it) hides them as a card would; one laid under them hides nothing.
TEST_F(ScreenCheckRules, AnOpaqueLayerOverEarlierSubviewsCoversThem) {
    label("Title", {20, 100, 200, 30});
    auto preview = ui::Layer::create();
    preview->setFrame({0, 80, 300, 80});
    preview->setBackgroundColor(ui::Color::black());
    page_->layer().addSublayer(preview);
    EXPECT_THAT(check(), IsEmpty());

    clearPage();
    preview->removeFromSuperlayer();
    page_->layer().insertSublayer(preview, 0);
    label("Title", {20, 100, 200, 30});
    EXPECT_THAT(check(), ElementsAre(Field(&ScreenFinding::kind, "placeholder")));
}

TEST_F(ScreenCheckRules, APopupsBlurHidesThePageTextsBeneathIt) {
    label("Checkout", {20, 100, 100, 20});
    auto glass = ui::View::make<ui::VisualEffectView>();
    glass->setFrame({0, 60, 300, 100});
    page_->addSubview(glass);
    auto title = std::make_shared<ui::Label>(ui::Rect{30, 45, 150, 20});
    title->setText("New address");
    title->setFont(ui::Font::system(15));
    glass->contentView().addSubview(title);
    // Without an effect the glass is only a frame: the texts overlap.
    ASSERT_THAT(check(), ElementsAre(Field(&ScreenFinding::kind, "overlap")));
    glass->setEffect(ui::VisualEffectView::BlurStyle::extraLight);
    EXPECT_THAT(check(), IsEmpty());
}

TEST_F(ScreenCheckRules, TextsSideBySideDoNotOverlap) {
    label("Mild", {20, 100, 40, 20});
    label("1", {60, 100, 20, 20});
    EXPECT_THAT(check(), IsEmpty());
}

TEST_F(ScreenCheckRules, TheOtherLanguagesScript) {
    label("\u05E1\u05DC \u05E7\u05E0\u05D9\u05D5\u05EA", {20, 100, 300, 20});
    EXPECT_THAT(check("en"), ElementsAre(Field(&ScreenFinding::kind, "other-script")));
    EXPECT_THAT(check("he"), IsEmpty());

    clearPage();
    label("Basket", {20, 100, 300, 20});
    EXPECT_THAT(check("he"), ElementsAre(Field(&ScreenFinding::kind, "other-script")));
    EXPECT_THAT(check("en"), IsEmpty());

    // Names are written as they are; a lone letter, an e-mail address or a code with digits (an
    // order number) is no word.
    clearPage();
    label("\u05D4\u05D5\u05E1\u05E4\u05EA Sparkling Cream", {20, 100, 300, 20});
    label("\u05DE\u05D9\u05D3\u05D4 L", {20, 200, 300, 20});
    label("shopper@example.com", {20, 300, 300, 20});
    label("\u05D4\u05D6\u05DE\u05E0\u05D4 EXT-1001-5101", {20, 400, 300, 20});
    EXPECT_THAT(check("he", {"Sparkling Cream"}), IsEmpty());
    // A word beside a number is still a word.
    clearPage();
    label("48 points", {20, 100, 300, 20});
    EXPECT_THAT(check("he"), ElementsAre(Field(&ScreenFinding::kind, "other-script")));
}

// A card number's mask stands for digits: it is no word of the other script; a word beside it is.
TEST_F(ScreenCheckRules, ACardMaskIsNoWord) {
    label("XXXX XXXX XXXX 4242", {20, 100, 300, 20});
    EXPECT_THAT(check("he"), IsEmpty());
    clearPage();
    label("Card XXXX 4242", {20, 100, 300, 20});
    EXPECT_THAT(check("he"), ElementsAre(Field(&ScreenFinding::kind, "other-script")));
    // The card's brand is a name, written as the card processor gives it.
    clearPage();
    label("VISA \u2022\u2022\u2022\u2022 2243", {20, 100, 300, 20});
    EXPECT_THAT(check("he", catalogueNames()), IsEmpty());
}

TEST_F(ScreenCheckRules, PictureViewsLeftEmptyOrWithTheErrorPicture) {
    auto empty = std::make_shared<ui::ImageView>(ui::Rect{20, 100, 80, 80});
    page_->addSubview(empty);
    auto error = std::make_shared<ui::ImageView>(ui::Image::filled({100, 100}, ui::Color::rgb255(0, 255, 0), 1));
    error->setFrame({120, 100, 80, 80});
    page_->addSubview(error);
    auto picture = std::make_shared<ui::ImageView>(ui::Image::filled({80, 80}, ui::Color::rgb255(200, 40, 40), 1));
    picture->setFrame({220, 100, 80, 80});
    page_->addSubview(picture);
    // A hairline is a decoration, not a picture.
    auto hairline = std::make_shared<ui::ImageView>(ui::Rect{20, 300, 200, 1});
    page_->addSubview(hairline);
    EXPECT_THAT(check(), ElementsAre(Field(&ScreenFinding::kind, "empty-picture"),
                                     Field(&ScreenFinding::kind, "error-picture")));
}

// An empty picture view filled with its own colour is the ground of the picture drawn over it
// (a card's coloured top behind its truck); the same view with nothing over it, or with the
// picture beneath it, still leaves a hole, and so does a clear one with a picture over it.
TEST_F(ScreenCheckRules, AnEmptyColouredViewUnderAPictureIsItsGround) {
    const auto ground = [this](ui::Rect frame, std::optional<ui::Color> colour) {
        auto view = std::make_shared<ui::ImageView>(frame);
        if (colour) view->setBackgroundColor(*colour);
        page_->addSubview(view);
        return view;
    };
    const auto truck = [this](ui::Rect frame) {
        auto view = std::make_shared<ui::ImageView>(ui::Image::filled({40, 20}, ui::Color::rgb255(20, 20, 20), 3));
        view->setFrame(frame);
        page_->addSubview(view);
    };
    const auto green = ui::Color::rgb255(38, 120, 84);
    ground({20, 100, 120, 80}, green);
    truck({40, 110, 80, 40});
    EXPECT_THAT(check(), IsEmpty());

    struct Case {
        const char* name;
        bool coloured;
        bool pictureOver;
        bool pictureInside;
    };
    const Case holes[] = {{"nothing over it", true, false, true},
                          {"the picture beneath it", true, false, false},
                          {"a clear view", false, true, true}};
    for (const auto& c : holes) {
        SCOPED_TRACE(c.name);
        clearPage();
        if (!c.pictureOver && !c.pictureInside) truck({40, 110, 80, 40});
        ground({20, 100, 120, 80}, c.coloured ? std::optional<ui::Color>(green) : std::nullopt);
        if (c.pictureOver) truck({40, 110, 80, 40});
        if (!c.pictureOver && c.pictureInside) truck({200, 110, 80, 40});
        EXPECT_THAT(check(), ElementsAre(Field(&ScreenFinding::kind, "empty-picture")));
    }
}

// A picture with some drawing in it: a dark square on a clear ground, `pixels` wide at `scale`.
std::shared_ptr<ui::Image> icon(int pixels, double scale) {
    std::vector<std::uint8_t> rgba(std::size_t(pixels) * pixels * 4, 0);
    for (int y = pixels / 4; y < pixels * 3 / 4; ++y) {
        for (int x = pixels / 4; x < pixels * 3 / 4; ++x) {
            const std::size_t at = (std::size_t(y) * pixels + x) * 4;
            rgba[at + 3] = 255;
        }
    }
    return std::make_shared<ui::Image>(pixels, pixels, std::move(rgba), scale);
}

TEST_F(ScreenCheckRules, PicturesBlownUpPastTheirPixels) {
    // A 24-point icon stretched over 100 points of a 2x screen: eight screen pixels per pixel.
    auto blown = std::make_shared<ui::ImageView>(icon(24, 1));
    blown->setFrame({20, 100, 100, 100});
    blown->setAccessibilityIdentifier("logo");
    page_->addSubview(blown);
    const auto findings = check();
    ASSERT_THAT(findings, ElementsAre(Field(&ScreenFinding::kind, "upscaled-picture")));
    EXPECT_EQ(findings[0].path, "Window/View/ImageView#logo");
    clearPage();

    // Drawn for the screen's scale, shrunk to fit, at its own size, or a flat fill: all sharp.
    const std::vector<std::pair<std::shared_ptr<ui::Image>, ui::ContentMode>> fine{
        {icon(200, 2), ui::ContentMode::scaleToFill},
        {icon(600, 3), ui::ContentMode::scaleAspectFit},
        {icon(40, 2), ui::ContentMode::center},
        {ui::Image::filled({4, 4}, ui::Color::rgb255(11, 110, 79), 1), ui::ContentMode::scaleToFill},
    };
    ui::Float x = 0;
    for (const auto& [image, mode] : fine) {
        auto view = std::make_shared<ui::ImageView>(image);
        view->setContentMode(mode);
        view->setFrame({x, 300, 90, 90});
        page_->addSubview(view);
        x += 92;
    }
    EXPECT_THAT(check(), IsEmpty());
}

TEST_F(ScreenCheckRules, TextsAndIconsTooCloseToTheirGround) {
    // The disabled bar of the sign-in pages: white on the pale line colour.
    auto bar = std::make_shared<ui::View>(ui::Rect{0, 500, window().bounds().width(), 50});
    bar->setBackgroundColor(*ui::Color::fromHex("#dde3e0"));
    page_->addSubview(bar);
    auto title = std::make_shared<ui::Label>(ui::Rect{20, 10, 200, 30});
    title->setText("Continue");
    title->setTextColor(ui::Color::white());
    title->setAccessibilityIdentifier("continue");
    bar->addSubview(title);
    // A white chevron on the white page.
    auto chevron = std::make_shared<ui::ImageView>(icon(40, 2)->withRenderingMode(ui::Image::RenderingMode::alwaysTemplate));
    chevron->setFrame({300, 100, 20, 20});
    chevron->setTintColor(ui::Color::white());
    page_->addSubview(chevron);
    std::shared_ptr<ui::Image> shot = snapshot();
    ASSERT_NE(shot, nullptr);
    const auto findings = checkViews({&window()}, {.language = "en", .names = {}, .picture = shot.get()});
    EXPECT_THAT(findings, ElementsAre(AllOf(Field(&ScreenFinding::kind, "low-contrast"),
                                            Field(&ScreenFinding::path, "Window/View/View/Label#continue")),
                                      AllOf(Field(&ScreenFinding::kind, "low-contrast"),
                                            Field(&ScreenFinding::path, "Window/View/ImageView"))));

    // Under a popup's dimming the page is shaded with its ground: it is judged on its own screen.
    auto dimming = std::make_shared<ui::View>(window().bounds());
    dimming->setBackgroundColor(ui::Color::black().withAlpha(0.4));
    window().addSubview(dimming);
    shot = snapshot();
    ASSERT_NE(shot, nullptr);
    EXPECT_THAT(checkViews({&window()}, {.language = "en", .names = {}, .picture = shot.get()}), IsEmpty());
    dimming->removeFromSuperview();

    // Dark text on the bar, the chevron in the brand's green: both read.
    title->setTextColor(*ui::Color::fromHex("#1d2521"));
    chevron->setTintColor(*ui::Color::fromHex("#0b6e4f"));
    shot = snapshot();
    ASSERT_NE(shot, nullptr);
    EXPECT_THAT(checkViews({&window()}, {.language = "en", .names = {}, .picture = shot.get()}), IsEmpty());
    // Without the drawn screen there are no colours to judge.
    title->setTextColor(ui::Color::white());
    EXPECT_THAT(check(), IsEmpty());
}

TEST_F(ScreenCheckRules, APopupsBackdropOverNothing) {
    auto backdrop = std::make_shared<ui::View>(window().bounds());
    backdrop->setBackgroundColor(ui::Color::black().withAlpha(0.3));
    window().addSubview(backdrop);
    auto sheet = std::make_shared<ui::View>(ui::Rect{0, 400, window().bounds().width(), 267});
    sheet->setBackgroundColor(ui::Color::white());
    backdrop->addSubview(sheet);
    // Over the page it dims, it is a popup as it should be.
    EXPECT_THAT(check(), IsEmpty());
    page_->setHidden(true);
    EXPECT_THAT(check(), ElementsAre(AllOf(Field(&ScreenFinding::kind, "over-nothing"),
                                           Field(&ScreenFinding::path, "Window/View[1]"))));
}

TEST_F(ScreenCheckRules, HiddenViewsAreNotLookedAt) {
    label("Title", {20, 100, 200, 30})->setHidden(true);
    auto faded = label("Text view", {20, 200, 200, 30});
    faded->setAlpha(0);
    EXPECT_THAT(check(), IsEmpty());
}

// A running application's screen is judged with what is shown over its window (an alert's or
// the keyboard's window above it), not with a window left beneath it; the picture drawn of it
// tells whether it is blank.
TEST_F(ScreenCheckRules, ALiveWindowWithTheWindowsOverIt) {
    auto page = label("Delivery on Sunday", {20, 100, 200, 30});
    auto band = std::make_shared<ui::View>(ui::Rect{0, 300, window().bounds().width(), 60});
    band->setBackgroundColor(ui::Color::rgb255(240, 120, 0));
    page_->addSubview(band);
    // A page with something down its height, not one plain band over half of it.
    auto lower = std::make_shared<ui::View>(ui::Rect{0, 520, window().bounds().width(), 20});
    lower->setBackgroundColor(ui::Color::rgb255(240, 120, 0));
    page_->addSubview(lower);
    const auto shot = snapshot();
    ASSERT_NE(shot, nullptr);
    EXPECT_THAT(checkLiveWindow(window(), *shot, "en"), IsEmpty());

    auto alert = std::make_shared<ui::Window>(window().frame());
    auto message = std::make_shared<ui::Label>(ui::Rect{20, 105, 200, 30});
    message->setText("No connection");
    message->setFont(ui::Font::system(15));
    alert->addSubview(message);
    alert->setHidden(false);
    struct Case {
        double level;
        bool seen;
    };
    for (const auto& [level, seen] : std::vector<Case>{{1, true}, {0, true}, {-1, false}}) {
        alert->setWindowLevel(window().windowLevel() + level);
        const auto findings = checkLiveWindow(window(), *shot, "en");
        if (seen) {
            EXPECT_THAT(findings, ElementsAre(AllOf(Field(&ScreenFinding::kind, "overlap"),
                                                    Field(&ScreenFinding::path, "Window/View/Label & Window/Label"))))
                << "level " << level;
        } else {
            EXPECT_THAT(findings, IsEmpty()) << "level " << level;
        }
    }
    alert->setHidden(true);
    // In Hebrew the English text is in the other script.
    EXPECT_THAT(checkLiveWindow(window(), *shot, "he"), ElementsAre(Field(&ScreenFinding::kind, "other-script")));

    page->setHidden(true);
    band->setHidden(true);
    lower->setHidden(true);
    const auto empty = snapshot();
    ASSERT_NE(empty, nullptr);
    EXPECT_THAT(checkLiveWindow(window(), *empty, "en"), ElementsAre(Field(&ScreenFinding::kind, "blank")));
}

// A running application's screen is judged by every rule a registered screen is: what a
// demanding reviewer finds on it too, the SDK's own placeholder pictures among them.
TEST_F(ScreenCheckRules, ALiveWindowIsJudgedByTheReviewersRulesToo) {
    const ui::Float width = window().bounds().width();
    const auto placeholders = sdkPlaceholderPictures();
    ASSERT_FALSE(placeholders.empty()) << "the SDK ships a picture that stands in for a missing one";
    struct Case {
        const char* kind;
        std::function<void()> build;
    };
    const std::vector<Case> cases{
        {"developer-text", [&] { label("Version 1.0 http://127.0.0.1:8080/api/", {20, 100, 330, 30}); }},
        {"ellipsis-cut",
         [&] {
             auto text = label("Seasonal fruit and vegetables", {20, 100, 120, 22});
             text->setLineBreakMode(ui::LineBreakMode::byTruncatingTail);
         }},
        {"odd-amount", [&] { label("Total \u20AA 0.0", {20, 100, 300, 30}); }},
        {"wrong-language", [&] { label("Bezorgdatum", {20, 100, 300, 30}); }},
        {"repeated",
         [&] {
             for (const ui::Float y : {100.0, 160.0}) {
                 auto row = std::make_shared<ui::View>(ui::Rect{0, y, 320, 60});
                 auto text = std::make_shared<ui::Label>(ui::Rect{10, 10, 200, 30});
                 text->setText("Still water 1.5 l");
                 text->setFont(ui::Font::system(15));
                 row->addSubview(text);
                 page_->addSubview(row);
             }
         }},
        {"bare-field",
         [&] {
             auto field = std::make_shared<ui::TextField>(ui::Rect{20, 200, 280, 40});
             field->setText("Dizengoff 50");
             page_->addSubview(field);
         }},
        {"partly-covered",
         [&] {
             auto card = std::make_shared<ui::View>(ui::Rect{10, 100, 300, 120});
             card->setBackgroundColor(ui::Color::white());
             page_->addSubview(card);
             auto name = std::make_shared<ui::Label>(ui::Rect{10, 10, 200, 30});
             name->setText("Fresh basil 40 g");
             name->setFont(ui::Font::system(15));
             card->addSubview(name);
             auto badge = std::make_shared<ui::View>(ui::Rect{60, 5, 40, 40});
             badge->setBackgroundColor(ui::Color::rgb255(200, 30, 30));
             card->addSubview(badge);
         }},
        {"placeholder-picture",
         [&] {
             auto picture = std::make_shared<ui::ImageView>(placeholders.front());
             picture->setFrame({20, 100, 80, 80});
             page_->addSubview(picture);
         }},
        {"empty-area",
         [&] {
             page_->setBackgroundColor(ui::Color::rgb255(239, 241, 240));
             auto tabs = std::make_shared<ui::View>(ui::Rect{0, 0, width, 108});
             tabs->setBackgroundColor(ui::Color::white());
             page_->addSubview(tabs);
             label("Orders", {20, 70, 100, 30});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        clearPage();
        page_->setBackgroundColor(ui::Color::white());
        c.build();
        window().layoutIfNeeded();
        const auto shot = snapshot();
        ASSERT_NE(shot, nullptr);
        EXPECT_THAT(checkLiveWindow(window(), *shot, "en", {"Dizengoff 50"}), Contains(Field(&ScreenFinding::kind, c.kind)));
    }
}

TEST_F(ScreenCheckRules, BlankPictures) {
    // A dot on an empty page is still an empty page; a band of content is not.
    auto dot = std::make_shared<ui::View>(ui::Rect{100, 100, 10, 10});
    dot->setBackgroundColor(ui::Color::black());
    page_->addSubview(dot);
    const auto empty = snapshot();
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(hasContent(*empty));
    auto band = std::make_shared<ui::View>(ui::Rect{0, 300, window().bounds().width(), 60});
    band->setBackgroundColor(ui::Color::rgb255(240, 120, 0));
    page_->addSubview(band);
    const auto page = snapshot();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(hasContent(*page));
}

// A light page (a settings list, a few filters) puts few pixels off its white ground and is still
// a page: it is blank only when nothing on it reads as one. The texts must show (drawn in the
// picture, not hidden under another view), stand on three lines, and something must take a tap.
TEST_F(ScreenCheckRules, ALightPageIsReadNotBlank) {
    struct Row {
        const char* text;
        ui::Float y;
        bool inCell;  // in a row of a list, which takes a tap
    };
    struct Case {
        const char* name;
        std::vector<Row> rows;
        bool covered;   // an opaque view laid over the whole page
        bool invisible; // texts written white on the white page
        bool readable;
        bool inert = false;  // the rows take no touches
    };
    const std::vector<Case> cases{
        {"a title and five rows to tap", {{"Settings", 30, false}, {"Terms of use", 100, true}, {"Privacy policy", 160, true},
                                          {"Change password", 220, true}, {"Version 4.12.0", 280, true}, {"Sign out", 340, true}},
         false, false, true},
        {"three rows to tap", {{"Allergens", 100, true}, {"Diet", 160, true}, {"Storage", 220, true}}, false, false, true},
        {"an empty page", {}, false, false, false},
        {"a bar title alone", {{"Settings", 30, false}}, false, false, false},
        {"two rows", {{"Terms of use", 100, true}, {"Sign out", 160, true}}, false, false, false},
        {"three words on one bar", {{"Back", 30, true}, {"Settings", 30, false}, {"Done", 30, true}}, false, false, false},
        {"three lines and nothing to tap", {{"One", 100, false}, {"Two", 160, false}, {"Three", 220, false}}, false, false,
         false},
        {"rows under a page laid over them", {{"Allergens", 100, true}, {"Diet", 160, true}, {"Storage", 220, true}}, true,
         false, false},
        {"rows written white on white", {{"Allergens", 100, true}, {"Diet", 160, true}, {"Storage", 220, true}}, false,
         true, false},
        {"rows that take no touches", {{"Allergens", 100, true}, {"Diet", 160, true}, {"Storage", 220, true}}, false,
         false, false, true},
    };
    for (const auto& item : cases) {
        clearPage();
        std::map<ui::Float, int> onLine;  // words on one line stand side by side
        for (const auto& row : item.rows) {
            const ui::Float x = 20 + 110 * ui::Float(onLine[row.y]++);
            auto text = std::make_shared<ui::Label>(ui::Rect{x, 0, 100, 30});
            text->setText(row.text);
            text->setFont(ui::Font::system(15));
            if (item.invisible) text->setTextColor(ui::Color::white());
            if (row.inCell) {
                auto cell = std::make_shared<ui::ReusableCell>(ui::Rect{0, row.y, window().bounds().width(), 30});
                cell->setUserInteractionEnabled(!item.inert);
                cell->contentView()->addSubview(text);
                page_->addSubview(cell);
            } else {
                text->setFrame({x, row.y, 100, 30});
                page_->addSubview(text);
            }
        }
        if (item.covered) {
            auto cover = std::make_shared<ui::View>(window().bounds());
            cover->setBackgroundColor(ui::Color::white());
            page_->addSubview(cover);
        }
        const auto shot = snapshot();
        ASSERT_NE(shot, nullptr) << item.name;
        ASSERT_FALSE(hasContent(*shot)) << item.name << ": the page must be light for the case to mean anything";
        EXPECT_EQ(showsReadablePage(*shot, {&window()}), item.readable) << item.name;
        // The whole screen's check reports such a page blank exactly when it is not read.
        const auto findings = checkShownScreen(*shot, {});
        const bool blank = std::any_of(findings.begin(), findings.end(), [](const auto& f) { return f.kind == "blank"; });
        EXPECT_EQ(blank, !item.readable) << item.name;
    }
}

// A single view is judged by what its views show inside their edges: a blank card on a grey
// ground is blank however much of the screen it covers, and so is its shadow; a bar with one
// word on it, or a card with a mark, is not, however little of the screen they cover.
TEST_F(ScreenCheckRules, ASingleViewIsJudgedByItsViews) {
    page_->setBackgroundColor(ui::Color::rgb255(239, 241, 240));
    auto card = std::make_shared<ui::View>(ui::Rect{20, 200, 280, 80});
    card->setBackgroundColor(ui::Color::white());
    card->layer().setShadowOpacity(0.3);
    card->layer().setShadowRadius(3);
    page_->addSubview(card);
    const auto blankCard = snapshot();
    ASSERT_NE(blankCard, nullptr);
    EXPECT_TRUE(hasContent(*blankCard)) << "the card stands off the ground";
    EXPECT_FALSE(anyViewShowsContent(*blankCard, {card->frame()})) << "but shows nothing";
    EXPECT_FALSE(anyViewShowsContent(*blankCard, {}));

    auto word = std::make_shared<ui::Label>(ui::Rect{0, 0, 280, 80});
    word->setText("Checkout");
    word->setFont(ui::Font::system(15));
    word->setTextAlignment(ui::TextAlignment::center);
    card->addSubview(word);
    const auto titled = snapshot();
    ASSERT_NE(titled, nullptr);
    EXPECT_TRUE(anyViewShowsContent(*titled, {card->frame()}));
    EXPECT_TRUE(anyViewShowsContent(*titled, {{20, 400, 280, 80}, card->frame()})) << "one view that shows is enough";
    EXPECT_FALSE(anyViewShowsContent(*titled, {{20, 400, 280, 80}}));
    // Judged as a whole page on white, the same word is nearly nothing.
    page_->setBackgroundColor(ui::Color::white());
    const auto page = snapshot();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(hasContent(*page));
    EXPECT_TRUE(anyViewShowsContent(*page, {card->frame()}));
}

TEST_F(ScreenCheckRules, AmountsWrittenTwoWaysOnOneScreen) {
    label("\u20AA12.50", {20, 100, 200, 20});
    label("Delivery \u20AA3.20", {20, 130, 200, 20});
    label("4.10 \u20AA", {20, 160, 200, 20})->setAccessibilityIdentifier("odd");
    EXPECT_THAT(check(), ElementsAre(AllOf(Field(&ScreenFinding::kind, "mixed-prices"),
                                           Field(&ScreenFinding::path, "Window/View/Label#odd"))));

    // One way throughout, whichever it is; a sign between two amounts goes with the one it
    // touches; figures without a sign (a count, a weight) are no amount.
    struct Case {
        std::vector<const char*> texts;
        std::size_t findings;
    };
    const std::vector<Case> cases{
        {{"5.79\u20AA 4.63\u20AA", "11.66\u20AA"}, 0},
        {{"\u20AA5.79 \u20AA4.63", "Total \u20AA11.66"}, 0},
        {{"\u20AC 48.75", "\u20AC 2.10", "2 x 2", "0.1 kg"}, 0},
        {{"\u20AA 29.20", "\u20AA 23.36", "11.66\u20AA"}, 1},
        {{"12,50\u20AC", "3.20\u20AC"}, 1},
        {{"Items 0.00 \u20AA", "Total \u20AA48.00", "Delivery \u20AA15.00"}, 1},
    };
    for (const auto& item : cases) {
        clearPage();
        ui::Float y = 100;
        for (const char* text : item.texts) label(text, {20, y += 30, 300, 20});
        EXPECT_EQ(check().size(), item.findings) << item.texts.front();
    }
}

TEST_F(ScreenCheckRules, AnAmountWithCentsButNoCurrency) {
    label("Swap for the family pack and save 4.90", {20, 100, 340, 20})->setAccessibilityIdentifier("offer");
    label("Total 12.50\u20AA", {20, 130, 300, 20});
    EXPECT_THAT(check(), ElementsAre(AllOf(Field(&ScreenFinding::kind, "bare-amount"),
                                           Field(&ScreenFinding::path, "Window/View/Label#offer"))));

    // The sign on either side, across a space, makes it money; a measure, a share, a date, a
    // time or a count carries no currency.
    struct Case {
        const char* text;
        bool bare;
    };
    const std::vector<Case> cases{
        {"save 4.90", true},
        {"\u05D7\u05E1\u05DB\u05D5 4.90", true},
        {"4,90", true},
        {"Total: 290.84", true},
        {"290.84\u20AA", false},
        {"\u20AA 290.84", false},
        {"\u20AA \u22125.00", false},
        {"\u22125.00", true},
        {"12,50 \u20AC", false},
        {"$3.20", false},
        {"0.50 kg", false},
        {"1.25 \u05DC\u05D9\u05D8\u05E8", false},
        {"12.50%", false},
        {"List 01.01.26", false},
        {"2.1.2026", false},
        {"10:00-12.30", false},
        {"0.1 kg", false},
        {"2 for 18", false},
        {"8 products", false},
        {"v1.2.30", false},
    };
    // A view that shows the figures it is handed as they come is named in the rule.
    clearPage();
    label("273.41", {20, 100, 300, 20})->setAccessibilityIdentifier("DefaultPurchaseHeaderSummuryView_totalValueLabel");
    label("273.41", {20, 130, 300, 20})->setAccessibilityIdentifier("summaryTotal");
    EXPECT_THAT(check(), ElementsAre(Field(&ScreenFinding::path, "Window/View/Label#summaryTotal")));

    for (const auto& item : cases) {
        clearPage();
        label(item.text, {20, 100, 300, 20});
        const auto findings = check();
        const auto bare = std::count_if(findings.begin(), findings.end(),
                                        [](const ScreenFinding& finding) { return finding.kind == "bare-amount"; });
        EXPECT_EQ(bare, item.bare ? 1 : 0) << item.text;
    }
}

TEST_F(ScreenCheckRules, AHebrewTextLaidAgainstTheLeftEdge) {
    const char* hebrew = "\u05E1\u05DC \u05E7\u05E0\u05D9\u05D5\u05EA";
    auto left = label(hebrew, {20, 100, 300, 20});
    left->setTextAlignment(ui::TextAlignment::left);
    left->setAccessibilityIdentifier("heading");
    EXPECT_THAT(check("he"), ElementsAre(AllOf(Field(&ScreenFinding::kind, "not-mirrored"),
                                               Field(&ScreenFinding::path, "Window/View/Label#heading"))));
    // Laid from the right or centred it reads right; so does a name in Latin letters on the
    // left, and a text that fills its label.
    for (const auto alignment : {ui::TextAlignment::right, ui::TextAlignment::center}) {
        left->setTextAlignment(alignment);
        EXPECT_THAT(check("he"), IsEmpty());
    }
    clearPage();
    label("Sparkling Cream", {20, 100, 300, 20})->setTextAlignment(ui::TextAlignment::left);
    auto filled = label(hebrew, {20, 130, 300, 20});
    filled->setTextAlignment(ui::TextAlignment::left);
    filled->sizeToFit();
    EXPECT_THAT(check("he", {"Sparkling Cream"}), IsEmpty());
}

TEST_F(ScreenCheckRules, ARowsTrailingTextIsJudgedByItsRow) {
    // A card's heading row: the title first, then the count ("19 items") at the row's end. In a
    // right-to-left row the end is the left, so the count lies against its label's left edge.
    const char* title = "\u05E1\u05D9\u05DB\u05D5\u05DD \u05D4\u05D6\u05DE\u05E0\u05D4";
    const char* count = "19 \u05E4\u05E8\u05D9\u05D8\u05D9\u05DD";
    using A = ui::TextAlignment;
    struct Case {
        const char* name;
        ui::Rect titleFrame;
        A titleAlignment;
        ui::Rect countFrame;
        A countAlignment;
        bool sameRow;  // whether the two share a parent and a line
        std::vector<std::string> flagged;
    };
    const ui::Rect right{180, 100, 160, 24}, left{20, 100, 160, 24};
    const std::vector<Case> cases{
        {"mirrored row", right, A::right, left, A::left, true, {}},
        {"row laid left to right", left, A::left, right, A::right, true, {"Label#title"}},
        {"title laid from the left in its half", right, A::left, left, A::left, true, {"Label#title", "Label#count"}},
        {"count alone on its line", right, A::right, {20, 140, 160, 24}, A::left, true, {"Label#count"}},
        {"count in another view", right, A::right, left, A::left, false, {"View/Label#count"}},
    };
    for (const auto& item : cases) {
        clearPage();
        auto card = std::make_shared<ui::View>(page_->bounds());
        page_->addSubview(card);
        const auto add = [&](ui::View& parent, const char* text, const char* id, ui::Rect frame, A alignment) {
            auto made = std::make_shared<ui::Label>(frame);
            made->setText(text);
            made->setFont(ui::Font::system(15));
            made->setTextAlignment(alignment);
            made->setAccessibilityIdentifier(id);
            parent.addSubview(made);
        };
        add(*card, title, "title", item.titleFrame, item.titleAlignment);
        auto holder = item.sameRow ? card : std::make_shared<ui::View>(page_->bounds());
        if (!item.sameRow) card->addSubview(holder);
        add(*holder, count, "count", item.countFrame, item.countAlignment);
        std::vector<std::string> flagged;
        for (const auto& finding : check("he")) {
            EXPECT_EQ(finding.kind, "not-mirrored") << item.name;
            flagged.push_back(finding.path.substr(std::string("Window/View/View/").size()));
        }
        EXPECT_EQ(flagged, item.flagged) << item.name;
    }
}

// A directional picture turns with a right-to-left screen: it points the other way and sits on
// the other half, as the same screen's left-to-right drawing shows it. Each case draws a bar with
// an arrow in English (at the bar's left end, pointing as drawn), then the Hebrew drawing.
TEST_F(ScreenCheckRules, ADirectionalPictureTurnsWithTheScreen) {
    enum class Mark { image, view, none };
    struct Layout {
        ui::Float x = 12;                      // the arrow's place in the bar
        bool barFlipped = false;               // the bar mirrored by a -1 x-scale transform
        bool readsRightToLeft = false;         // the page lays out right to left
        Mark mark = Mark::image;
        bool arrowFlipped = false;             // the arrow's own view mirrored by a transform
    };
    struct Case {
        const char* what;
        Layout hebrew;
        std::vector<std::string> details;      // what each finding says in part; none when fine
    };
    const ui::Float width = window().bounds().width();
    const ui::Float right = width - 32;
    const std::vector<Case> cases{
        {"turned by its image view and laid at the other end", {right, false, true}, {}},
        {"the bar's transform mirrors place and picture at once", {12, true, false}, {}},
        {"marked on the image view instead of the picture", {right, false, true, Mark::view}, {}},
        {"near the middle it has no side", {width / 2 - 10, false, true}, {}},
        {"a picture without a direction keeps its look", {12, false, true, Mark::none}, {}},
        {"moved to the other end but drawn as in English", {right, false, false}, {"points the same way"}},
        {"turned but left at the same end", {12, false, true}, {"left half"}},
        {"neither turned nor moved", {12, false, false}, {"points the same way", "left half"}},
        {"turned twice: by the bar's transform and by its image view", {12, true, true},
         {"points the same way"}},
        {"turned by its own transform at the other end", {right, false, false, Mark::image, true}, {}},
        {"turned twice: by its own transform and by its image view", {right, false, true, Mark::image, true},
         {"points the same way"}},
    };
    const auto arrow = icon(40, 2);
    const auto build = [&](const Layout& layout) {
        clearPage();
        page_->setSemanticContentAttribute(layout.readsRightToLeft ? ui::SemanticContentAttribute::forceRightToLeft
                                                                   : ui::SemanticContentAttribute::forceLeftToRight);
        auto bar = std::make_shared<ui::View>(ui::Rect{0, 100, width, 44});
        bar->setAccessibilityIdentifier("bar");
        if (layout.barFlipped) bar->setTransform(ui::AffineTransform::scale(-1, 1));
        page_->addSubview(bar);
        auto view = std::make_shared<ui::ImageView>(layout.mark == Mark::image ? arrow->imageFlippedForRightToLeftLayoutDirection()
                                                                               : arrow);
        view->setFlipsImageForRightToLeftLayoutDirection(layout.mark == Mark::view);
        view->setFrame({layout.x, 12, 20, 20});
        if (layout.arrowFlipped) view->setTransform(ui::AffineTransform::scale(-1, 1));
        view->setAccessibilityIdentifier("back");
        bar->addSubview(view);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Layout english;
        english.mark = c.hebrew.mark;
        build(english);
        const auto leftToRight = directionalIcons({&window()});
        ASSERT_EQ(leftToRight.size(), c.hebrew.mark == Mark::none ? 0u : 1u);
        build(c.hebrew);
        const auto findings = checkViews({&window()}, {.language = "he", .leftToRightIcons = &leftToRight});
        if (c.details.empty()) {
            EXPECT_THAT(findings, IsEmpty());
            continue;
        }
        ASSERT_THAT(findings, ElementsAre(AllOf(Field(&ScreenFinding::kind, "icon-not-mirrored"),
                                                Field(&ScreenFinding::path, "Window/View/View#bar/ImageView#back"))));
        for (const auto& part : c.details) EXPECT_THAT(findings[0].detail, ::testing::HasSubstr(part));
        // The English drawing itself is not judged, and without its pictures there is nothing
        // to compare with.
        EXPECT_THAT(checkViews({&window()}, {.language = "en", .leftToRightIcons = &leftToRight}),
                    Not(Contains(Field(&ScreenFinding::kind, "icon-not-mirrored"))));
        EXPECT_THAT(checkViews({&window()}, {.language = "he"}), IsEmpty());
    }
}

// Only what the shopper sees is compared: a hidden or hairline arrow has no direction to read.
TEST_F(ScreenCheckRules, OnlyShownDirectionalPicturesAreCompared) {
    const auto arrow = icon(40, 2)->imageFlippedForRightToLeftLayoutDirection();
    auto shown = std::make_shared<ui::ImageView>(arrow);
    shown->setFrame({12, 100, 20, 20});
    page_->addSubview(shown);
    auto hidden = std::make_shared<ui::ImageView>(arrow);
    hidden->setFrame({12, 140, 20, 20});
    hidden->setHidden(true);
    page_->addSubview(hidden);
    auto hairline = std::make_shared<ui::ImageView>(arrow);
    hairline->setFrame({12, 180, 20, 1});
    page_->addSubview(hairline);
    // Under an opaque sheet drawn after it.
    auto covered = std::make_shared<ui::ImageView>(arrow);
    covered->setFrame({12, 220, 20, 20});
    page_->addSubview(covered);
    auto sheet = std::make_shared<ui::View>(ui::Rect{0, 210, 100, 40});
    sheet->setBackgroundColor(ui::Color::white());
    page_->addSubview(sheet);
    const auto icons = directionalIcons({&window()});
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].path, "Window/View/ImageView[0]");
    EXPECT_FALSE(icons[0].turned);
    EXPECT_NEAR(icons[0].across, 22 / window().bounds().width(), 1e-9);
}

// A screen whose layout keeps a picture's place and look in every language on purpose is named
// in the rule; another view with the same picture and place is still judged.
TEST_F(ScreenCheckRules, APictureKeptInEveryLanguageIsNamedInTheRule) {
    const auto arrow = icon(40, 2)->imageFlippedForRightToLeftLayoutDirection();
    const auto button = [&](const char* identifier, ui::Float y) {
        auto holder = std::make_shared<ui::View>(ui::Rect{300, y, 40, 40});
        holder->setAccessibilityIdentifier(identifier);
        auto view = std::make_shared<ui::ImageView>(arrow);
        view->setFrame({10, 10, 20, 20});
        holder->addSubview(view);
        page_->addSubview(holder);
    };
    button("PurchaseSummuryViewController_backButton", 100);
    button("PurchaseSummuryViewController_backButtonTwin", 160);
    page_->setSemanticContentAttribute(ui::SemanticContentAttribute::forceLeftToRight);
    const auto leftToRight = directionalIcons({&window()});
    ASSERT_EQ(leftToRight.size(), 2u);
    EXPECT_THAT(checkViews({&window()}, {.language = "he", .leftToRightIcons = &leftToRight}),
                ElementsAre(AllOf(Field(&ScreenFinding::kind, "icon-not-mirrored"),
                                  Field(&ScreenFinding::path, "Window/View/View#PurchaseSummuryViewController_backButtonTwin/ImageView"))));
}

// A card lays out its picture and its texts to be seen: a bare opaque view drawn after one of
// them, over most of it, hides it. Each case builds a card (a picture at its left, a caption at
// its right) and what is laid over them; a layer over the whole page, a row scrolled beneath a bar
// and a panel that shows something of its own in their place are no part of the card's look.
TEST_F(ScreenCheckRules, APictureOrTextHiddenUnderALaterOpaqueView) {
    using Build = std::function<void(ui::View& card)>;
    const auto opaque = [](ui::Rect frame) {
        auto view = std::make_shared<ui::View>(frame);
        view->setBackgroundColor(ui::Color::rgb255(240, 240, 240));
        return view;
    };
    const auto photo = [](ui::View& in, ui::Rect frame) {
        auto view = std::make_shared<ui::ImageView>(ui::Image::filled({80, 80}, ui::Color::rgb255(200, 40, 40), 1));
        view->setFrame(frame);
        view->setAccessibilityIdentifier("photo");
        in.addSubview(view);
    };
    const auto caption = [](ui::View& in) {
        auto label = std::make_shared<ui::Label>(ui::Rect{120, 40, 150, 30});
        label->setText("Fresh basil");
        label->setFont(ui::Font::system(15));
        label->setAccessibilityIdentifier("caption");
        in.addSubview(label);
    };
    struct Case {
        const char* what;
        Build build;
        const char* covered;  // the hidden view's path under the card, or none
        const char* share = "";
    };
    const std::vector<Case> cases{
        {"an opaque sibling over the whole picture",
         [&](ui::View& card) { photo(card, {20, 20, 80, 80}); card.addSubview(opaque({10, 10, 100, 100})); },
         "ImageView#photo", "100 %"},
        {"an opaque sibling over three quarters of it",
         [&](ui::View& card) { photo(card, {20, 20, 80, 80}); card.addSubview(opaque({20, 20, 80, 60})); },
         "ImageView#photo", "75 %"},
        {"partly covered: a strip over its top",
         [&](ui::View& card) { photo(card, {20, 20, 80, 80}); card.addSubview(opaque({20, 20, 80, 30})); }, nullptr},
        {"two views that together hide most of it",
         [&](ui::View& card) {
             photo(card, {20, 20, 80, 80});
             card.addSubview(opaque({20, 20, 40, 80}));
             card.addSubview(opaque({60, 20, 40, 40}));
         },
         "ImageView#photo", "75 %"},
        {"a later subtree whose inner view has an opaque ground",
         [&](ui::View& card) {
             photo(card, {20, 20, 80, 80});
             auto holder = std::make_shared<ui::View>(ui::Rect{0, 0, 300, 120});
             holder->addSubview(opaque({10, 10, 100, 100}));
             card.addSubview(holder);
         },
         "ImageView#photo", "100 %"},
        {"the caption under an opaque sibling",
         [&](ui::View& card) { caption(card); card.addSubview(opaque({110, 30, 180, 50})); }, "Label#caption", "100 %"},
        {"covered by a transparent view",
         [&](ui::View& card) {
             photo(card, {20, 20, 80, 80});
             caption(card);
             auto tint = std::make_shared<ui::View>(ui::Rect{0, 0, 300, 120});
             tint->setBackgroundColor(ui::Color::black().withAlpha(0.3));
             card.addSubview(tint);
             card.addSubview(std::make_shared<ui::View>(ui::Rect{0, 0, 300, 120}));
         },
         nullptr},
        {"covered by a hidden view",
         [&](ui::View& card) {
             photo(card, {20, 20, 80, 80});
             caption(card);
             card.addSubview(opaque({0, 0, 300, 120}));
             card.subviews().back()->setHidden(true);
             card.addSubview(opaque({0, 0, 300, 120}));
             card.subviews().back()->setAlpha(0);
         },
         nullptr},
        {"an opaque view drawn before it, beneath",
         [&](ui::View& card) {
             card.addSubview(opaque({10, 10, 100, 100}));
             photo(card, {20, 20, 80, 80});
         },
         nullptr},
        {"a panel with a text of its own shown in its place",
         [&](ui::View& card) {
             photo(card, {20, 20, 80, 80});
             caption(card);
             auto prompt = opaque({0, 0, 300, 120});
             auto question = std::make_shared<ui::Label>(ui::Rect{20, 40, 260, 30});
             question->setText("Allow the camera to read a code");
             question->setFont(ui::Font::system(15));
             prompt->addSubview(question);
             card.addSubview(prompt);
         },
         nullptr},
        {"a picture's own badge on its corner",
         [&](ui::View& card) { photo(card, {20, 20, 80, 80}); card.addSubview(opaque({76, 20, 24, 24})); }, nullptr},
        {"the cover kept inside a scroll view's clip, the picture below the scroll view",
         [&](ui::View& card) {
             photo(card, {20, 70, 40, 40});
             auto list = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 300, 60});
             list->addSubview(opaque({0, 0, 300, 200}));
             card.addSubview(list);
         },
         nullptr},
        {"the same cover in a view that does not clip it",
         [&](ui::View& card) {
             photo(card, {20, 70, 40, 40});
             auto box = std::make_shared<ui::View>(ui::Rect{0, 0, 300, 60});
             box->addSubview(opaque({0, 0, 300, 200}));
             card.addSubview(box);
         },
         "ImageView#photo", "100 %"},
        {"a row of a scroll view passing beneath a bar over it",
         [&](ui::View& card) {
             auto list = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 300, 120});
             list->setContentSize({300, 400});
             photo(*list, {20, 20, 80, 80});
             card.addSubview(list);
             card.addSubview(opaque({0, 0, 300, 110}));
         },
         nullptr},
        {"a picture and the view over it inside one scroll view",
         [&](ui::View& card) {
             auto list = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 300, 120});
             list->setAccessibilityIdentifier("list");
             photo(*list, {20, 20, 80, 80});
             list->addSubview(opaque({10, 10, 100, 100}));
             card.addSubview(list);
         },
         "ScrollView#list/ImageView#photo", "100 %"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto findings = checkCard(c.build);
        if (!c.covered) {
            EXPECT_THAT(findings, IsEmpty());
            continue;
        }
        ASSERT_THAT(findings, ElementsAre(AllOf(Field(&ScreenFinding::kind, "covered"),
                                                Field(&ScreenFinding::path, std::string("Window/View/View#card/") + c.covered))));
        EXPECT_THAT(findings[0].detail, ::testing::HasSubstr(c.share));
        EXPECT_THAT(findings[0].detail, ::testing::HasSubstr("under Window/View/View#card/"));
    }

    // A sheet laid over the whole page (a popup's card, a drawer) stacks on it on purpose.
    clearPage();
    auto card = std::make_shared<ui::View>(ui::Rect{10, 100, 300, 120});
    card->setBackgroundColor(ui::Color::white());
    page_->addSubview(card);
    photo(*card, {20, 20, 80, 80});
    caption(*card);
    page_->addSubview(opaque({0, 80, window().bounds().width(), 200}));
    EXPECT_THAT(check(), IsEmpty());
}

using SingleViewArea = test::ScreenTest;

// The views of a single view fixture are what its page holds, through a container that fills
// the screen (a table holding one cell); hidden ones are not among them.
TEST_F(SingleViewArea, IsWhatThePageHolds) {
    auto screen = std::make_shared<ui::ViewController>();
    show(screen);
    const ui::Rect whole = window().bounds();
    auto cell = std::make_shared<ui::View>(ui::Rect{16, 120, whole.width() - 32, 90});
    screen->view().addSubview(cell);
    auto hidden = std::make_shared<ui::View>(ui::Rect{0, 500, 40, 40});
    hidden->setHidden(true);
    screen->view().addSubview(hidden);
    const auto onWindow = [](const ui::View& view) { return view.convertRectTo(view.bounds(), nullptr); };
    EXPECT_EQ(singleViewAreas(*screen), std::vector<ui::Rect>{onWindow(*cell)});

    auto bar = std::make_shared<ui::View>(ui::Rect{0, 0, whole.width(), 44});
    screen->view().addSubview(bar);
    EXPECT_EQ(singleViewAreas(*screen), (std::vector<ui::Rect>{onWindow(*cell), onWindow(*bar)}));

    for (const auto& view : {cell, hidden, bar}) view->removeFromSuperview();
    auto table = std::make_shared<ui::View>(whole);
    screen->view().addSubview(table);
    table->addSubview(cell);
    EXPECT_EQ(singleViewAreas(*screen), std::vector<ui::Rect>{onWindow(*cell)});
    cell->removeFromSuperview();
    EXPECT_TRUE(singleViewAreas(*screen).empty()) << "an empty container holds no view";
}

TEST(ScreenCheckContent, ShareOfTheMostCommonColour) {
    // 300 pixels in rows of stripes: `other` of every 100 differ from the background, spread over
    // two colours so that no single other colour leads.
    const auto picture = [](int other) {
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < 300; ++i) {
            const int k = i % 100;
            const std::uint8_t v = k < other ? (k % 2 ? 10 : 200) : 255;
            rgba.insert(rgba.end(), {v, v, v, 255});
        }
        return ui::Image(300, 1, std::move(rgba), 1);
    };
    struct Case {
        int other;
        double share;
        bool content;
    };
    for (const auto& c : {Case{0, 0.03, false}, Case{2, 0.03, false}, Case{4, 0.03, true}, Case{60, 0.03, true},
                          Case{60, 0.5, true}, Case{30, 0.5, false}}) {
        EXPECT_EQ(hasContent(picture(c.other), c.share), c.content) << c.other << " in 100 at a share of " << c.share;
    }
}

// A page whose main area is left plain under its bars and a lone strip shows next to nothing;
// a page whose rows reach down it, or an empty state with its message in the middle, does not.
TEST_F(ScreenCheckRules, AnEmptyMainArea) {
    const ui::Float width = window().bounds().width();
    const ui::Float height = window().bounds().height();
    const auto band = [&](ui::Float y, ui::Float h, ui::Color colour) {
        auto view = std::make_shared<ui::View>(ui::Rect{0, y, width, h});
        view->setBackgroundColor(colour);
        page_->addSubview(view);
    };
    const auto bars = [&] {
        band(0, 64, ui::Color::rgb255(11, 110, 79));
        band(height - 50, 50, ui::Color::rgb255(11, 110, 79));
    };
    struct Case {
        const char* what;
        std::function<void()> build;
        bool empty;
    };
    const std::vector<Case> cases{
        {"a strip of tabs over half a page of grey",
         [&] {
             page_->setBackgroundColor(ui::Color::rgb255(239, 241, 240));
             bars();
             band(64, 44, ui::Color::white());
             label("Orders", {20, 70, 100, 30});
         },
         true},
        {"rows down the page", [&] {
             bars();
             for (ui::Float y = 80; y < height - 60; y += 44) band(y, 1, ui::Color::rgb255(200, 200, 200));
         },
         false},
        {"an empty state's message in the middle", [&] {
             bars();
             label("Your basket is empty", {20, height / 2 - 15, 280, 30});
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearPage();
        page_->setBackgroundColor(ui::Color::white());
        c.build();
        const auto shot = snapshot();
        ASSERT_NE(shot, nullptr);
        const auto findings = checkShownScreen(*shot, {});
        const auto empty = std::count_if(findings.begin(), findings.end(), [](const auto& f) { return f.kind == "empty-area"; });
        EXPECT_EQ(empty, c.empty ? 1 : 0);
    }
    // A single view over its plain ground is judged by its views, not by the ground around it.
    clearPage();
    bars();
    const auto shot = snapshot();
    ASSERT_NE(shot, nullptr);
    for (const auto& finding : checkShownScreen(*shot, {.viewAreas = {{0, 0, width, 64}}})) {
        EXPECT_NE(finding.kind, "empty-area");
    }
}

// A page a picture or two split into plain bands that together leave most of it empty (a logo
// alone on a white page, a card with nothing in it under its picture) reads as a page without its
// body; a message between the bands, rows down the page, or one band the rule above takes, not.
TEST_F(ScreenCheckRules, AnEmptyPageSplitIntoBands) {
    const ui::Float width = window().bounds().width();
    const ui::Float height = window().bounds().height();
    const auto band = [&](ui::Rect frame, ui::Color colour) {
        auto view = std::make_shared<ui::View>(frame);
        view->setBackgroundColor(colour);
        page_->addSubview(view);
        return view;
    };
    const auto bars = [&] {
        band({0, 0, width, 64}, ui::Color::rgb255(11, 110, 79));
        label("Welcome", {20, 20, 200, 30});
        band({0, height - 50, width, 50}, ui::Color::rgb255(11, 110, 79));
    };
    const auto logo = [&](ui::Rect frame, const char* identifier = "") {
        auto view = std::make_shared<ui::ImageView>(icon(80, 2));
        view->setFrame(frame);
        view->setAccessibilityIdentifier(identifier);
        page_->addSubview(view);
    };
    struct Case {
        const char* what;
        std::function<void()> build;
        const char* kind;  // what the page is found, or none
    };
    const std::vector<Case> cases{
        {"a logo alone in the middle of the page", [&] {
             bars();
             logo({width / 2 - 40, height / 2 - 40, 80, 80});
         },
         "empty-bands"},
        {"a card on a grey page with a picture and nothing else in it", [&] {
             page_->setBackgroundColor(ui::Color::rgb255(239, 241, 240));
             band({10, 70, width - 20, height - 140}, ui::Color::white());
             logo({30, height / 2 - 20, 40, 40});
         },
         "empty-bands"},
        {"a launch screen's mark alone on its ground", [&] {
             logo({width / 2 - 40, height / 2 - 40, 80, 80}, "BrenmoorSplashViewController_logoImageView");
         },
         nullptr},
        {"a message in the middle of the page", [&] {
             bars();
             logo({width / 2 - 40, height / 2 - 80, 80, 80});
             label("Your basket is empty", {20, height / 2 + 10, 280, 30});
         },
         nullptr},
        {"rows down the page", [&] {
             bars();
             for (ui::Float y = 80; y < height - 60; y += 44) band({0, y, width, 1}, ui::Color::rgb255(200, 200, 200));
         },
         nullptr},
        {"a logo at the top over one plain band", [&] {
             bars();
             logo({width / 2 - 40, 80, 80, 80});
         },
         "empty-area"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearPage();
        page_->setBackgroundColor(ui::Color::white());
        c.build();
        const auto shot = snapshot();
        ASSERT_NE(shot, nullptr);
        std::vector<std::string> kinds;
        for (const auto& finding : checkShownScreen(*shot, {})) {
            if (finding.kind == "empty-area" || finding.kind == "empty-bands") kinds.push_back(finding.kind);
        }
        if (c.kind) {
            EXPECT_THAT(kinds, ElementsAre(c.kind));
        } else {
            EXPECT_THAT(kinds, IsEmpty());
        }
    }
}

// A field being typed in, or holding a value, is drawn as a field: an outline, an underline or a
// ground of its own. Its value left as loose text on the page is not.
TEST_F(ScreenCheckRules, AFieldDrawnWithoutAField) {
    struct Case {
        const char* what;
        std::function<void(ui::TextField& field)> look;
        bool bare;
    };
    const std::vector<Case> cases{
        {"a filled field with nothing of a field", [](ui::TextField&) {}, true},
        {"a bordered field", [](ui::TextField& field) { field.setBorderStyle(ui::TextFieldBorderStyle::roundedRect); }, false},
        {"a field on a ground of its own",
         [](ui::TextField& field) { field.setBackgroundColor(ui::Color::rgb255(235, 238, 236)); }, false},
        {"a field with an underline",
         [](ui::TextField& field) {
             auto line = std::make_shared<ui::View>(ui::Rect{0, field.bounds().height() - 1, field.bounds().width(), 1});
             line->setBackgroundColor(ui::Color::rgb255(150, 150, 150));
             field.addSubview(line);
         },
         false},
        {"a field with a layer outline",
         [](ui::TextField& field) {
             field.layer().setBorderWidth(1);
             field.layer().setBorderColor(ui::Color::rgb255(150, 150, 150));
         },
         false},
        // A code field: one dash under each of its four places.
        {"a field underlined place by place",
         [](ui::TextField& field) {
             for (int place = 0; place < 4; ++place) {
                 auto dash = std::make_shared<ui::View>(ui::Rect{20.0 + place * 65, field.bounds().height() - 1, 40, 1});
                 dash->setBackgroundColor(ui::Color::rgb255(150, 150, 150));
                 field.addSubview(dash);
             }
         },
         false},
        {"a field with odd marks along its bottom, no line",
         [](ui::TextField& field) {
             for (const auto& [x, width] : {std::pair{10.0, 8.0}, std::pair{60.0, 30.0}, std::pair{200.0, 12.0}}) {
                 auto mark = std::make_shared<ui::View>(ui::Rect{x, field.bounds().height() - 1, width, 1});
                 mark->setBackgroundColor(ui::Color::rgb255(150, 150, 150));
                 field.addSubview(mark);
             }
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearPage();
        auto field = std::make_shared<ui::TextField>(ui::Rect{20, 200, 280, 40});
        field->setText("Dana Levi");
        field->setAccessibilityIdentifier("name");
        page_->addSubview(field);
        c.look(*field);
        window().layoutIfNeeded();
        const auto shot = snapshot();
        ASSERT_NE(shot, nullptr);
        const auto findings = checkViews({&window()}, {.language = "en", .names = {"Dana Levi"}, .picture = shot.get()});
        if (c.bare) {
            EXPECT_THAT(findings, ElementsAre(AllOf(Field(&ScreenFinding::kind, "bare-field"),
                                                    Field(&ScreenFinding::path, "Window/View/TextField#name"))));
        } else {
            EXPECT_THAT(findings, IsEmpty());
        }
    }
    // A field hidden under two rows laid edge to edge over it (an action sheet's) is not seen.
    clearPage();
    auto hidden = std::make_shared<ui::TextField>(ui::Rect{20, 200, 280, 40});
    hidden->setText("Dana Levi");
    page_->addSubview(hidden);
    for (const ui::Float top : {180.0, 220.0}) {
        auto sheetRow = std::make_shared<ui::View>(ui::Rect{10, top, 300, 40});
        sheetRow->setBackgroundColor(ui::Color::white());
        page_->addSubview(sheetRow);
    }
    window().layoutIfNeeded();
    if (const auto covered = snapshot()) {
        EXPECT_THAT(checkViews({&window()}, {.language = "en", .names = {"Dana Levi"}, .picture = covered.get()}), IsEmpty());
    }
    // An empty field that nobody types in shows its placeholder, and is not judged.
    clearPage();
    auto empty = std::make_shared<ui::TextField>(ui::Rect{20, 200, 280, 40});
    empty->setPlaceholder("Name");
    page_->addSubview(empty);
    const auto shot = snapshot();
    ASSERT_NE(shot, nullptr);
    EXPECT_THAT(checkViews({&window()}, {.language = "en", .names = {}, .picture = shot.get()}), IsEmpty());
}

// Sibling rows or tiles that show the same texts are one entry shown twice; rows that differ in a
// text, single texts side by side and rows of other sizes are not.
TEST_F(ScreenCheckRules, RepeatedSiblingRows) {
    const auto row = [&](ui::View& in, ui::Float y, std::vector<const char*> texts, ui::Float h = 60) {
        auto made = std::make_shared<ui::View>(ui::Rect{0, y, 320, h});
        ui::Float x = 10;
        for (const char* text : texts) {
            auto shown = std::make_shared<ui::Label>(ui::Rect{x, 10, 140, 30});
            shown->setText(text);
            shown->setFont(ui::Font::system(15));
            made->addSubview(shown);
            x += 150;
        }
        in.addSubview(made);
    };
    struct Case {
        const char* what;
        std::function<void(ui::View& list)> build;
        const char* repeated;  // the second of the repeated rows, or none
    };
    const std::vector<Case> cases{
        {"two shelf rows titled alike with the same products",
         [&](ui::View& list) {
             row(list, 0, {"Water", "Still 1.5 l"});
             row(list, 60, {"Water", "Still 1.5 l"});
             row(list, 120, {"Bread", "Rye"});
         },
         "Window/View/View#list/View[1]"},
        {"the same value twice in a filter grid",
         [&](ui::View& list) {
             row(list, 0, {"500 g"});
             row(list, 60, {"500 g"});
         },
         "Window/View/View#list/View[1]"},
        {"rows that differ in one text",
         [&](ui::View& list) {
             row(list, 0, {"Water", "Still 1.5 l"});
             row(list, 60, {"Water", "Sparkling 1.5 l"});
         },
         nullptr},
        {"texts of one row alike", [&](ui::View& list) { row(list, 0, {"Add", "Add"}); }, nullptr},
        {"two info buttons of one letter", [&](ui::View& list) {
             row(list, 0, {"i"});
             row(list, 60, {"i"});
         },
         nullptr},
        {"rows of figures only", [&](ui::View& list) {
             row(list, 0, {"1"});
             row(list, 60, {"1"});
         },
         nullptr},
        {"rows of other sizes", [&](ui::View& list) {
             row(list, 0, {"Water"});
             row(list, 60, {"Water"}, 90);
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearPage();
        auto list = std::make_shared<ui::View>(ui::Rect{0, 80, 320, 400});
        list->setAccessibilityIdentifier("list");
        page_->addSubview(list);
        c.build(*list);
        const auto findings = check();
        if (c.repeated) {
            EXPECT_THAT(findings, ElementsAre(AllOf(Field(&ScreenFinding::kind, "repeated"), Field(&ScreenFinding::path, c.repeated))));
        } else {
            EXPECT_THAT(findings, IsEmpty());
        }
    }
}

// Words of another language in the same script: Dutch on an English screen, a Latin unit on a
// Hebrew one. English words, names and codes are not judged.
TEST_F(ScreenCheckRules, TheWrongLanguageInTheSameScript) {
    struct Case {
        const char* language;
        const char* text;
        const char* word;  // the word named, or none
        std::vector<std::string> names = {};
    };
    const std::vector<Case> cases{
        {"en", "OVERZICHT BESTELLING", "OVERZICHT"},
        {"en", "Bezorgdatum", "Bezorgdatum"},
        {"en", "Vul cadeaukaart nummer", "Vul"},
        {"en", "Order summary", nullptr},
        {"en", "Delivery date: Sunday 12 May", nullptr},
        {"en", "Gouda Holland 48+", nullptr, {"Gouda Holland"}},
        {"en", "Code EXT-1001-5101", nullptr},
        // A person's name, an address, an abbreviation and a compound of English words.
        {"en", "Hello Noa, good to see you", nullptr},
        {"en", "noa.levi@example.com", nullptr},
        {"en", "Order updates by SMS", nullptr},
        {"en", "No product has this barcode", nullptr},
        {"he", "\u05D7\u05DC\u05D1 500 g", "\"g\""},
        {"he", "1.5 l \u05DE\u05D9\u05DD", "\"l\""},
        {"he", "\u05DE\u05D9\u05DD 1.5 \u05DC\u05D9\u05D8\u05E8", nullptr},
        {"he", "2 x 3 \u05D9\u05D7\u05D9\u05D3\u05D5\u05EA", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        clearPage();
        label(c.text, {20, 100, 300, 30});
        const auto findings = check(c.language, c.names);
        if (c.word) {
            ASSERT_THAT(findings, ElementsAre(Field(&ScreenFinding::kind, "wrong-language")));
            EXPECT_THAT(findings[0].detail, ::testing::HasSubstr(c.word));
        } else {
            EXPECT_THAT(findings, IsEmpty());
        }
    }
}

// An English screen lays its texts from the left: a row turned right to left sets them against
// its right edge. A right-aligned text of its own choosing, and the same row in Hebrew, are fine.
// A heading of an English screen set against the right edge with room at its left goes against
// the language; one set at the left, a plain name or an amount at a row's end, or a heading that
// ends a line after another text, are set there on purpose.
TEST_F(ScreenCheckRules, AnEnglishHeadingLaidFlushRight) {
    struct Case {
        const char* what;
        const char* text;
        ui::Font font;
        ui::TextAlignment alignment;
        bool titleBefore;
        bool found;
    };
    const std::vector<Case> cases{
        {"a bold heading at the right", "Search by voice", ui::Font::boldSystem(20), ui::TextAlignment::right, false, true},
        {"a large heading at the right", "Search by voice", ui::Font::system(22), ui::TextAlignment::right, false, true},
        {"a bold heading at the left", "Search by voice", ui::Font::boldSystem(20), ui::TextAlignment::left, false, false},
        {"a plain name at the right", "Brenmoor Harbour Street", ui::Font::system(15), ui::TextAlignment::right, false, false},
        {"a bold total at the right", "Total \u20AA 253.83", ui::Font::boldSystem(20), ui::TextAlignment::right, false, false},
        {"a bold heading after a title on its line", "Search by voice", ui::Font::boldSystem(20), ui::TextAlignment::right,
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearPage();
        if (c.titleBefore) label("Voice", {2, 100, 60, 30});
        auto heading = label(c.text, {20, 100, 300, 30});
        heading->setFont(c.font);
        heading->setTextAlignment(c.alignment);
        heading->setAccessibilityIdentifier("heading");
        window().layoutIfNeeded();
        const auto findings = check();
        if (c.found) {
            EXPECT_THAT(findings, ElementsAre(AllOf(Field(&ScreenFinding::kind, "laid-against-language"),
                                                    Field(&ScreenFinding::path, "Window/View/Label#heading"))));
        } else {
            EXPECT_THAT(findings, IsEmpty());
        }
    }
}

TEST_F(ScreenCheckRules, ALayoutAgainstItsLanguage) {
    auto row = std::make_shared<ui::View>(ui::Rect{0, 100, 320, 44});
    page_->addSubview(row);
    auto name = std::make_shared<ui::Label>(ui::Rect{10, 7, 300, 30});
    name->setText("Brenmoor Harbour Street");
    name->setFont(ui::Font::system(15));
    name->setAccessibilityIdentifier("name");
    row->addSubview(name);
    row->setSemanticContentAttribute(ui::SemanticContentAttribute::forceRightToLeft);
    window().layoutIfNeeded();
    EXPECT_THAT(checkViews({&window()}, {.language = "en"}),
                ElementsAre(AllOf(Field(&ScreenFinding::kind, "laid-against-language"),
                                  Field(&ScreenFinding::path, "Window/View/View/Label#name"))));
    row->setSemanticContentAttribute(ui::SemanticContentAttribute::unspecified);
    EXPECT_THAT(checkViews({&window()}, {.language = "en"}), IsEmpty());
    name->setTextAlignment(ui::TextAlignment::right);
    EXPECT_THAT(checkViews({&window()}, {.language = "en"}), IsEmpty()) << "aligned right on purpose, read left to right";
}

// A text ended in an ellipsis leaves its end to guess; one that fits, or wraps onto the lines it
// has, does not. The finding says when the label had room for another line.
TEST_F(ScreenCheckRules, ATextEndedInAnEllipsis) {
    struct Case {
        const char* what;
        ui::Rect frame;
        int lines;
        const char* detail;  // part of the finding, or none
    };
    const std::vector<Case> cases{
        {"one line too narrow", {20, 100, 120, 22}, 1, "ends in an ellipsis"},
        {"one line in a label tall enough for two", {20, 100, 120, 60}, 1, "room for another line"},
        {"wrapped onto its lines", {20, 100, 120, 80}, 0, nullptr},
        {"wide enough", {20, 100, 300, 22}, 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearPage();
        auto text = label("Seasonal fruit and vegetables", c.frame);
        text->setNumberOfLines(c.lines);
        text->setLineBreakMode(ui::LineBreakMode::byTruncatingTail);
        const auto findings = check();
        if (c.detail) {
            ASSERT_THAT(findings, ElementsAre(Field(&ScreenFinding::kind, "ellipsis-cut")));
            EXPECT_THAT(findings[0].detail, ::testing::HasSubstr(c.detail));
        } else {
            EXPECT_THAT(findings, IsEmpty());
        }
    }
}

// A control of a card laid across part of its text (a badge over a product's name), or a text run
// across an icon (a card number over its chip), is in the way; a badge beside the name, a title
// over a banner's photo, and what the "covered" rule takes are not this rule's.
TEST_F(ScreenCheckRules, PartialOverlapsInsideACard) {
    const auto badge = [](ui::View& in, ui::Rect frame) {
        auto view = std::make_shared<ui::View>(frame);
        view->setBackgroundColor(ui::Color::rgb255(200, 30, 30));
        view->setAccessibilityIdentifier("badge");
        in.addSubview(view);
    };
    const auto picture = [](ui::View& in, ui::Rect frame) {
        auto view = std::make_shared<ui::ImageView>(ui::Image::filled({frame.width(), frame.height()}, ui::Color::rgb255(40, 40, 200), 2));
        view->setFrame(frame);
        view->setAccessibilityIdentifier("chip");
        in.addSubview(view);
    };
    const auto name = [](ui::View& in, ui::Rect frame) {
        auto text = std::make_shared<ui::Label>(frame);
        text->setText("Fresh basil 40 g");
        text->setFont(ui::Font::system(15));
        text->setAccessibilityIdentifier("name");
        in.addSubview(text);
    };
    struct Case {
        const char* what;
        std::function<void(ui::View& card)> build;
        const char* path;  // under the card, or none
    };
    const std::vector<Case> cases{
        {"a badge over the end of the name", [&](ui::View& card) {
             name(card, {10, 10, 200, 30});
             badge(card, {60, 5, 40, 40});
         },
         "Label#name"},
        {"a badge beside the name", [&](ui::View& card) {
             name(card, {10, 10, 200, 30});
             badge(card, {230, 5, 40, 40});
         },
         nullptr},
        {"a card number across the chip", [&](ui::View& card) {
             picture(card, {10, 40, 40, 30});
             name(card, {20, 45, 200, 30});
         },
         "ImageView#chip"},
        {"a title over a banner's photo", [&](ui::View& card) {
             picture(card, {0, 0, 300, 120});
             name(card, {20, 45, 200, 30});
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto findings = checkCard(c.build);
        if (c.path) {
            EXPECT_THAT(findings, ElementsAre(AllOf(Field(&ScreenFinding::kind, "partly-covered"),
                                                    Field(&ScreenFinding::path, std::string("Window/View/View#card/") + c.path))));
        } else {
            EXPECT_THAT(findings, IsEmpty());
        }
    }
}

// Texts written for a developer: identifiers, links, doubled spaces, notes in lower case. What a
// shopper reads (an e-mail address, a sentence, a name of the catalogue) is not.
// A spinner turning over a title, or a badge or button straddling a pack's edge, lies over what
// the shopper reads; a spinner beside the title, a badge set inside the pack's corner or beside
// it, is where it belongs.
TEST_F(ScreenCheckRules, AControlOverATextOrAPack) {
    enum class Kind { spinner, badge, button };
    struct Case {
        const char* what;
        Kind kind;
        ui::Rect frame;  // in the card, whose title runs 10..290 across at 10..40 and pack 10..110 at 50..150
        bool found;
    };
    const std::vector<Case> cases{
        {"a spinner over the title", Kind::spinner, {120, 12, 24, 24}, true},
        {"a spinner under the title, clear of it", Kind::spinner, {220, 60, 24, 24}, false},
        {"a badge straddling the pack's right edge", Kind::badge, {98, 60, 24, 24}, true},
        {"a button across the pack's corner", Kind::button, {96, 136, 28, 28}, true},
        {"a badge inside the pack's corner", Kind::badge, {82, 56, 24, 24}, false},
        {"a badge beside the pack", Kind::badge, {130, 60, 24, 24}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto findings = checkCard([&](ui::View& card) {
            card.setFrame({10, 100, 300, 170});
            auto title = std::make_shared<ui::Label>(ui::Rect{10, 10, 280, 30});
            title->setText("Winter soups in ten minutes");
            title->setFont(ui::Font::system(15));
            card.addSubview(title);
            auto pack = std::make_shared<ui::ImageView>(icon(200, 2));
            pack->setFrame({10, 50, 100, 100});
            card.addSubview(pack);
            std::shared_ptr<ui::View> control;
            if (c.kind == Kind::spinner) {
                auto spinner = std::make_shared<ui::ActivityIndicatorView>();
                spinner->setFrame(c.frame);
                spinner->startAnimating();
                control = spinner;
            } else if (c.kind == Kind::button) {
                control = std::make_shared<ui::Button>(c.frame);
            } else {
                control = std::make_shared<ui::View>(c.frame);
                control->setBackgroundColor(ui::Color::rgb255(208, 2, 27));
                control->layer().setCornerRadius(12);
                auto mark = std::make_shared<ui::Label>(ui::Rect{0, 0, 24, 24});
                mark->setText("%");
                mark->setFont(ui::Font::system(12));
                mark->setTextColor(ui::Color::white());
                mark->setTextAlignment(ui::TextAlignment::center);
                control->addSubview(mark);
            }
            control->setAccessibilityIdentifier("control");
            card.addSubview(control);
        });
        const auto over = std::count_if(findings.begin(), findings.end(), [](const ScreenFinding& finding) {
            return finding.kind == "control-over" && finding.path.ends_with("#control");
        });
        EXPECT_EQ(over, c.found ? 1 : 0);
    }
}

// A shelf strip magnifies its centre tile, the offer's badge on its pack's corner with it: past a
// bar control's size, it is still a mark when it straddles the neighbouring pack.
TEST_F(ScreenCheckRules, AMagnifiedTilesBadgeOverTheNeighbouringPack) {
    struct Case {
        const char* what;
        ui::Rect mark;  // in the centre tile, whose pack is 0..270 both ways; the neighbour's pack lies at -100..50, 40..190
        bool found;
    };
    for (const auto& c : std::vector<Case>{{"a magnified badge across the neighbour's top edge", {0, 0, 80, 80}, true},
                                           {"a small badge across it", {30, 20, 40, 40}, true},
                                           {"a magnified badge on the far corner, clear of the neighbour", {190, 0, 80, 80}, false},
                                           {"a picture too large to be a mark", {0, 0, 120, 120}, false}}) {
        SCOPED_TRACE(c.what);
        clearPage();
        auto strip = std::make_shared<ui::View>(ui::Rect{0, 100, 375, 300});
        page_->addSubview(strip);
        const auto tile = [&](const ui::Rect& frame) {
            auto view = std::make_shared<ui::View>(frame);
            auto pack = std::make_shared<ui::ImageView>(icon(400, 2));
            pack->setFrame({0, 0, frame.width(), frame.height()});
            view->addSubview(pack);
            strip->addSubview(view);
            return view;
        };
        tile({0, 40, 150, 150});
        const auto centre = tile({100, 0, 270, 270});
        auto mark = std::make_shared<ui::ImageView>(icon(160, 2));
        mark->setFrame(c.mark);
        mark->setAccessibilityIdentifier("offer");
        centre->addSubview(mark);
        const auto findings = check();
        const auto over = std::count_if(findings.begin(), findings.end(), [](const ScreenFinding& finding) {
            return finding.kind == "control-over" && finding.path.ends_with("#offer");
        });
        EXPECT_EQ(over, c.found ? 1 : 0);
    }
}

TEST_F(ScreenCheckRules, DeveloperTexts) {
    struct Case {
        const char* text;
        const char* why;  // part of the reason, or none
        std::vector<std::string> names = {};
    };
    const std::vector<Case> cases{
        {"creditCard", "identifier"},
        {"Pay with creditCard", "identifier"},
        {"https://demo.example.com/terms", "address"},
        {"Delivery  on Sunday", "two spaces"},
        {"price views on a shelf", "lower case"},
        {"per kg per unit", "lower case"},
        {"per kg", nullptr},
        {"per litre", nullptr},
        {"Pay with credit card", nullptr},
        {"shopper@example.com", nullptr},
        {"Delivery on Sunday", nullptr},
        {"iPhone", nullptr, {"iPhone"}},
        {"Fresh mini tomatoes", nullptr, {"mini tomatoes"}},
        {"mini tomatoes", nullptr, {"mini tomatoes"}},
        {"\u05DE\u05E9\u05DC\u05D5\u05D7 \u05D4\u05D9\u05D5\u05DD", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto why = developerTextIn(c.text, c.names);
        if (c.why) {
            ASSERT_TRUE(why.has_value());
            EXPECT_THAT(*why, ::testing::HasSubstr(c.why));
        } else {
            EXPECT_FALSE(why.has_value()) << *why;
        }
    }
    label("Pay with creditCard", {20, 100, 300, 30})->setAccessibilityIdentifier("pay");
    EXPECT_THAT(check(), ElementsAre(AllOf(Field(&ScreenFinding::kind, "developer-text"),
                                           Field(&ScreenFinding::path, "Window/View/Label#pay"))));
}

// Amounts a shopper cannot read as prices: one decimal, a multi-buy of bare figures, an amount
// taken off with no currency. Written in full they are fine, and so are measures and ratings.
TEST_F(ScreenCheckRules, AmountsWrittenAsNoPriceIs) {
    struct Case {
        const char* text;
        bool odd;
        bool bare = false;  // found by the rule of amounts with cents and no currency
    };
    const std::vector<Case> cases{
        {"Total \u20AA 0.0", true},
        {"4.5\u20AC", true},
        {"2 for 18", true},
        {"1.00 off", true},
        {"Save 1.00 off", true},
        {"Total \u20AA 0.00", false},
        {"2 for \u20AA 18.00", false},
        {"2 for 18 \u20AA", false},
        {"Rated 4.5 by 12 shoppers", false},
        {"1.5 kg", false},
        {"\u20AA 1.00 off", false},
        {"Total 18.00", true, true},
        {"12.0-19.0", true},
        {"Between 12.0 - 19.0", true},
        {"Gift card 6001 25.0 left", true},
        {"12.00-19.00 \u20AA", false},
        {"1.5-2.0 kg", false},
        {"Open 8.30-19.30", false},
        {"2.5 left in stock", true},
        {"Gift card 6001 \u20AA 25.00 left", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        clearPage();
        label(c.text, {20, 100, 300, 30});
        const auto findings = check();
        if (c.odd) {
            EXPECT_THAT(findings, ElementsAre(Field(&ScreenFinding::kind, c.bare ? "bare-amount" : "odd-amount")));
        } else {
            EXPECT_THAT(findings, IsEmpty());
        }
    }
}

// A picture view that shows a placeholder (the same picture, or its pixels decoded again) shows
// no picture of its own; another picture of the same size is a picture.
TEST_F(ScreenCheckRules, APlaceholderPictureWhereAPictureBelongs) {
    const auto placeholder = icon(80, 2);
    const auto again = std::make_shared<ui::Image>(placeholder->pixelWidth(), placeholder->pixelHeight(), placeholder->pixels(), 2);
    auto other = placeholder->pixels();
    other[0] ^= 0xFF;
    const auto picture = std::make_shared<ui::Image>(placeholder->pixelWidth(), placeholder->pixelHeight(), other, 2);
    struct Case {
        const char* what;
        std::shared_ptr<ui::Image> shown;
        bool standsIn;
    };
    for (const auto& c : std::vector<Case>{{"the placeholder itself", placeholder, true},
                                           {"its pixels decoded again", again, true},
                                           {"a picture of its own", picture, false}}) {
        SCOPED_TRACE(c.what);
        clearPage();
        auto view = std::make_shared<ui::ImageView>(c.shown);
        view->setFrame({20, 100, 40, 40});
        view->setAccessibilityIdentifier("packshot");
        page_->addSubview(view);
        const auto findings = checkViews({&window()}, {.language = "en", .placeholders = {placeholder}});
        if (c.standsIn) {
            EXPECT_THAT(findings, ElementsAre(AllOf(Field(&ScreenFinding::kind, "placeholder-picture"),
                                                    Field(&ScreenFinding::path, "Window/View/ImageView#packshot"))));
        } else {
            EXPECT_THAT(findings, IsEmpty());
        }
        EXPECT_THAT(checkViews({&window()}, {.language = "en"}), IsEmpty()) << "without placeholders nothing stands in";
    }
}

// The theme's stand-in is known by the name its binding asked for, so a tinted copy of it (other
// pixels, the same size) is the stand-in too; a picture set by code over the binding's is not.
TEST_F(ScreenCheckRules, AStandInPictureKnownByItsThemeName) {
    const auto placeholder = icon(80, 2);
    auto tinted = placeholder->pixels();
    for (std::size_t i = 0; i < tinted.size(); i += 4) tinted[i] = static_cast<std::uint8_t>(255 - tinted[i]);
    const auto tintedCopy = std::make_shared<ui::Image>(placeholder->pixelWidth(), placeholder->pixelHeight(), tinted, 2);
    const auto snapshot = icon(120, 2);
    struct Case {
        const char* what;
        std::shared_ptr<ui::Image> shown;
        std::optional<std::string> asked;
        bool standsIn;
    };
    for (const auto& c : std::vector<Case>{{"the stand-in tinted", tintedCopy, "MapPlaceholder", true},
                                           {"the stand-in asked for in a language", tintedCopy, "MapPlaceholder|he", true},
                                           {"a snapshot set by code over the binding's", snapshot, "MapPlaceholder", false},
                                           {"a picture of its own asked by its name", tintedCopy, "AddressPin", false},
                                           {"a tinted picture no binding asked for", tintedCopy, std::nullopt, false}}) {
        SCOPED_TRACE(c.what);
        clearPage();
        auto view = std::make_shared<ui::ImageView>(c.shown);
        view->setFrame({20, 100, 40, 40});
        view->setAccessibilityIdentifier("map");
        page_->addSubview(view);
        if (c.asked) setRequestedImage(*view, {*c.asked, "en"});
        const auto findings =
            checkViews({&window()}, {.language = "en", .placeholders = {placeholder}, .placeholderNames = {"MapPlaceholder"}});
        if (c.standsIn) {
            EXPECT_THAT(findings, ElementsAre(AllOf(Field(&ScreenFinding::kind, "placeholder-picture"),
                                                    Field(&ScreenFinding::path, "Window/View/ImageView#map"))));
        } else {
            EXPECT_THAT(findings, IsEmpty());
        }
    }
}

// A discount takes money off: its amount is written with a minus, whether the text names the
// discount, its view's identifier does, or the title beside it on its row does.
TEST_F(ScreenCheckRules, ADiscountWrittenWithoutAMinus) {
    struct Case {
        const char* what;
        const char* title;       // the row's title beside the amount, or none
        const char* amount;
        const char* identifier;  // the amount's view's identifier, or none
        bool fires;
    };
    const std::vector<Case> cases{
        {"the text names its discount", nullptr, "Discount \u20AA 5.00", nullptr, true},
        {"the text names its discount, minus written", nullptr, "Discount -\u20AA 5.00", nullptr, false},
        {"a minus sign before the figures", nullptr, "Discount \u20AA \u22125.00", nullptr, false},
        {"a discount of nothing", nullptr, "Discount \u20AA 0.00", nullptr, false},
        {"a total is no discount", nullptr, "Total \u20AA 5.00", nullptr, false},
        {"the row's title names it", "Club discount", "\u20AA 5.00", nullptr, true},
        {"the row's title names it, minus written", "Club discount", "- \u20AA 5.00", nullptr, false},
        {"another row's title", "Delivery", "\u20AA 5.00", nullptr, false},
        {"the view's identifier names it", nullptr, "\u20AA 5.00", "summary_discountValue", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearPage();
        auto row = std::make_shared<ui::View>(ui::Rect{0, 100, 320, 40});
        page_->addSubview(row);
        if (c.title) {
            auto title = std::make_shared<ui::Label>(ui::Rect{10, 5, 150, 30});
            title->setText(c.title);
            title->setFont(ui::Font::system(15));
            row->addSubview(title);
        }
        auto amount = std::make_shared<ui::Label>(ui::Rect{170, 5, 140, 30});
        amount->setText(c.amount);
        amount->setFont(ui::Font::system(15));
        amount->setAccessibilityIdentifier(c.identifier ? c.identifier : "amount");
        row->addSubview(amount);
        const auto findings = checkContent();
        if (c.fires) {
            EXPECT_THAT(findings, ElementsAre(AllOf(Field(&ScreenFinding::kind, "unsigned-discount"),
                                                    Field(&ScreenFinding::path, "Window/View/View/Label#" +
                                                                                    std::string(c.identifier ? c.identifier : "amount")))));
        } else {
            EXPECT_THAT(findings, IsEmpty());
        }
    }
    // The Hebrew word for a discount, on a Hebrew screen.
    clearPage();
    label("\u05D4\u05E0\u05D7\u05D4 \u20AA 5.00", {20, 100, 300, 30})->setTextAlignment(ui::TextAlignment::right);
    EXPECT_THAT(checkContent("he"), ElementsAre(Field(&ScreenFinding::kind, "unsigned-discount")));
}

// A count of items says how many lines the list shows: over a list shown whole it must agree,
// over a list that scrolls on it cannot be judged, and a row's own count is that row's.
TEST_F(ScreenCheckRules, ACountOfItemsAgainstTheLinesShown) {
    struct Case {
        const char* what;
        const char* count;
        int lines;
        bool scrolls = false;
        const char* rowCount = nullptr;  // a count written in every row
        bool fires = false;
        bool listOnAPopup = false;       // the list lies in a popup over the page with the count
    };
    const std::vector<Case> cases{
        {"six items over four lines", "6 items", 4, false, nullptr, true},
        {"six items over six lines", "6 items", 6},
        {"one item over one line", "1 item", 1},
        {"six products over four lines", "Basket: 6 products", 4, false, nullptr, true},
        {"the list scrolls: more lines below", "6 items", 4, true},
        {"each row counts its own items", "6 items", 4, false, "2 items", true},
        {"a price is no count", "\u20AA 6.00", 4},
        {"the count is on the page beneath a popup's list", "6 items", 4, false, nullptr, false, true},
        {"a list of one card is no list of items", "19 items", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearPage();
        label(c.count, {20, 40, 280, 30})->setAccessibilityIdentifier("count");
        auto list = std::make_shared<ui::TableView>(ui::Rect{0, 100, 320, 400});
        auto popup = std::make_shared<ui::View>(window().bounds());
        if (c.listOnAPopup) page_->addSubview(popup);
        // More to scroll to below, as a table lays its content out (a size set by hand is laid over).
        if (c.scrolls) list->setTableFooterView(std::make_shared<ui::View>(ui::Rect{0, 0, 320, 800}));
        (c.listOnAPopup ? popup : page_)->addSubview(list);
        for (int i = 0; i < c.lines; ++i) {
            auto cell = std::make_shared<ui::ReusableCell>(ui::Rect{0, ui::Float(i * 60), 320, 60});
            auto name = std::make_shared<ui::Label>(ui::Rect{10, 15, 150, 30});
            name->setText("Line " + std::to_string(i + 1));
            name->setFont(ui::Font::system(15));
            cell->addSubview(name);
            if (c.rowCount) {
                auto own = std::make_shared<ui::Label>(ui::Rect{170, 15, 140, 30});
                own->setText(c.rowCount);
                own->setFont(ui::Font::system(15));
                cell->addSubview(own);
            }
            list->addSubview(cell);
        }
        const auto findings = checkContent();
        if (c.fires) {
            EXPECT_THAT(findings, ElementsAre(AllOf(Field(&ScreenFinding::kind, "count-mismatch"),
                                                    Field(&ScreenFinding::path, "Window/View/Label#count"))));
        } else {
            EXPECT_THAT(findings, Not(Contains(Field(&ScreenFinding::kind, "count-mismatch"))));
        }
    }
}

// A badge's disc shows its number or word; a plain dot, a square tag and a large round picture
// frame are no badges.
TEST_F(ScreenCheckRules, ABadgeWithNothingInIt) {
    struct Case {
        const char* what;
        ui::Float side;
        ui::Float radius;
        bool withLabel;
        const char* text;
        bool labelHidden;
        bool fires;
    };
    const std::vector<Case> cases{
        {"a badge with its number", 20, 10, true, "3", false, false},
        {"a badge with its label left empty", 20, 10, true, "", false, true},
        {"a badge whose label is hidden", 20, 10, true, "3", true, true},
        {"a plain dot", 20, 10, false, "", false, false},
        {"a square tag", 20, 2, true, "", false, false},
        {"a large round frame", 80, 40, true, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearPage();
        auto disc = std::make_shared<ui::View>(ui::Rect{100, 100, c.side, c.side});
        disc->setBackgroundColor(ui::Color::rgb255(208, 2, 27));
        disc->layer().setCornerRadius(c.radius);
        disc->setAccessibilityIdentifier("badge");
        page_->addSubview(disc);
        if (c.withLabel) {
            auto number = std::make_shared<ui::Label>(ui::Rect{0, 0, c.side, c.side});
            number->setText(c.text);
            number->setFont(ui::Font::system(12));
            number->setTextColor(ui::Color::white());
            number->setTextAlignment(ui::TextAlignment::center);
            number->setHidden(c.labelHidden);
            disc->addSubview(number);
        }
        const auto findings = checkContent();
        if (c.fires) {
            EXPECT_THAT(findings, ElementsAre(AllOf(Field(&ScreenFinding::kind, "empty-badge"),
                                                    Field(&ScreenFinding::path, "Window/View/View#badge"))));
        } else {
            EXPECT_THAT(findings, IsEmpty());
        }
    }
    // A round button with no title (a switch's thumb) is a control, not a badge.
    clearPage();
    auto thumb = std::make_shared<ui::Button>(ui::Rect{20, 100, 28, 28});
    thumb->setBackgroundColor(ui::Color::rgb255(208, 2, 27));
    thumb->layer().setCornerRadius(14);
    thumb->setTitle("");
    page_->addSubview(thumb);
    EXPECT_THAT(checkContent(), Not(Contains(Field(&ScreenFinding::kind, "empty-badge"))));
}

// A theme picture with text drawn into it is read by the language of that text, which its name as
// asked for says ("_he", or "|he" served in Hebrew) or the context lists; a picture asked for by
// no binding, or with no text, is not judged.
TEST_F(ScreenCheckRules, ATextInAPictureInTheOtherLanguage) {
    struct Case {
        const char* what;
        std::optional<RequestedImage> requested;
        const char* screen;
        bool fires;
    };
    for (const auto& c : std::vector<Case>{
             {"a Hebrew picture by its name on an English screen", RequestedImage{"banner_he", "en"}, "en", true},
             {"an English picture by its name on a Hebrew screen", RequestedImage{"banner_en", "he"}, "he", true},
             {"an English picture by its name on an English screen", RequestedImage{"banner_en", "en"}, "en", false},
             {"served in Hebrew, on a Hebrew screen", RequestedImage{"banner|he", "he"}, "he", false},
             {"served in Hebrew, kept on a screen now in English", RequestedImage{"banner|he", "he"}, "en", true},
             {"served in Hebrew, the second of the languages listed", RequestedImage{"banner|en|he", "he"}, "en", true},
             {"its base picture asked in English, with no text", RequestedImage{"banner|he", "en"}, "en", false},
             {"listed with both languages, on an English screen", RequestedImage{"promotion", "en"}, "en", true},
             {"listed with both languages, on a Hebrew screen", RequestedImage{"promotion", "he"}, "he", true},
             {"listed, but its Hebrew picture asked on a Hebrew screen", RequestedImage{"promotion|he", "he"}, "he", false},
             {"a name that only ends in the letters", RequestedImage{"che", "en"}, "en", false},
             {"set by code, asked for by no binding", std::nullopt, "en", false},
         }) {
        SCOPED_TRACE(c.what);
        clearPage();
        auto view = std::make_shared<ui::ImageView>(icon(80, 2));
        view->setFrame({20, 100, 40, 40});
        view->setAccessibilityIdentifier("banner");
        page_->addSubview(view);
        if (c.requested) setRequestedImage(*view, *c.requested);
        page_->setSemanticContentAttribute(std::string(c.screen) == "he" ? ui::SemanticContentAttribute::forceRightToLeft
                                                                         : ui::SemanticContentAttribute::unspecified);
        const ScreenCheckContext context{.language = c.screen,
                                         .contentRules = true,
                                         .picturesWithText = {{"promotion", {"en", "he"}}}};
        const auto findings = checkViews({&window()}, context);
        if (c.fires) {
            EXPECT_THAT(findings, ElementsAre(AllOf(Field(&ScreenFinding::kind, "other-language-picture"),
                                                    Field(&ScreenFinding::path, "Window/View/ImageView#banner"))));
        } else {
            EXPECT_THAT(findings, IsEmpty());
        }
        // Without the content rules it is not judged.
        EXPECT_THAT(checkViews({&window()}, {.language = c.screen, .picturesWithText = context.picturesWithText}), IsEmpty());
    }
}

// The SDK's generic tile (or its pixels decoded again) where a logo belongs is found; a logo of
// the retailer's own is not.
TEST_F(ScreenCheckRules, TheGenericTileStandingInForALogo) {
    const auto tile = icon(80, 2);
    const auto again = std::make_shared<ui::Image>(tile->pixelWidth(), tile->pixelHeight(), tile->pixels(), 2);
    auto other = tile->pixels();
    other[0] ^= 0xFF;
    const auto logo = std::make_shared<ui::Image>(tile->pixelWidth(), tile->pixelHeight(), other, 2);
    struct Case {
        const char* what;
        std::shared_ptr<ui::Image> shown;
        bool generic;
    };
    for (const auto& c : std::vector<Case>{{"the tile itself", tile, true},
                                           {"its pixels decoded again", again, true},
                                           {"the retailer's own logo", logo, false}}) {
        SCOPED_TRACE(c.what);
        clearPage();
        auto view = std::make_shared<ui::ImageView>(c.shown);
        view->setFrame({20, 100, 40, 40});
        view->setAccessibilityIdentifier("logo");
        page_->addSubview(view);
        const auto findings = checkViews({&window()}, {.language = "en", .genericLogos = {tile}, .contentRules = true});
        if (c.generic) {
            EXPECT_THAT(findings, ElementsAre(AllOf(Field(&ScreenFinding::kind, "generic-logo"),
                                                    Field(&ScreenFinding::path, "Window/View/ImageView#logo"))));
        } else {
            EXPECT_THAT(findings, IsEmpty());
        }
        // Without the content rules it is not judged.
        EXPECT_THAT(checkViews({&window()}, {.language = "en", .genericLogos = {tile}}), IsEmpty());
    }
}

// Right to left, a bar's close button, a corner's badge and a row's check mark move to the other
// side than in the English drawing; one left on its side is found, and one near the middle, or
// one the English drawing lacks, is not judged.
TEST_F(ScreenCheckRules, ABarOrCornerControlMovesToTheMirroredSide) {
    const ui::Float width = window().bounds().width();
    const auto mark = icon(40, 2);
    enum class Kind { button, check, badge };
    struct Case {
        const char* what;
        Kind kind;
        ui::Float englishX;
        ui::Float hebrewX;
        bool inEnglish = true;
        bool fires = false;
        const char* identifier = "control";
    };
    const std::vector<Case> cases{
        {"a close button moved to the left", Kind::button, width - 40, 12},
        {"a button that turns the product to the left, a way on the screen", Kind::button, 12, 12, true, false,
         "ProductPanoramicViewController_rotateLeftButton"},
        {"a close button left at the right", Kind::button, width - 40, width - 40, true, true},
        {"the profile bar's back button, in its place in every language", Kind::button, width - 40, width - 40, true,
         false, "ProfileViewController_fakeNavigationBar"},
        {"a check mark moved to the right", Kind::check, 16, width - 36},
        {"a check mark left at the left", Kind::check, 16, 16, true, true},
        {"a badge left in its corner", Kind::badge, width - 30, width - 30, true, true},
        {"a button in the middle has no side", Kind::button, width / 2 - 14, width / 2 - 14},
        {"a control the English drawing lacks", Kind::button, 12, 12, false},
    };
    const auto build = [&](Kind kind, ui::Float x, const char* identifier) {
        clearPage();
        auto bar = std::make_shared<ui::View>(ui::Rect{0, 100, width, 44});
        bar->setAccessibilityIdentifier("bar");
        page_->addSubview(bar);
        std::shared_ptr<ui::View> control;
        if (kind == Kind::button) {
            control = std::make_shared<ui::Button>(ui::Rect{x, 8, 28, 28});
        } else if (kind == Kind::check) {
            control = std::make_shared<ui::ImageView>(mark);
            control->setFrame({x, 12, 20, 20});
        } else {
            control = std::make_shared<ui::View>(ui::Rect{x, 12, 20, 20});
            control->setBackgroundColor(ui::Color::rgb255(208, 2, 27));
            control->layer().setCornerRadius(10);
            auto number = std::make_shared<ui::Label>(ui::Rect{0, 0, 20, 20});
            number->setText("2");
            number->setFont(ui::Font::system(12));
            number->setTextColor(ui::Color::white());
            number->setTextAlignment(ui::TextAlignment::center);
            control->addSubview(number);
        }
        control->setAccessibilityIdentifier(identifier);
        bar->addSubview(control);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        build(c.kind, c.englishX, c.identifier);
        const auto leftToRight = c.inEnglish ? sideControls({&window()}) : std::vector<SideControl>{};
        if (c.inEnglish) {
            ASSERT_EQ(leftToRight.size(), 1u);
        }
        build(c.kind, c.hebrewX, c.identifier);
        page_->setSemanticContentAttribute(ui::SemanticContentAttribute::forceRightToLeft);
        const auto findings = checkViews({&window()}, {.language = "he", .leftToRightControls = &leftToRight});
        const auto moved = [](const ScreenFinding& finding) { return finding.kind == "control-not-mirrored"; };
        if (c.fires) {
            ASSERT_EQ(std::count_if(findings.begin(), findings.end(), moved), 1);
            EXPECT_THAT(findings, Contains(Field(&ScreenFinding::path, "Window/View/View#bar/" +
                                                                          std::string(c.kind == Kind::button ? "Button"
                                                                                      : c.kind == Kind::check ? "ImageView"
                                                                                                              : "View") +
                                                                          "#control")));
        } else {
            EXPECT_EQ(std::count_if(findings.begin(), findings.end(), moved), 0);
        }
        // The English drawing is not judged against itself.
        EXPECT_THAT(checkViews({&window()}, {.language = "en", .leftToRightControls = &leftToRight}),
                    Not(Contains(Field(&ScreenFinding::kind, "control-not-mirrored"))));
    }
}

}  // namespace
}  // namespace kartova::tools
