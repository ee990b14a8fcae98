// The profile popups' small card views and the membership form: their styling, where their
// pictures sit for a size, and the form's fields.
#include "kartova/profile/MembershipCardView.hpp"
#include "kartova/profile/MembershipPopupCardView.hpp"
#include "kartova/profile/MembershipView.hpp"
#include "kartova/profile/MemberbshipCardCell.hpp"
#include "kartova/profile/PreferencesCardView.hpp"

#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/reusable/ReusebleCellAttribute.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "render/Renderer.hpp"
#include "support/LoopbackServer.hpp"
#include "ui/components/MaterialLikeTextField.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextLayout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {
namespace {

std::size_t imageViewsIn(const ui::View& view) {
    std::size_t count = 0;
    for (const auto& sub : view.subviews()) count += dynamic_cast<const ui::ImageView*>(sub.get()) ? 1 : 0;
    return count;
}

void expectRect(const ui::Rect& actual, const ui::Rect& expected) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 0.01);
    EXPECT_NEAR(actual.minY(), expected.minY(), 0.01);
    EXPECT_NEAR(actual.width(), expected.width(), 0.01);
    EXPECT_NEAR(actual.height(), expected.height(), 0.01);
}

class ProfileCardViewsTest : public test::BrenmoorScreenTest {};

TEST_F(ProfileCardViewsTest, APopupCardTileIsAWhiteRoundedShadowedCardWithNoCardYet) {
    auto tile = std::make_shared<MembershipPopupCardView>();
    EXPECT_EQ(tile->cardID, -1);
    EXPECT_EQ(tile->retailerID, -1);
    EXPECT_FALSE(tile->isActive.has_value());
    EXPECT_EQ(tile->backgroundColor(), ui::Color::white());
    EXPECT_EQ(tile->layer().cornerRadius(), 18);
    EXPECT_EQ(tile->layer().shadowOpacity(), 0.3);
    EXPECT_EQ(tile->layer().shadowRadius(), 1.15);
    EXPECT_EQ(tile->layer().shadowOffset(), (ui::Size{0, 1}));
    EXPECT_FALSE(tile->layer().masksToBounds()) << "the shadow shows";
    ASSERT_NE(tile->cardRetailerView, nullptr);
    EXPECT_EQ(tile->cardRetailerView->image(), nullptr);
    EXPECT_EQ(tile->cardRetailerView->frame(), (ui::Rect{0, 0, 0, 0})) << "made with a zero frame";
    EXPECT_FALSE(ImageViewExtensions::currentImageURL(*tile->cardRetailerView));
}

// Of two card tiles side by side, the shopper sees which is the active one: it alone is ringed in
// the brand's colour; a card marked inactive again loses its ring.
TEST_F(ProfileCardViewsTest, TheActiveCardTileIsRingedAndTheOthersAreNot) {
    const auto brand = ResourceManager::shared().UIColorBy("Root.Colors.Brand");
    ASSERT_NE(brand, ui::Color::white());
    const auto edgeOf = [](MembershipPopupCardView& tile) {
        const auto drawn = render::renderView(tile, {.scale = 1});
        return drawn ? drawn->pixel(1, 47) : ui::Color::clear();
    };
    auto chosen = std::make_shared<MembershipPopupCardView>(ui::Rect{0, 0, 150, 94});
    auto other = std::make_shared<MembershipPopupCardView>(ui::Rect{0, 0, 150, 94});
    chosen->setIsActive(true);
    other->setIsActive(false);
    EXPECT_EQ(chosen->isActive, std::optional<bool>(true));
    EXPECT_EQ(other->isActive, std::optional<bool>(false));
    EXPECT_EQ(edgeOf(*chosen), brand) << "the chosen card's edge";
    EXPECT_EQ(edgeOf(*other), ui::Color::white()) << "the other card's edge";
    chosen->setIsActive(false);
    EXPECT_EQ(edgeOf(*chosen), ui::Color::white());
}

TEST_F(ProfileCardViewsTest, ThePopupCardsPictureFollowsTheCardsSizeAndLoadsOnlyAValidAddress) {
    auto tile = std::make_shared<MembershipPopupCardView>(ui::Rect{0, 0, 200, 100});
    expectRect(tile->cardRetailerView->frame(), {10, 10, 180, 90});
    EXPECT_EQ(tile->cardRetailerView->contentMode(), ui::ContentMode::scaleAspectFit);
    EXPECT_FALSE(tile->cardRetailerView->isUserInteractionEnabled());
    EXPECT_TRUE(tile->cardRetailerView->clipsToBounds());

    tile->setFrame({0, 0, 300, 180});
    tile->initRetailerImageView("not an address");
    expectRect(tile->cardRetailerView->frame(), {15, 18, 270, 162});
    EXPECT_EQ(imageViewsIn(*tile), 1u) << "the new picture view replaces the old one";
    EXPECT_FALSE(ImageViewExtensions::currentImageURL(*tile->cardRetailerView));

    test::LoopbackServer server;
    const auto logo = ui::Image::filled({6, 4}, ui::Color::rgb255(12, 110, 80));
    const auto bytes = logo->pngData();
    server.on("GET", "/retailers/4.png", test::Reply{.body = std::string(bytes.begin(), bytes.end()), .contentType = "image/png"});
    tile->initRetailerImageView(server.url("/retailers/4.png"));
    const auto view = tile->cardRetailerView;
    EXPECT_EQ(ImageViewExtensions::currentImageURL(*view), server.url("/retailers/4.png"));
    ASSERT_TRUE(runUntil([&] { return view->image() && view->image()->pixelWidth() == 6; }, 10));
    EXPECT_EQ(server.count("/retailers/4.png"), 1u);
    // The loading view fades out once the picture is in.
    EXPECT_TRUE(runUntil([&] {
        advance(0.1);
        return ImageViewExtensions::preloaderView(*view) == nullptr && view->subviews().empty();
    }, 10));
}

TEST_F(ProfileCardViewsTest, APreferencesCardCentresItsPictureAtOneOverOnePointThreeFive) {
    auto card = std::make_shared<PreferencesCardView>(ui::Rect{40, 60, 270, 170});
    EXPECT_EQ(card->backgroundColor(), ui::Color::white());
    EXPECT_EQ(card->layer().cornerRadius(), 18);
    EXPECT_EQ(card->layer().shadowOpacity(), 0.2);
    EXPECT_EQ(card->layer().shadowOffset(), (ui::Size{1.1, 1.1}));
    ASSERT_TRUE(card->layer().shadowPath());
    EXPECT_NEAR(card->layer().shadowPath()->bounds().minY(), 2, 0.01) << "the shadow's outline 2 pt lower";
    ASSERT_NE(card->cardImage, nullptr);
    EXPECT_NEAR(card->cardImage->frame().width(), 200, 0.01);
    EXPECT_NEAR(card->cardImage->frame().height(), 125.93, 0.01);
    EXPECT_EQ(card->cardImage->center(), (ui::Point{135, 85}));
    EXPECT_EQ(card->cardImage->contentMode(), ui::ContentMode::scaleAspectFit);

    // A new size and colour at the next layout pass: still one picture, re-centred.
    const auto first = card->cardImage;
    card->cardColor = ui::Color::rgb255(226, 241, 235);
    card->setFrame({40, 60, 135, 85});
    card->layoutIfNeeded();
    card->setNeedsLayout();
    card->layoutIfNeeded();
    EXPECT_EQ(card->cardImage, first);
    EXPECT_EQ(imageViewsIn(*card), 1u);
    EXPECT_NEAR(card->cardImage->frame().width(), 100, 0.01);
    EXPECT_EQ(card->cardImage->center(), (ui::Point{67.5, 42.5}));
    EXPECT_EQ(card->backgroundColor(), ui::Color::rgb255(226, 241, 235));
}

TEST_F(ProfileCardViewsTest, AMembershipCardsPictureIsInsetByFourPaddings) {
    struct Case {
        const char* what;
        ui::DeviceProfile device;
        bool fromArchive;
        ui::Float padding;
        ui::Rect picture;
    };
    const Case cases[] = {
        {"2x phone", ui::DeviceProfile::standard(), false, 8, {32, 32, 236, 116}},
        {"3x phone", ui::DeviceProfile::tall(), false, 12, {48, 48, 204, 84}},
        {"small phone", ui::DeviceProfile::compact(), false, 4, {16, 16, 268, 148}},
        {"from a nib", ui::DeviceProfile::standard(), true, 0, {0, 0, 300, 180}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        useDevice(c.device);
        const ui::Rect frame{10, 10, 300, 180};
        auto card = c.fromArchive ? std::make_shared<MembershipCardView>(MembershipCardView::FromArchive{}, frame)
                                  : std::make_shared<MembershipCardView>(frame);
        EXPECT_EQ(card->padding, c.padding);
        ASSERT_NE(card->cardRetailer, nullptr);
        EXPECT_EQ(card->cardRetailer->frame(), c.picture);
        EXPECT_EQ(card->cardID, -1);
        EXPECT_EQ(card->vIcon, nullptr);
        EXPECT_EQ(card->layer().cornerRadius(), 18);
        EXPECT_EQ(card->layer().shadowOpacity(), 0.5);
        EXPECT_EQ(card->layer().shadowOffset(), (ui::Size{0, 1.5}));
        EXPECT_FALSE(card->layer().masksToBounds());
        const auto first = card->cardRetailer;
        for (int pass = 0; pass < 3; ++pass) {
            card->setNeedsLayout();
            card->layoutIfNeeded();
        }
        EXPECT_EQ(card->cardRetailer, first);
        EXPECT_EQ(imageViewsIn(*card), 1u);
    }
}

// The older nib membership card: white, its picture 8 points in from the edges at any size the
// carousel lays it out at; the cell takes the card's shadow and rounding, its container the same
// rounding, so the corners are cut round in both languages.
TEST_F(ProfileCardViewsTest, TheNibMembershipCardIsARoundedShadowedCardAtAnySize) {
    MemberbshipCardCell::registerNib(ui::ScreenRegistry::shared());
    std::vector<std::uint8_t> red;
    for (int i = 0; i < 40 * 25; ++i) red.insert(red.end(), {255, 0, 0, 255});
    const auto logo = std::make_shared<ui::Image>(40, 25, std::move(red), 1);
    struct Case {
        const char* language;
        ui::Size unscaled;
        ui::Rect picture;
    };
    const Case cases[] = {
        {"en", {260, 164}, {8, 8, 244, 148}},  // the nib's own size
        {"he", {260, 164}, {8, 8, 244, 148}},
        {"en", {300, 190}, {8, 8, 284, 174}},  // a larger carousel item
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.unscaled.width));
        speak(c.language);
        auto cell = ui::ScreenRegistry::shared().loadNib<MemberbshipCardCell>(MemberbshipCardCell::kNibName);
        ASSERT_TRUE(cell && cell->containerView && cell->backgroundImageView);
        EXPECT_EQ(cell->backgroundImageView->superview(), cell->containerView.get());
        EXPECT_EQ(cell->backgroundImageView->contentMode(), ui::ContentMode::scaleAspectFit);
        cell->backgroundImageView->setImage(logo);
        ReusebleCellAttribute attribute(0);
        attribute.frame = {{0, 0}, c.unscaled};
        attribute.originalFrame = {{0, 0}, c.unscaled};
        // The carousel applies its attributes again at every scroll step.
        cell->applyAttribute(attribute);
        cell->applyAttribute(attribute);
        const ui::Float radius = c.unscaled.height / 15;
        EXPECT_DOUBLE_EQ(cell->cornerRadius, radius);
        EXPECT_DOUBLE_EQ(cell->layer().cornerRadius(), radius);
        EXPECT_DOUBLE_EQ(cell->containerView->layer().cornerRadius(), radius);
        EXPECT_EQ(cell->layer().shadowRadius(), 2);
        EXPECT_EQ(cell->layer().shadowOffset(), (ui::Size{0.5, 1}));
        EXPECT_FLOAT_EQ(cell->layer().shadowOpacity(), 0.35f);
        EXPECT_EQ(cell->layer().shadowColor(), ui::Color::black());
        EXPECT_EQ(cell->containerView->layer().shadowOpacity(), 0) << "the shadow is the cell's alone";
        expectRect(cell->backgroundImageView->frame(), c.picture);

        const auto drawn = render::renderView(*cell, {.scale = 1});
        ASSERT_NE(drawn, nullptr);
        EXPECT_LT(drawn->pixel(1, 1).alpha, 0.5) << "a round corner";
        EXPECT_EQ(drawn->pixel(static_cast<int>(c.unscaled.width / 2), 4), ui::Color::white()) << "the card's margin";
        EXPECT_EQ(drawn->pixel(static_cast<int>(c.unscaled.width / 2), static_cast<int>(c.unscaled.height / 2)),
                  ui::Color::redColor()) << "the picture";
    }
}

// The form's title reads whole beside the club's picture, and the note of a card verified
// already whole inside its box, in both languages, also in the narrower popup of a small phone
// (where the full size would end them in an ellipsis).
TEST_F(ProfileCardViewsTest, TheMembershipFormsTitleAndVerifiedNoteReadWholeOnANarrowPhone) {
    for (const std::string language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        auto screen = show(std::make_shared<ui::ViewController>());
        for (const ui::Float width : {248.0, 303.0}) {
            auto form = MembershipView::initMembershipView(std::string("4412"));
            ASSERT_NE(form, nullptr);
            form->setFrame({0, 20, width, 264});
            screen->view().addSubview(form);
            form->layoutIfNeeded();
            EXPECT_EQ(form->retailerTitle->text(), language == "he" ? "\u05D1\u05D7\u05E8\u05D5 \u05D0\u05EA \u05D4\u05DE\u05D5\u05E2\u05D3\u05D5\u05DF \u05E9\u05DC \u05D4\u05DB\u05E8\u05D8\u05D9\u05E1"
                                                                 : "Choose the club of your card");
            EXPECT_FALSE(form->retailerTitle->currentLayout().isTruncated()) << width;
            EXPECT_GE(form->retailerTitle->effectiveFontSize(), 12) << width;
            form->alreadyVerifiedContainer->setHidden(false);
            form->layoutIfNeeded();
            const auto& note = *form->alreadyVerifiedLabel;
            EXPECT_NE(note.text().find(language == "he" ? "\u05D0\u05D5\u05DE\u05EA" : "already verified"),
                      std::string::npos) << note.text();
            EXPECT_FALSE(note.currentLayout().isTruncated()) << width;
            EXPECT_GE(note.effectiveFontSize(), 10) << width;
            // Clear of its box's rounded edges.
            EXPECT_GE(note.frame().minX(), 8);
            EXPECT_LE(note.frame().maxX(), form->alreadyVerifiedContainer->bounds().width() - 8);
            form->removeFromSuperview();
        }
    }
    speak("en");
}

TEST_F(ProfileCardViewsTest, TheMembershipFormsFieldsGoNextThenDoneInThePopupsStyle) {
    auto screen = show(std::make_shared<ui::ViewController>());
    auto form = MembershipView::initMembershipView(std::string("4412"));
    ASSERT_NE(form, nullptr);
    form->setFrame({0, 20, 375, 460});
    screen->view().addSubview(form);
    screen->view().layoutIfNeeded();

    ASSERT_EQ(form->textFields.size(), 2u);
    EXPECT_EQ(form->textFields[0], form->userNameField);
    EXPECT_EQ(form->textFields[1], form->passwordField);
    EXPECT_EQ(form->userNameField->tag(), 1000);
    EXPECT_EQ(form->passwordField->tag(), 1001);
    EXPECT_EQ(form->userNameField->returnKeyType(), ui::ReturnKeyType::next);
    EXPECT_EQ(form->passwordField->returnKeyType(), ui::ReturnKeyType::done);
    EXPECT_EQ(form->userNameField->delegate(), form.get());
    EXPECT_TRUE(form->passwordField->isSecureTextEntry());
    // The address popup's name field style and the popups' cursor colour, from the theme.
    auto& resources = ResourceManager::shared();
    EXPECT_EQ(form->userNameField->borderActiveColor(), resources.UIColorBy("AddressPopup.NameField.activeBorderColor"));
    EXPECT_EQ(form->passwordField->borderInactiveColor(), resources.UIColorBy("AddressPopup.NameField.inactiveBorderColor"));
    EXPECT_EQ(form->passwordField->tintColor(), resources.UIColorBy("KovaPopup.TextCursorColor"));
    EXPECT_EQ(form->userNameField->placeholder(), "User name");
    EXPECT_EQ(form->retailerTitle->text(), "Choose the club of your card");

    // Return on the user name does not move on: the form answers no delegate call.
    touch().tap(*form->userNameField);
    ASSERT_TRUE(keyboard().type("dana"));
    ASSERT_TRUE(keyboard().pressReturn());
    EXPECT_TRUE(form->userNameField->isFirstResponder());
    EXPECT_FALSE(form->passwordField->isFirstResponder());
    EXPECT_EQ(form->userNameField->text(), "dana");
}

// In the profile's popup on the compact phone the form is 248 points wide: its title takes the
// lines it needs, whole, beside the picture and above the first field, in both languages.
TEST_F(ProfileCardViewsTest, TheMembershipFormsTitleShowsWholeInTheCompactPopup) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        auto screen = show(std::make_shared<ui::ViewController>());
        auto form = MembershipView::initMembershipView(std::nullopt);
        form->setFrame({36, 120, 248, 460});
        screen->view().addSubview(form);
        screen->view().layoutIfNeeded();
        const auto title = form->retailerTitle->frame();
        const auto needed = form->retailerTitle->sizeThatFits({title.width(), 10000}).height;
        EXPECT_GT(needed, 52) << "more than the two lines of the standard phone";
        EXPECT_LE(needed, title.height()) << "no line cut off";
        EXPECT_GE(title.minY(), 0);
        EXPECT_LT(title.maxY(), form->userNameField->frame().minY());
    }
}

}  // namespace
}  // namespace kartova
