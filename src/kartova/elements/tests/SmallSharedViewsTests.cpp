#include "BrenmoorScreenTest.hpp"

#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/elements/widgets/CheckBox.hpp"
#include "kartova/elements/widgets/EmptyLoadingView.hpp"
#include "kartova/elements/widgets/FadeScrollView.hpp"
#include "kartova/elements/widgets/LabelWithPoints.hpp"
#include "kartova/elements/widgets/LoadingMessageView.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "render/ImageContext.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ActivityIndicatorView.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextMeasurer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace kartova {
namespace {

class SmallSharedViewsTest : public test::BrenmoorScreenTest {};

// How many bullets fit in half the room beside `textWidth` in a view `width` wide.
long bulletsFor(double width, double textWidth) {
    const double bullet = ui::currentTextMeasurer()->width(LabelWithPoints::kBullet, ui::Font::system(8));
    const double room = (width - textWidth) / 2;
    return room > 0 ? static_cast<long>(room / bullet) : 0;
}

long bulletCount(const ui::Label& label) {
    const std::string& text = label.text();
    return static_cast<long>(text.size() / std::string(LabelWithPoints::kBullet).size());
}

TEST_F(SmallSharedViewsTest, TheLabelWithPointsComesFromItsNibThemedAndFillsBothSides) {
    auto header = LabelWithPoints::initView();
    ASSERT_TRUE(header);
    ASSERT_TRUE(header->mainLabel && header->leftLabel && header->rightLabel && header->mainStackView);
    EXPECT_EQ(ThemeBindings::_textColor(*header->mainLabel), std::string(PurchaseTheme::sectionHeaderTextColor));
    EXPECT_EQ(header->mainLabel->font(), ResourceManager::shared().UIFontBy(PurchaseTheme::headerPointsTextFont));
    header->setFrame({0, 100, 375, 30});
    window().addSubview(header);

    header->addPoints();
    EXPECT_EQ(header->leftLabel->text(), "") << "no title measured yet: nothing to fill";

    header->setText("Fruit");
    const double titleWidth = *header->textWidth;
    EXPECT_EQ(titleWidth, ui::currentTextMeasurer()->width("Fruit", header->mainLabel->font()));
    header->addPoints();
    const long expected = bulletsFor(375, titleWidth);
    EXPECT_GT(expected, 5);
    EXPECT_EQ(bulletCount(*header->leftLabel), expected);
    EXPECT_EQ(header->rightLabel->text(), header->leftLabel->text());
    // The points stop short of the title's text on both sides, drawn whole from the outer edges.
    header->layoutIfNeeded();
    const double textLeft = header->mainLabel->frame().midX() - titleWidth / 2;
    const double textRight = header->mainLabel->frame().midX() + titleWidth / 2;
    const auto drawn = [](const ui::Label& label) {
        return ui::currentTextMeasurer()->width(label.text(), label.font());
    };
    const auto& left = *header->leftLabel;
    const auto& right = *header->rightLabel;
    EXPECT_LE(drawn(left), left.frame().width()) << "the points are cut";
    EXPECT_LE(drawn(right), right.frame().width()) << "the points are cut";
    const double leftEnd = left.textAlignment() == ui::TextAlignment::left ? left.frame().minX() + drawn(left) : left.frame().maxX();
    const double rightStart =
        right.textAlignment() == ui::TextAlignment::right ? right.frame().maxX() - drawn(right) : right.frame().minX();
    EXPECT_LE(leftEnd, textLeft - 6) << "the points run into the title";
    EXPECT_GE(rightStart, textRight + 6) << "the points run into the title";

    header->setText("");
    header->addPoints();
    EXPECT_EQ(bulletCount(*header->leftLabel), bulletsFor(375, 0)) << "an empty title leaves half the width each side";

    header->setText(std::string(200, 'W'));
    header->addPoints();
    EXPECT_EQ(header->leftLabel->text(), "") << "a title wider than the view has no points";

    header->setText("Fruit");
    header->addPoints();
    header->clear();
    EXPECT_EQ(header->mainLabel->text(), "");
    EXPECT_EQ(header->leftLabel->text(), "");
    header->addPoints();
    EXPECT_EQ(bulletCount(*header->rightLabel), expected) << "the last title's width is kept";
    settle(0.1);
    png("label-with-points");
}

struct FadeCase {
    const char* what;
    double contentHeight;
    double offset;
    double topAlpha;
    double bottomAlpha;
};

TEST_F(SmallSharedViewsTest, AFadeScrollViewFadesOnlyTheEdgesWithMoreContentBeyondThem) {
    auto view = std::make_shared<FadeScrollView>(ui::Rect{0, 100, 200, 100});
    window().addSubview(view);
    const FadeCase cases[] = {
        {"content that fits", 80, 0, 1, 1},
        {"at the very top", 300, 0, 1, 0},
        {"in the middle", 300, 100, 0, 0},
        {"at the very end", 300, 200, 0, 1},
    };
    for (const auto& c : cases) {
        view->setContentSize({200, c.contentHeight});
        view->setContentOffset({0, c.offset});
        view->setNeedsLayout();
        view->layoutIfNeeded();
        const auto& colors = view->gradientLayer()->colors();
        ASSERT_EQ(colors.size(), 4u);
        EXPECT_EQ(colors[0].alpha, c.topAlpha) << c.what;
        EXPECT_EQ(colors[1], ui::Color::black());
        EXPECT_EQ(colors[2], ui::Color::black());
        EXPECT_EQ(colors[3].alpha, c.bottomAlpha) << c.what;
        EXPECT_EQ(view->gradientLayer()->locations(), (std::vector<double>{0, 0.2, 0.8, 1}));
        ASSERT_TRUE(view->layer().mask());
        EXPECT_EQ(view->layer().mask()->frame(), view->bounds());
    }
}

// The view follows its scrolling itself, so an owner's delegate stays and hears every scroll.
TEST_F(SmallSharedViewsTest, AFadeScrollViewKeepsItsOwnersDelegate) {
    struct Owner : ui::ScrollViewDelegate {
        void scrollViewDidScroll(ui::ScrollView&) override { ++scrolls; }
        int scrolls = 0;
    } owner;
    auto view = std::make_shared<FadeScrollView>(ui::Rect{0, 100, 200, 100});
    view->setContentSize({200, 300});
    view->setDelegate(&owner);
    window().addSubview(view);
    drain();
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(view->delegate(), &owner);
    view->setContentOffset({0, 200});
    EXPECT_EQ(owner.scrolls, 1);
    EXPECT_EQ(view->gradientLayer()->colors()[0].alpha, 0) << "the fade followed the scroll";
    EXPECT_EQ(view->gradientLayer()->colors()[3].alpha, 1);
}

TEST_F(SmallSharedViewsTest, TheEmptyLoadingViewSpinsInItsOwnMiddle) {
    auto cover = std::make_shared<EmptyLoadingView>(ui::Rect{40, 200, 200, 100});
    EXPECT_EQ(cover->backgroundColor(), ui::Color::white());
    EXPECT_FALSE(cover->activityIndicator()->isAnimating());
    window().addSubview(cover);
    drain();
    const auto& spinner = *cover->activityIndicator();
    EXPECT_TRUE(spinner.isAnimating());
    EXPECT_EQ(spinner.center(), (ui::Point{100, 50})) << "in the cover's own coordinates";
    EXPECT_EQ(spinner.style(), ui::ActivityIndicatorView::Style::whiteLarge);
    EXPECT_EQ(spinner.color(), ui::Color::black());
}

TEST_F(SmallSharedViewsTest, TheLoadingMessageIsCentredOnTheSdksWindowWhenThereIsOne) {
    struct Sdk : WindowProvider {
        std::shared_ptr<ui::Window> window() const override { return shown; }
        std::shared_ptr<ui::Window> shown;
    } sdk;
    sdk.shown = windowPtr();
    auto onWindow = std::make_shared<LoadingMessageView>(ui::Rect{0, 300, 200, 100}, &sdk);
    onWindow->messageLabel()->setText("Loading your basket");
    window().addSubview(onWindow);
    auto own = std::make_shared<LoadingMessageView>(ui::Rect{0, 300, 200, 100});
    window().addSubview(own);
    drain();
    const auto middle = window().bounds().center();
    EXPECT_EQ(onWindow->messageLabel()->center(), onWindow->convertPointFrom(middle, &window()));
    EXPECT_EQ(own->messageLabel()->center(), (ui::Point{100, 50}));
    EXPECT_EQ(onWindow->messageLabel()->numberOfLines(), 0);
    EXPECT_EQ(onWindow->messageLabel()->textAlignment(), ui::TextAlignment::center);
}

TEST_F(SmallSharedViewsTest, TheCheckBoxTakesItsLooksFromTheTheme) {
    using Keys = keys::theme::MultiPurchase::CheckBox;
    auto box = std::make_shared<CheckBox>(ui::Rect{20, 100, 28, 28});
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(box->imageForState(ui::controlStateNormal)) << "no look before it wakes";
    EXPECT_FALSE(ThemeBindings::_tintColor(*box));

    box->awakeFromNib();
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(box->imageForState(ui::controlStateNormal));
    EXPECT_EQ(ThemeBindings::_tintColor(*box), std::string(Keys::emptyImageColor));
    box->setChecked(true);
    EXPECT_EQ(ThemeBindings::_tintColor(*box), std::string(Keys::filledImageColor));
    window().addSubview(box);
    touch().tap(*box);
    EXPECT_TRUE(box->isChecked()) << "a tap does not toggle it";
    box->setChecked(true);
    EXPECT_EQ(ThemeBindings::_tintColor(*box), std::string(Keys::filledImageColor));
    box->setChecked(false);
    EXPECT_EQ(ThemeBindings::_tintColor(*box), std::string(Keys::emptyImageColor));
}

// The gallery's two boxes as the shopper sees them on a white page: the ticked one a square in the
// brand's green with the page showing through its tick, the empty one a grey outline.
TEST_F(SmallSharedViewsTest, TheCheckBoxesShowATickedGreenSquareAndAnEmptyGreyOutline) {
    struct Look {
        std::size_t brand = 0, muted = 0, white = 0, other = 0;
        bool whiteInTheMiddle = false;
    };
    const auto look = [](bool checked) {
        auto box = std::make_shared<CheckBox>(ui::Rect{0, 0, 28, 28});
        box->setBackgroundColor(ui::Color::white());
        box->awakeFromNib();
        box->setChecked(checked);
        box->layoutIfNeeded();
        render::ImageContext canvas({28, 28}, true, 2);
        canvas.drawHierarchy(*box, {0, 0, 28, 28});
        const auto image = canvas.image();
        Look seen;
        if (!image) return seen;
        const auto& px = image->pixels();
        const auto near = [&](std::size_t i, int r, int g, int b) {
            return std::abs(px[i] - r) <= 24 && std::abs(px[i + 1] - g) <= 24 && std::abs(px[i + 2] - b) <= 24;
        };
        for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
            if (near(i, 0x0b, 0x6e, 0x4f)) {
                ++seen.brand;
            } else if (near(i, 0x6b, 0x77, 0x72)) {
                ++seen.muted;
            } else if (near(i, 255, 255, 255)) {
                ++seen.white;
            } else {
                ++seen.other;
            }
        }
        const auto middle = (static_cast<std::size_t>(image->pixelHeight() / 2) * static_cast<std::size_t>(image->pixelWidth()) +
                             static_cast<std::size_t>(image->pixelWidth() / 2)) * 4;
        seen.whiteInTheMiddle = near(middle, 255, 255, 255);
        return seen;
    };
    const auto ticked = look(true);
    const double all = 56.0 * 56.0;
    EXPECT_GT(ticked.brand / all, 0.25) << "a green square";
    EXPECT_EQ(ticked.muted, 0u);
    EXPECT_GT(ticked.white / all, 0.3) << "the page around it and through its tick";
    const auto empty = look(false);
    EXPECT_EQ(empty.brand, 0u);
    EXPECT_GT(empty.muted / all, 0.05) << "a grey outline";
    EXPECT_TRUE(empty.whiteInTheMiddle) << "nothing inside it";
}

}  // namespace
}  // namespace kartova
