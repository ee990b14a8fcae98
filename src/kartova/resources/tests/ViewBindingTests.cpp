#include "foundation/FileLocations.hpp"
#include "foundation/NotificationCenter.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/elements/base/SteppedProgressBar.hpp"
#include "kartova/elements/widgets/AttributedLabel.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/HtmlText.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/RequestedImage.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/resources/tests/ResourceTestSupport.hpp"
#include "maps/AnnotationView.hpp"
#include "ui/components/MaterialLikeTextField.hpp"
#include "ui/controllers/NavigationBar.hpp"
#include "ui/controllers/NavigationItem.hpp"
#include "ui/controllers/TabBarController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/PageControl.hpp"
#include "ui/controls/ProgressView.hpp"
#include "ui/controls/SearchBar.hpp"
#include "ui/controls/SegmentedControl.hpp"
#include "ui/controls/Switch.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextField.hpp"
#include "ui/text/TextView.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {
namespace {

using BindingStore::Update;
using test::writeDocument;
using test::kRed;
using test::kBlue;
using test::kGreen;
using test::kWhite;
using test::pngOf;

const ui::Color kLightIcon = ui::Color::rgb255(10, 10, 10);
const ui::Color kDarkIcon = ui::Color::rgb255(90, 90, 90);

constexpr const char* kLight = R"({"MaterialDesignTextField": {"font": "DejaVu Sans|15", "activeBorderColor": "#ff0000",
    "inactiveBorderColor": "#0000ff", "placeholderColor": "#0000ff", "errorColor": "#ff0000", "errorFont": "DejaVu Sans|12"},
  "Card": {"Back": "#ff0000", "Tint": "#0000ff", "Font": "DejaVu Sans|15",
    "Icon": "icon_light", "Fill": "fill"},
  "El": {"Field": {"font": "DejaVu Sans|15", "textColor": "#ff0000", "backgroundColor": "#0000ff", "cornerRadius": "-1",
                   "Shadow": {"Color": "", "Opacity": "0.3", "OffsetX": "0", "OffsetY": "2", "Radius": "4"}},
         "Blank": {"textColor": " ", "font": "\n"},
         "Numbers": {"cornerRadius": 8, "Shadow": {"Color": "", "Opacity": 1, "OffsetX": "0", "OffsetY": "2", "Radius": "4"}},
         "Word": {"cornerRadius": "eight"},
         "Button": {"imageName": "icon_light", "titleColor": "#ff0000", "backgroundColor": "#0000ff", "cornerRadius": "6",
                    "font": "DejaVu Sans|15"}}})";
constexpr const char* kDark = R"({"MaterialDesignTextField": {"activeBorderColor": "#0000ff",
    "inactiveBorderColor": "#ff0000", "placeholderColor": "#ff0000", "errorColor": "#0000ff"},
  "Card": {"Back": "#0000ff", "Tint": "#ff0000", "Font": "DejaVu Serif|15",
    "Icon": "icon_dark", "Fill": "fill"}})";

class ViewBindings : public test::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        const auto bundle = foundation::FileLocations::bundleResources();
        ASSERT_FALSE(foundation::writeFileAtomically(bundle / "icon_light.png", pngOf(kLightIcon)));
        ASSERT_FALSE(foundation::writeFileAtomically(bundle / "icon_dark.png", pngOf(kDarkIcon)));
        ASSERT_FALSE(foundation::writeFileAtomically(bundle / "fill.png", pngOf(kWhite)));
        writeDocument(ResourceDirectories::themes, "Light", kLight);
        writeDocument(ResourceDirectories::themes, "Dark", kDark);
        writeDocument(ResourceDirectories::languages, "Acme-en", R"({"T": {"Hello": "Hello", "Name": "Ann",
            "Pct": "%@!", "Html": "x<html><p>A <b>bold</b> &amp; <font color=\"#ff0000\">red</font><img src=\"http://images.invalid/a.png\"><script>alert(1)</script></p>",
            "Caps": "<HTML><b>no</b>", "Broken": "<html><b"}})");
        writeDocument(ResourceDirectories::languages, "Acme-he", R"({"T": {"Hello": "Shalom", "Name": "Dana"}})");
        auto& manager = ResourceManager::shared();
        manager.registerAndAddTheme("Light", 0, true);
        manager.registerAndAddTheme("Dark", 1, true);
        manager.registerAndAddLanguage("Acme-en", 0);
        manager.registerAndAddLanguage("Acme-he", 1);
        switchTo("Light");
        speak("Acme-en");
    }
    void switchTo(const char* theme) { ThemeManager::switchTheme(*RegisteredThemes::theme(theme), true); }
    void speak(const char* language) { LocalizeManager::switchLanguage(*RegisteredLanguages::getLanguage(language), true); }
};

TEST(ServerHtml, SafeSubsetOnly) {
    const auto text = attributedStringFromHtml(
        "x<html><p>A <b>bold</b> &amp; &#x263A;<img src=\"http://images.invalid/a.png\"><script>fetch()</script></p>",
        ui::Font::system(17));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string(), "xA bold & \u263A");
    EXPECT_EQ(text->attributesAt(3).font->weight, ui::FontWeight::bold);
    EXPECT_EQ(text->attributesAt(1).font->weight, ui::FontWeight::regular);
    EXPECT_FALSE(attributedStringFromHtml("<html><b", ui::Font::system(17)));
    // An anchor links its text to its address; the text around it links nowhere.
    const auto linked = attributedStringFromHtml(
        R"(<html>See <a href="https://example.com/a/b?c=1">our <b>terms</b></a> <a>here</a></html>)", ui::Font::system(17));
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->string(), "See our terms here");
    EXPECT_FALSE(linked->attributesAt(2).link);
    EXPECT_EQ(linked->attributesAt(4).link, "https://example.com/a/b?c=1");
    EXPECT_EQ(linked->attributesAt(10).link, "https://example.com/a/b?c=1");
    EXPECT_EQ(linked->attributesAt(10).font->weight, ui::FontWeight::bold);
    EXPECT_FALSE(linked->attributesAt(15).link) << "an anchor without an address";
    EXPECT_TRUE(isHtmlText("a<html>"));
    EXPECT_FALSE(isHtmlText("<HTML>"));
}

TEST_F(ViewBindings, LabelTextFollowsLanguagesNotThemes) {
    auto label = std::make_shared<ui::Label>();
    ThemeBindings::set_text(*label, "T.Hello");
    EXPECT_EQ(label->text(), "Hello");
    EXPECT_FALSE(BindingStore::isRegistered(label.get(), Update::themes));
    label->setText("changed by hand");
    switchTo("Dark");
    drain();
    EXPECT_EQ(label->text(), "changed by hand") << "a theme switch leaves a text-only label alone";
    speak("Acme-he");
    drain();
    EXPECT_EQ(label->text(), "Shalom");
}

TEST_F(ViewBindings, LabelHtmlTexts) {
    auto label = std::make_shared<ui::Label>();
    ThemeBindings::set_text(*label, "T.Html");
    EXPECT_EQ(label->text(), "xA bold & red");
    EXPECT_EQ(label->attributedText().attributesAt(12).foregroundColor, kRed);
    ThemeBindings::set_text(*label, "T.Caps");
    EXPECT_EQ(label->text(), "<HTML><b>no</b>") << "only the exact tag marks HTML";
    ThemeBindings::set_text(*label, "T.Broken");
    EXPECT_EQ(label->text(), "");
}

TEST_F(ViewBindings, PatternTexts) {
    struct Case {
        const char* pattern;
        std::vector<std::string> keys;
        const char* shown;
    };
    const Case cases[] = {{"%@-%@", {"T.Hello", "T.Name"}, "Hello-Ann"},
                          {"%@-%@", {"T.Hello"}, "Hello-%@"},
                          {"plain", {"T.Hello"}, "plain"},
                          {"%@ %@", {"T.Pct", "T.Name"}, "Ann! %@"}};
    for (const auto& c : cases) {
        auto label = std::make_shared<ui::Label>();
        ThemeBindings::_setText(*label, c.pattern, c.keys);
        EXPECT_EQ(label->text(), "") << "assigned one main-queue turn later";
        drain();
        EXPECT_EQ(label->text(), c.shown) << c.pattern;
    }
    auto label = std::make_shared<ui::Label>();
    ThemeBindings::_setText(*label, " \n", {"T.Hello"});
    drain();
    EXPECT_EQ(label->text(), "");
    EXPECT_FALSE(BindingStore::isRegistered(label.get(), Update::language));

    ThemeBindings::_setText(*label, "%@, %@", {"T.Hello", "T.Name"});
    drain();
    speak("Acme-he");
    drain();
    EXPECT_EQ(label->text(), "Shalom, Dana");
}

TEST_F(ViewBindings, LabelThemeBindingsReapplyInOrderOneTurnLater) {
    auto label = std::make_shared<ui::Label>();
    ThemeBindings::set_textColor(*label, "Card.Back");
    ThemeBindings::set_font(*label, "Card.Font");
    ThemeBindings::setS_backgroundColor(*label, "Card.Tint");
    ThemeBindings::setT_backgroundColor(*label, "Card.Back");
    EXPECT_EQ(label->font().family, "DejaVu Sans");
    switchTo("Dark");
    EXPECT_EQ(label->textColor(), kRed);
    drain();
    EXPECT_EQ(label->textColor(), kBlue);
    EXPECT_EQ(label->font().family, "DejaVu Serif");
    EXPECT_EQ(label->backgroundColor(), kRed) << "s_backgroundColor wins, t_backgroundColor is not re-applied";
}

TEST_F(ViewBindings, AttributedLabelAndSwitch) {
    auto label = std::make_shared<AttributedLabel>();
    ThemeBindings::set_textColor(*label, "Card.Back");
    ThemeBindings::set_font(*label, "Card.Font");
    const int draws = label->displayRequests();
    auto control = std::make_shared<ui::Switch>();
    ThemeBindings::set_onTintColor(*control, "Card.Tint");
    switchTo("Dark");
    EXPECT_EQ(label->textColor(), kBlue) << "re-applied during the delivery";
    EXPECT_EQ(label->font().family, "DejaVu Serif");
    EXPECT_GT(label->displayRequests(), draws);
    drain();
    EXPECT_EQ(control->onTintColor(), kBlue) << "the on-tint colour is not re-applied";
}

TEST_F(ViewBindings, ButtonStatesAndReset) {
    auto button = std::make_shared<ui::Button>();
    ThemeBindings::_setTitle(*button, "T.Hello", ui::controlStateNormal);
    ThemeBindings::_setTitleColor(*button, "Card.Back", ui::controlStateNormal);
    ThemeBindings::_setImage(*button, "Card.Icon", ui::controlStateNormal);
    ThemeBindings::_setImage(*button, "Card.Icon", ui::controlStateSelected);
    ThemeBindings::setS_backgroundColor(*button, "Card.Tint");
    ThemeBindings::_setTitle(*button, " ", ui::controlStateSelected);
    EXPECT_EQ(button->titleForState(ui::controlStateNormal), "Hello");
    EXPECT_EQ(button->titleColorForState(ui::controlStateNormal), kRed);
    EXPECT_EQ(button->imageForState(ui::controlStateNormal)->pixel(0, 0), kLightIcon);

    speak("Acme-he");
    switchTo("Dark");
    EXPECT_EQ(button->backgroundColor(), kBlue);
    drain();
    EXPECT_EQ(button->backgroundColor(), kRed);
    EXPECT_EQ(button->titleForState(ui::controlStateNormal), "Shalom");
    EXPECT_EQ(button->titleColorForState(ui::controlStateNormal), kBlue);
    EXPECT_EQ(button->imageForState(ui::controlStateSelected)->pixel(0, 0), kDarkIcon);
    EXPECT_EQ(button->imageForState(ui::controlStateNormal)->pixel(0, 0), kLightIcon) << "only the last pair is kept";

    ThemeBindings::resetLT(*button);
    EXPECT_FALSE(BindingStore::isRegistered(button.get(), Update::themes));
    switchTo("Light");
    drain();
    EXPECT_EQ(button->titleColorForState(ui::controlStateNormal), kBlue);
}

TEST_F(ViewBindings, ButtonTintMakesTemplates) {
    auto button = std::make_shared<ui::Button>();
    ThemeBindings::set_tintColor(*button, "Card.Tint");
    ThemeBindings::_setImage(*button, "Card.Icon", ui::controlStateNormal);
    EXPECT_EQ(button->imageForState(ui::controlStateNormal)->renderingMode(), ui::Image::RenderingMode::alwaysTemplate);
    EXPECT_EQ(button->tintColor(), kBlue);
    switchTo("Dark");
    drain();
    EXPECT_NE(button->imageForState(ui::controlStateNormal)->renderingMode(), ui::Image::RenderingMode::alwaysTemplate);
    EXPECT_EQ(button->tintColor(), kBlue) << "the tint binding is applied once";

    auto html = std::make_shared<ui::Button>();
    ThemeBindings::_setTitle(*html, "T.Html", ui::controlStateNormal);
    ASSERT_TRUE(html->attributedTitleForState(ui::controlStateNormal));
    EXPECT_EQ(html->attributedTitleForState(ui::controlStateNormal)->string(), "xA bold & red");
}

TEST_F(ViewBindings, ImageViews) {
    auto shown = std::make_shared<ui::ImageView>();
    auto cleared = std::make_shared<ui::ImageView>();
    auto tinted = std::make_shared<ui::ImageView>();
    for (auto* view : {shown.get(), cleared.get()}) ThemeBindings::set_image(*view, "Card.Icon");
    ThemeBindings::set_image(*tinted, "Card.Fill");
    ThemeBindings::setS_tintColor(*tinted, "Card.Tint");
    ThemeBindings::set_tintColor(*shown, "Card.Tint");
    EXPECT_EQ(tinted->image()->renderingMode(), ui::Image::RenderingMode::alwaysTemplate);
    cleared->setImage(nullptr);
    switchTo("Dark");
    drain();
    EXPECT_EQ(shown->image()->pixel(0, 0), kLightIcon) << "a shown image stays";
    ASSERT_TRUE(cleared->image());
    EXPECT_EQ(cleared->image()->pixel(0, 0), kDarkIcon);
    EXPECT_EQ(tinted->tintColor(), kRed) << "s_tintColor follows";
    EXPECT_EQ(shown->tintColor(), kBlue) << "_tintColor does not";
    // Each carries the picture's name as the theme asked for it, in the language asked.
    EXPECT_EQ(requestedImageOf(*tinted), (RequestedImage{"fill", PlatformActiveUILanguageCode()}));
    EXPECT_EQ(requestedImageOf(*shown), (RequestedImage{"icon_light", PlatformActiveUILanguageCode()}));
    EXPECT_EQ(requestedImageOf(ui::ImageView()), std::nullopt) << "a picture set by code names nothing";
}

TEST_F(ViewBindings, AnnotationViews) {
    auto annotation = std::make_shared<maps::AnnotationView>();
    ThemeBindings::set_image(*annotation, "Card.Icon");
    auto pin = std::make_shared<maps::PinAnnotationView>();
    ThemeBindings::set_image(*pin, "Card.Icon");
    switchTo("Dark");
    drain();
    EXPECT_EQ(annotation->image()->pixel(0, 0), kDarkIcon);
    EXPECT_EQ(pin->image()->pixel(0, 0), kLightIcon) << "the pin answers and has no pin colour stored";
    EXPECT_FALSE(BindingStore::isRegistered(pin.get(), Update::themes));
}

TEST_F(ViewBindings, TextInputs) {
    auto field = std::make_shared<ui::TextField>();
    ThemeBindings::set_placeholder(*field, "T.Hello");
    ThemeBindings::set_textColor(*field, "Card.Back");
    auto composite = std::make_shared<ui::TextField>();
    ThemeBindings::set_compositePlaceholder(*composite, CompositePlaceholder{"T.Name", " *"});
    auto fixedOnly = std::make_shared<ui::TextField>();
    fixedOnly->setPlaceholder("kept");
    ThemeBindings::set_compositePlaceholder(*fixedOnly, CompositePlaceholder{" ", "fixed"});
    auto bar = std::make_shared<ui::SearchBar>();
    ThemeBindings::set_placeholder(*bar, "T.Hello");
    EXPECT_EQ(field->placeholder(), "Hello");
    EXPECT_EQ(composite->placeholder(), "Ann *");
    EXPECT_EQ(fixedOnly->placeholder(), "kept");

    speak("Acme-he");
    drain();
    EXPECT_EQ(field->placeholder(), "Hello") << "a language switch alone changes no placeholder";
    EXPECT_EQ(bar->placeholder(), "Hello");
    switchTo("Dark");
    drain();
    EXPECT_EQ(field->placeholder(), "Shalom");
    EXPECT_EQ(field->textColor(), kBlue);
    EXPECT_EQ(composite->placeholder(), "Dana *");
    EXPECT_EQ(bar->placeholder(), "Shalom");

    ThemeBindings::set_compositePlaceholder(*field, std::nullopt);
    field->setPlaceholder("own");
    switchTo("Light");
    drain();
    EXPECT_EQ(field->placeholder(), "own");
}

TEST_F(ViewBindings, MaterialFieldReappliesColoursAtOnceAndKeepsItsFont) {
    auto field = std::make_shared<ui::MaterialLikeTextField>();
    ThemeBindings::set_font(*field, "Card.Font");
    ThemeBindings::set_borderActiveColor(*field, "Card.Back");
    ThemeBindings::set_placeholderColor(*field, "Card.Tint");
    switchTo("Dark");
    EXPECT_EQ(field->borderActiveColor(), kBlue);
    EXPECT_EQ(field->placeholderColor(), kRed);
    drain();
    EXPECT_EQ(field->font().family, "DejaVu Sans");
}

TEST_F(ViewBindings, TextViewShowsHtmlAndReappliesColourAfterText) {
    auto view = std::make_shared<ui::TextView>();
    ThemeBindings::set_text(*view, "T.Html");
    ThemeBindings::set_textColor(*view, "Card.Back");
    EXPECT_EQ(view->text(), "xA bold & red");
    switchTo("Dark");
    drain();
    EXPECT_EQ(view->textColor(), kBlue);
    EXPECT_EQ(view->text(), "xA bold & red");
}

TEST_F(ViewBindings, Bars) {
    auto navigation = std::make_shared<ui::NavigationBar>();
    navigation->setBarTintColor(kWhite);
    ThemeBindings::setT_backgroundColor(*navigation, "Card.Back");
    auto tabs = std::make_shared<ui::TabBar>();
    ThemeBindings::set_barTintColor(*tabs, "Card.Back");
    ThemeBindings::set_unselectedItemTintColor(*tabs, "Card.Tint");
    auto item = std::make_unique<ui::TabBarItem>();
    ThemeBindings::set_image(*item, " ");
    EXPECT_FALSE(item->image());
    ThemeBindings::set_selectedImage(*item, "Nobody.Has");
    EXPECT_EQ(item->selectedImage()->pixel(0, 0), kGreen) << "the error image";
    ThemeBindings::set_image(*item, "Card.Icon");
    switchTo("Dark");
    drain();
    EXPECT_EQ(navigation->barTintColor(), kWhite) << "nothing stored under the bar tint";
    EXPECT_EQ(tabs->barTintColor(), kBlue);
    EXPECT_EQ(tabs->unselectedItemTintColor(), kRed);
    EXPECT_EQ(item->image()->pixel(0, 0), kDarkIcon);
    item.reset();
    switchTo("Light");
    drain();  // a released item is skipped
}

TEST_F(ViewBindings, Controls) {
    auto both = std::make_shared<ui::PageControl>();
    ThemeBindings::set_pageIndicatorTintColor(*both, "Card.Back");
    ThemeBindings::set_currentPageIndicatorTintColor(*both, "Card.Tint");
    auto one = std::make_shared<ui::PageControl>();
    ThemeBindings::set_currentPageIndicatorTintColor(*one, "Card.Tint");
    auto stepped = std::make_shared<SteppedProgressBar>();
    ThemeBindings::set_selectedBackgoundColor(*stepped, "Nobody.Has");
    EXPECT_EQ(stepped->selectedBackgoundColor(), kGreen);
    EXPECT_TRUE(stepped->needsRedraw());
    ThemeBindings::set_backgroundShapeColor(*stepped, "Card.Back");
    auto segmented = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"a", "b"});
    ThemeBindings::setT_backgroundColor(*segmented, "Card.Back");
    ThemeBindings::set_titleFont(*segmented, "Card.Font", ui::controlStateSelected);
    auto progress = std::make_shared<ui::ProgressView>();
    ThemeBindings::set_progressTintColor(*progress, "Card.Tint");

    switchTo("Dark");
    EXPECT_EQ(stepped->backgroundShapeColor(), kBlue) << "re-applied during the delivery";
    drain();
    EXPECT_EQ(both->pageIndicatorTintColor(), kBlue);
    EXPECT_EQ(both->currentPageIndicatorTintColor(), kRed);
    EXPECT_EQ(one->currentPageIndicatorTintColor(), kRed);
    EXPECT_FALSE(BindingStore::isRegistered(one.get(), Update::themes)) << "half-bound page controls drop out";
    EXPECT_EQ(segmented->backgroundColor(), kRed) << "its own re-application answers";
    EXPECT_EQ(segmented->titleTextAttributes(ui::controlStateSelected).font->family, "DejaVu Serif");
    EXPECT_EQ(progress->progressTintColor(), kRed);

    switchTo("Light");
    drain();
    EXPECT_EQ(one->currentPageIndicatorTintColor(), kRed);
    EXPECT_EQ(both->currentPageIndicatorTintColor(), kBlue);
}

TEST_F(ViewBindings, ElementCustomization) {
    auto field = std::make_shared<ui::TextField>();
    field->setFrame({0, 0, 100, 40});
    ElementCustomization::setCustomization(*field, "El.Field");
    EXPECT_EQ(field->textColor(), kRed);
    EXPECT_EQ(field->backgroundColor(), kBlue);
    EXPECT_EQ(field->layer().cornerRadius(), 20);
    EXPECT_TRUE(field->clipsToBounds()) << "the radius comes after the shadow and clips";
    EXPECT_EQ(field->layer().shadowColor(), ui::Color::black());
    EXPECT_DOUBLE_EQ(field->layer().shadowOpacity(), 0.3F);
    EXPECT_EQ(field->layer().shadowOffset(), (ui::Size{0, 2}));
    EXPECT_TRUE(field->layer().shouldRasterize());

    auto label = std::make_shared<ui::Label>();
    label->setTextColor(kWhite);
    ElementCustomization::setCustomization(*label, "El.Blank");
    EXPECT_EQ(label->textColor(), kWhite) << "a single space is absent";
    EXPECT_EQ(ThemeBindings::_font(*label), "El.Blank.font") << "a line break counts as present";

    auto numbers = std::make_shared<ui::Label>();
    ElementCustomization::setCustomization(*numbers, "El.Numbers");
    ElementCustomization::setCustomization(*numbers, "El.Word");
    EXPECT_EQ(numbers->layer().cornerRadius(), 0) << "JSON numbers and words are no radius";
    EXPECT_DOUBLE_EQ(numbers->layer().shadowOpacity(), ui::Layer().shadowOpacity());

    auto button = std::make_shared<ui::Button>();
    ElementCustomization::setCustomization(*button, "El.Button");
    EXPECT_EQ(ThemeBindings::_cornerRadius(*button), "El.Button");
    EXPECT_EQ(button->layer().cornerRadius(), 6);
    EXPECT_EQ(button->titleColorForState(ui::controlStateNormal), kRed);
    EXPECT_EQ(button->titleLabel().font().family, "DejaVu Sans");

    auto stateButton = std::make_shared<ui::Button>();
    ElementCustomization::setCustomization(*stateButton, "El.Button", ui::controlStateSelected);
    ASSERT_TRUE(stateButton->backgroundImageForState(ui::controlStateSelected));
    EXPECT_EQ(stateButton->backgroundImageForState(ui::controlStateSelected)->pixel(0, 0), kBlue);
    EXPECT_FALSE(stateButton->backgroundImageForState(ui::controlStateNormal));

    const auto attributes = ResourceManager::shared().attributedParameters("El.Word");
    EXPECT_EQ(attributes.foregroundColor, kGreen);
    EXPECT_TRUE(attributes.font);

    switchTo("Dark");
    drain();
    EXPECT_EQ(field->layer().cornerRadius(), 20) << "radius and shadow stay as set";
}

TEST_F(ViewBindings, MaterialDesignFieldStylesItselfAndFollowsThemeColours) {
    const auto field = MaterialDesignTextField::make();
    auto& controller = *field->controller;
    EXPECT_EQ(controller.activeColor, kRed);
    EXPECT_EQ(controller.normalColor, kBlue);
    EXPECT_EQ(controller.inlinePlaceholderColor, kBlue);
    EXPECT_EQ(controller.floatingPlaceholderActiveColor, kBlue);
    EXPECT_EQ(controller.errorColor, kRed);
    EXPECT_EQ(controller.leadingUnderlineLabelFont->pointSize, 12);
    EXPECT_EQ(field->font().family, "DejaVu Sans");
    switchTo("Dark");
    drain();
    EXPECT_EQ(controller.activeColor, kBlue);
    EXPECT_EQ(controller.normalColor, kRed);
    EXPECT_EQ(controller.floatingPlaceholderNormalColor, kRed);
    EXPECT_EQ(controller.errorColor, kRed) << "the error colour is applied once";

    field->controller.reset();
    ThemeBindings::set_errorTextColor(*field, "Card.Back");  // no controller: nothing to bind
}

TEST_F(ViewBindings, ReleasedObjectsLeaveNoEntries) {
    {
        auto label = std::make_shared<ui::Label>();
        ThemeBindings::set_text(*label, "T.Hello");
        ThemeBindings::set_textColor(*label, "Card.Back");
    }
    switchTo("Dark");
    speak("Acme-he");
    drain();
    EXPECT_EQ(ThemeBindings::boundObjectCount(), 0u);
}

// Released objects' entries are dropped now and then rather than at every registration; an
// object at a released one's address still starts unbound, and the count sees only live ones.
TEST_F(ViewBindings, ReleasedObjectsLeaveNothingBehindForTheNextAtTheirAddress) {
    int place = 0;
    auto first = std::make_shared<int>(1);
    BindingStore::set(&place, first, "text", std::string("old"));
    int heard = 0;
    BindingStore::registerFor(&place, first, Update::themes, [&heard] { ++heard; });
    EXPECT_TRUE(BindingStore::isRegistered(&place, Update::themes));
    first.reset();
    auto second = std::make_shared<int>(2);
    EXPECT_FALSE(BindingStore::text(&place, "text"));
    EXPECT_FALSE(BindingStore::isRegistered(&place, Update::themes));
    BindingStore::set(&place, second, "other", std::string("new"));
    EXPECT_FALSE(BindingStore::text(&place, "text")) << "the released object's values are gone";
    EXPECT_FALSE(BindingStore::isRegistered(&place, Update::themes)) << "and so is its registration";
    foundation::NotificationCenter::defaultCenter().post(std::string(ThemeManager::themesUpdateNotification));
    EXPECT_EQ(heard, 0);

    // Many objects bound and released in turn: the count holds the live ones only.
    const auto before = BindingStore::objectCount();
    std::vector<int> places(5000);
    std::vector<std::shared_ptr<int>> owners;
    for (std::size_t i = 0; i < places.size(); ++i) {
        auto owner = std::make_shared<int>(0);
        BindingStore::registerFor(&places[i], owner, Update::themes, [] {});
        if (i % 2 == 0) owners.push_back(std::move(owner));
    }
    EXPECT_EQ(BindingStore::objectCount(), before + owners.size());
    owners.clear();
    EXPECT_EQ(BindingStore::objectCount(), before);
}

}  // namespace
}  // namespace kartova
