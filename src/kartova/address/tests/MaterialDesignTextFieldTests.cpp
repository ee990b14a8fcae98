// The form field's error line, validity sign, right-to-left layout and centred placeholder.
#include "kartova/address/DefaultAddressPopup.hpp"
#include "kartova/address/KovaAddressPopupViewModel.hpp"
#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/user/UserAddress.hpp"
#include "maps/MapView.hpp"
#include "objectdb/Value.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "foundation/NotificationCenter.hpp"
#include "render/Renderer.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/Label.hpp"

#include "ui/gestures/GestureRecognizer.hpp"

#include "ui/core/AttributedString.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace kartova {
namespace {

class MaterialDesignTextFieldTest : public test::BrenmoorScreenTest {};

/// Wants signs and answers a fixed validity.
class SignDelegate : public ui::TextFieldDelegate, public TextFieldValidationTrailingViewDelegate {
public:
    bool textFieldShouldShowValidationSign(MaterialDesignTextField&) override { return true; }
    void textFieldIsValid(MaterialDesignTextField&, std::function<void(bool)> completion) override { completion(valid); }
    void textFieldIsEmpty(MaterialDesignTextField&) override { ++emptied; }
    bool valid = true;
    int emptied = 0;
};

TEST_F(MaterialDesignTextFieldTest, TheDefaultErrorTextFollowsTheLanguageAlsoWhileShown) {
    auto field = MaterialDesignTextField::make();
    EXPECT_TRUE(field->isTextValid);
    EXPECT_FALSE(field->selectedFromAutocomplete);
    EXPECT_EQ(field->errorText, "Please check this field");
    field->showError();
    EXPECT_TRUE(field->isShowingError());
    EXPECT_EQ(field->errorLabel().text(), "Please check this field");
    speak("he");
    EXPECT_EQ(field->errorText, "נא לבדוק שדה זה");
    EXPECT_EQ(field->errorLabel().text(), "נא לבדוק שדה זה");
    field->showError(std::string("Something else"));
    EXPECT_EQ(field->errorText, "Something else");
    field->hideError();
    EXPECT_FALSE(field->isShowingError());
    EXPECT_TRUE(field->errorLabel().isHidden());
}

TEST_F(MaterialDesignTextFieldTest, TheSignFollowsTheDelegateAndLeavesWithTheText) {
    auto field = MaterialDesignTextField::make();
    SignDelegate delegate;
    field->setDelegate(&delegate);
    field->setText("12");
    ASSERT_NE(field->rightView(), nullptr);
    EXPECT_EQ(field->rightView()->accessibilityIdentifier(), "MaterialDesignTextField_validSign");
    EXPECT_EQ(field->rightView()->frame().size, (ui::Size{24, 24}));
    delegate.valid = false;
    field->setText("1a");
    EXPECT_EQ(field->rightView()->accessibilityIdentifier(), "MaterialDesignTextField_invalidSign");
    field->setText("");
    EXPECT_EQ(field->rightView(), nullptr);
    EXPECT_EQ(delegate.emptied, 1);
    field->setDelegate(nullptr);
}

TEST_F(MaterialDesignTextFieldTest, CentringAgainNeverAddsUpPaddingInEitherDirection) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        auto field = MaterialDesignTextField::make();
        field->setFrame({0, 0, 300, 40});
        field->setPlaceholder(std::string(language == std::string("he") ? "שם לכתובת" : "Name this address"));
        field->centerPlaceholder();
        const auto once = field->placeholder().value_or("");
        field->centerPlaceholder();
        field->centerPlaceholder();
        EXPECT_EQ(field->placeholder().value_or(""), once);
        ASSERT_GT(once.size(), 12u);
        // Right to left the padding goes in front, else behind.
        EXPECT_EQ(once.front() == ' ', Utilities::isRTL());
        EXPECT_EQ(once.back() == ' ', !Utilities::isRTL());
    }
}

TEST_F(MaterialDesignTextFieldTest, InHebrewThePopupsFieldsStandRightToLeft) {
    speak("he");
    ASSERT_TRUE(Utilities::isRTL());
    auto popup = ui::View::make<DefaultAddressPopup>();
    popup->setFrame({0, 0, 375, 640});
    popup->addressViewModel = std::make_shared<KovaAddressPopupViewModel>(std::nullopt, false);
    popup->setupBrenmoorAddressView();
    popup->layoutIfNeeded();
    for (const auto& field : popup->textFields) {
        if (field == popup->name) continue;
        EXPECT_EQ(field->textAlignment(), ui::TextAlignment::right);
        EXPECT_EQ(field->errorTextAlignment(), ui::TextAlignment::right);
    }
    // The house, apartment and floor row reads from the right: the house stands rightmost.
    EXPECT_GT(popup->house->frame().minX(), popup->floor->frame().minX());
    EXPECT_EQ(popup->name->textAlignment(), ui::TextAlignment::center);
}

// The validity sign stands at the end of the popup's field in the field's reading direction:
// the right end in English, the left end in Hebrew, where the text ends.
TEST_F(MaterialDesignTextFieldTest, ThePopupsValiditySignsStandAtTheEndOfTheirFields) {
    for (const auto& [language, atLeft] : {std::pair{"en", false}, std::pair{"he", true}}) {
        SCOPED_TRACE(language);
        speak(language);
        auto popup = ui::View::make<DefaultAddressPopup>();
        popup->setFrame({0, 0, 375, 640});
        popup->addressViewModel = std::make_shared<KovaAddressPopupViewModel>(std::nullopt, false);
        popup->setupBrenmoorAddressView();
        popup->layoutIfNeeded();
        for (const auto& field : {popup->city, popup->street, popup->house}) {
            SCOPED_TRACE(field->accessibilityIdentifier());
            field->showValidationView(field != popup->house);
            field->layoutIfNeeded();
            ASSERT_NE(field->rightView(), nullptr);
            const ui::Rect sign = field->rightView()->frame();
            const ui::Float width = field->bounds().width();
            ASSERT_GT(width, 3 * sign.width());
            EXPECT_EQ(sign.midX() < width / 2, atLeft) << sign.midX() << " of " << width;
        }
    }
}

// A filled field keeps saying what it holds: its placeholder rises to a title over the text,
// unless the field keeps its placeholder inside; an empty field shows the placeholder itself.
TEST_F(MaterialDesignTextFieldTest, AFilledFieldKeepsItsPlaceholderAsATitleAboveTheText) {
    struct Case {
        const char* name;
        std::string text;
        bool floating;
        bool titled;
    } const cases[] = {{"filled", "Noa", true, true},
                       {"empty", "", true, false},
                       {"kept inside", "Noa", false, false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        auto field = MaterialDesignTextField::make();
        if (!each.floating) field->controller->isFloatingPlaceholderEnabled = false;
        field->setBackgroundColor(ui::Color::clear());
        field->setFrame({0, 100, 320, 72});
        field->setPlaceholder(std::string("First name"));
        field->setText(each.text);
        field->layoutIfNeeded();
        const auto* title = field->floatingPlaceholderLabel();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(!title->isHidden(), each.titled);
        if (!each.titled) continue;
        EXPECT_EQ(title->text(), "First name");
        // Over an underline the title sits close above the text line, inside the tall field.
        const auto textMid = field->textRectForBounds(field->bounds()).midY();
        EXPECT_GE(title->frame().minY(), 0);
        EXPECT_LE(title->frame().maxY(), textMid - field->font().pointSize / 2);
        EXPECT_GT(title->frame().maxY(), textMid - field->font().pointSize * 1.5);
    }
    // A filled box keeps its title above the box.
    auto boxed = MaterialDesignTextField::make();
    boxed->setBackgroundColor(ui::Color::white(0.95));
    boxed->setFrame({0, 100, 320, 44});
    boxed->setPlaceholder(std::string("Which city?"));
    boxed->setText("Haifa");
    boxed->layoutIfNeeded();
    ASSERT_FALSE(boxed->floatingPlaceholderLabel()->isHidden());
    EXPECT_LE(boxed->floatingPlaceholderLabel()->frame().maxY(), 0);
}

// The default profile layer only fills the popup it loads: the popup still shows its fields'
// look, the city and street titled over their values and the fields on a ground of their own.
TEST_F(MaterialDesignTextFieldTest, TheDefaultLayersAddressPopupTitlesItsFilledFields) {
    DefaultAddressPopup::registerNibs(ui::ScreenRegistry::shared());
    UserAddress address;
    address.set("addressId", std::int64_t{41});
    address.set("name", db::Value("Home"));
    address.set("city", db::Value("Tel Aviv"));
    address.set("street", db::Value("Dizengoff"));
    address.set("house", db::Value("50"));
    DefaultProfileCustomizationLayer layer;
    const auto popup = layer.getCustomAddressPopupView(std::make_shared<KovaAddressPopupViewModel>(address, false));
    ASSERT_NE(popup, nullptr);
    popup->setFrame({0, 0, 375, 640});
    popup->layoutIfNeeded();
    for (const auto& [field, value] : {std::pair{popup->city, "Tel Aviv"}, std::pair{popup->street, "Dizengoff"}}) {
        SCOPED_TRACE(value);
        field->layoutIfNeeded();
        EXPECT_EQ(field->text(), value);
        const auto* title = field->floatingPlaceholderLabel();
        ASSERT_FALSE(title->isHidden());
        EXPECT_FALSE(title->text().empty());
        EXPECT_EQ(title->text().rfind(value, 0), std::string::npos);
        const auto ground = field->backgroundColor();
        const auto* line = field->underline();
        EXPECT_TRUE((ground && ground->alpha > 0) || (line && !line->isHidden()));
    }
    // The name is centred in its field with no title over it.
    popup->name->layoutIfNeeded();
    EXPECT_EQ(popup->name->textAlignment(), ui::TextAlignment::center);
    EXPECT_TRUE(popup->name->floatingPlaceholderLabel()->isHidden());
}

// A form the default layer opens for a new address (the registration's address step) has no
// point to show: its map shows the country the addresses are in, not a bare ground; a stored
// address's map stands on its point.
TEST_F(MaterialDesignTextFieldTest, TheDefaultLayersAddressMapShowsTheCountryUntilAPointMovesIt) {
    DefaultAddressPopup::registerNibs(ui::ScreenRegistry::shared());
    DefaultProfileCustomizationLayer layer;
    UserAddress stored;
    stored.set("addressId", std::int64_t{41});
    stored.set("city", db::Value("Haifa"));
    stored.set("location", db::Value("POINT(32.8191 34.9983)"));
    struct Case {
        const char* what;
        std::optional<UserAddress> address;
        double latitude;
        double longitude;
    };
    for (const auto& each : {Case{"a new address", std::nullopt, 31.45, 34.95}, Case{"a stored point", stored, 32.8191, 34.9983}}) {
        SCOPED_TRACE(each.what);
        const auto popup = layer.getCustomAddressPopupView(std::make_shared<KovaAddressPopupViewModel>(each.address, false));
        ASSERT_NE(popup, nullptr);
        popup->setFrame({0, 0, 375, 640});
        popup->layoutIfNeeded();
        auto& map = *popup->mapView;
        ASSERT_GT(map.bounds().height(), 0);
        EXPECT_NEAR(map.centerCoordinate().latitude, each.latitude, 1e-3);
        EXPECT_NEAR(map.centerCoordinate().longitude, each.longitude, 1e-3);
        EXPECT_GT(map.zoomLevel(), 5) << "closer than the whole world";
    }
}

// The error of a language key: plain text through the field's error line, HTML as attributed
// text, tappable when a tap is given, the delegate's invalid sign; a blank key only sets the font,
// and hiding the error takes the text, the markup and the tap away.
TEST_F(MaterialDesignTextFieldTest, AnErrorByKeyShowsPlainOrHtmlTextTappableWithTheInvalidSign) {
    auto field = MaterialDesignTextField::make();
    SignDelegate delegate;
    field->setDelegate(&delegate);
    // A blank key: only the font.
    field->showErrorWithKey(std::string("  "), ui::Font::system(19));
    EXPECT_FALSE(field->isShowingError());
    EXPECT_EQ(field->errorLabel().font().pointSize, 19);
    EXPECT_EQ(field->rightView(), nullptr);

    // Plain text, with a tap.
    int taps = 0;
    auto tap = std::make_shared<ui::TapGestureRecognizer>([&](ui::GestureRecognizer&) { ++taps; });
    field->showErrorWithKey(std::string("Profile.ChangePassword.ConfirmPasswordError"), std::nullopt, tap);
    EXPECT_TRUE(field->isShowingError());
    EXPECT_EQ(field->errorLabel().text(), "The passwords do not match");
    EXPECT_EQ(field->errorText, "The passwords do not match");
    EXPECT_TRUE(field->errorLabel().isUserInteractionEnabled());
    ASSERT_EQ(field->errorLabel().gestureRecognizers().size(), 1u);
    ASSERT_NE(field->rightView(), nullptr);
    EXPECT_EQ(field->rightView()->accessibilityIdentifier(), "MaterialDesignTextField_invalidSign");
    field->hideError();
    EXPECT_TRUE(field->errorLabel().gestureRecognizers().empty()) << "the tap goes with the error";
    EXPECT_NE(field->rightView(), nullptr) << "the sign stays";

    // HTML: the markup is read, the underlined words keep their underline.
    field->showErrorWithKey(std::string("Login.WalkThroughScreen.FourthPage.LabelText"));
    EXPECT_TRUE(field->isShowingError());
    const auto& shown = field->errorLabel().attributedText();
    EXPECT_EQ(shown.string(), "By continuing you agree to our terms of use and privacy policy.");
    const bool underlined = std::any_of(shown.runs().begin(), shown.runs().end(), [](const auto& run) {
        return run.attributes.underlineStyle == ui::UnderlineStyle::single;
    });
    EXPECT_TRUE(underlined);
    field->hideError();
    EXPECT_EQ(field->errorLabel().attributedText().string(), "");
    EXPECT_FALSE(field->isShowingError());
}

// A text set from code takes the writing direction of its first strong letter while the field's
// alignment is natural, and the field's own when it has none; a chosen alignment is left alone,
// and blank text keeps the direction. Where the text stands is the field's: its label keeps the
// field's direction whatever the text's.
TEST_F(MaterialDesignTextFieldTest, TextSetFromCodeTakesTheDirectionOfItsFirstStrongLetter) {
    struct Case {
        const char* text;
        ui::LayoutDirection direction;
    };
    using D = ui::LayoutDirection;
    const Case cases[] = {
        {"\u05E8\u05D7\u05D5\u05D1 \u05D4\u05E8\u05E6\u05DC", D::rightToLeft},  // Hebrew street name
        {"12 \u05D4\u05E8\u05E6\u05DC", D::rightToLeft},                         // digits are weak
        {"Herzl 12", D::leftToRight},
        {"  \"Main\" \u05E8\u05D7\u05D5\u05D1", D::leftToRight},                  // the first letter decides
        {"\u0634\u0627\u0631\u0639", D::rightToLeft},                            // Arabic
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto field = MaterialDesignTextField::make();
        field->setTextAlignment(ui::TextAlignment::natural);
        field->setText(c.text);
        EXPECT_EQ(field->writingDirection(), c.direction);
        EXPECT_EQ(field->textLabel().effectiveUserInterfaceLayoutDirection(),
                  field->effectiveUserInterfaceLayoutDirection());
    }

    // Digits and signs alone (a phone or a house number) have no direction: they stand on the
    // field's own line, from the right in a right-to-left field.
    for (const auto line : {D::rightToLeft, D::leftToRight}) {
        SCOPED_TRACE(line == D::rightToLeft ? "right-to-left field" : "left-to-right field");
        auto digits = MaterialDesignTextField::make();
        digits->setSemanticContentAttribute(line == D::rightToLeft ? ui::SemanticContentAttribute::forceRightToLeft
                                                                   : ui::SemanticContentAttribute::forceLeftToRight);
        digits->setTextAlignment(ui::TextAlignment::natural);
        digits->setText("052 8463172");
        EXPECT_EQ(digits->writingDirection(), line);
        EXPECT_EQ(digits->textLabel().effectiveUserInterfaceLayoutDirection(), line);
    }

    auto field = MaterialDesignTextField::make();
    field->setTextAlignment(ui::TextAlignment::natural);
    field->setText("\u05D7\u05D9\u05E4\u05D4");
    field->setText("   ");
    EXPECT_EQ(field->writingDirection(), D::rightToLeft) << "blank text keeps the direction";
    field->setTextAlignment(ui::TextAlignment::left);
    field->setText("\u05D7\u05D9\u05E4\u05D4");
    field->setText("Haifa");
    EXPECT_EQ(field->writingDirection(), D::rightToLeft) << "only a natural alignment follows the text";
}

// The text being typed starts where the same text at rest stood, in either direction and
// beside an overlay: the form's fields keep one left edge while one of them is edited.
TEST_F(MaterialDesignTextFieldTest, TypingKeepsTheTextWhereItStoodAtRest) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        for (const ui::Float overlay : {0.0, 20.0}) {
            auto field = MaterialDesignTextField::make();
            field->setFrame({0, 0, 300, 40});
            field->horizontalTextInset = 8;
            field->leftOverlayWidth = overlay;
            const ui::Rect bounds{0, 0, 300, 40};
            const auto resting = field->textRectForBounds(bounds);
            EXPECT_EQ(resting.minX(), std::max<ui::Float>(8, overlay));
            EXPECT_EQ(field->editingRectForBounds(bounds), resting);
        }
    }
}

// Drawn, a text in a field of natural alignment stands on the field's side, whatever its own
// direction: an e-mail address in a Hebrew form is flush right like the form's other fields, a
// Hebrew street in an English one flush left.
TEST_F(MaterialDesignTextFieldTest, ANaturalFieldsTextIsDrawnFromTheFieldsOwnSide) {
    struct Case {
        const char* what;
        const char* text;
        bool rightToLeftField;
    };
    const Case cases[] = {
        {"e-mail, Hebrew field", "noa.levi@example.com", true},
        {"Hebrew, Hebrew field", "\u05D7\u05D9\u05E4\u05D4", true},
        {"digits, Hebrew field", "052 8463172", true},
        {"e-mail, English field", "noa.levi@example.com", false},
        {"Hebrew, English field", "\u05D7\u05D9\u05E4\u05D4", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto field = MaterialDesignTextField::make();
        field->setSemanticContentAttribute(c.rightToLeftField ? ui::SemanticContentAttribute::forceRightToLeft
                                                              : ui::SemanticContentAttribute::forceLeftToRight);
        field->setFrame({0, 0, 500, 40});
        field->setTextAlignment(ui::TextAlignment::natural);
        field->setText(c.text);
        field->layoutIfNeeded();
        const auto ink = render::renderView(*field, {.scale = 1});
        ASSERT_NE(ink, nullptr);
        const auto inkIn = [&](int from, int to) {
            for (int y = 0; y < 38; ++y) {
                for (int x = from; x < to; ++x) {
                    if (ink->pixel(x, y).alpha > 0.5) return true;
                }
            }
            return false;
        };
        // Every text here is narrower than half the field.
        EXPECT_EQ(inkIn(0, 250), !c.rightToLeftField) << "ink in the left half";
        EXPECT_EQ(inkIn(250, 500), c.rightToLeftField) << "ink in the right half";
    }
}

// An error by key registers the field for theme changes: from then on its stored colours are
// resolved again at each change, a blank one (the missing colour) included.
TEST_F(MaterialDesignTextFieldTest, AnErrorByKeyMakesTheStoredColoursFollowTheTheme) {
    auto field = ui::View::make<MaterialDesignTextField>();
    ThemeBindings::set_borderActiveColor(*field, std::string(" "));  // stored only
    const auto themeChanges = [this] {
        foundation::NotificationCenter::defaultCenter().post(std::string(ThemeManager::themesUpdateNotification));
        drain();
    };
    themeChanges();
    EXPECT_FALSE(field->controller->activeColor.has_value());
    field->showErrorWithKey(std::string("Login.WalkThroughScreen.FourthPage.LabelText"));
    themeChanges();
    ASSERT_TRUE(field->controller->activeColor.has_value());
    EXPECT_EQ(*field->controller->activeColor, *ui::Color::fromHex("#00ff00"));
}

}  // namespace
}  // namespace kartova
