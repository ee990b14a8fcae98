#include "kartova/elements/widgets/IndicatorGallery.hpp"

#include "kartova/elements/base/SteppedProgressBar.hpp"
#include "kartova/elements/widgets/CheckBox.hpp"
#include "kartova/elements/widgets/EmojiRatingView.hpp"
#include "kartova/elements/widgets/EmptyLoadingView.hpp"
#include "kartova/elements/widgets/FadeScrollView.hpp"
#include "kartova/elements/widgets/LabelWithPoints.hpp"
#include "kartova/elements/widgets/MJMaterialSwitch.hpp"
#include "kartova/elements/widgets/ProgressBarView.hpp"
#include "kartova/elements/widgets/RoundImageView.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/keys/ThemeKeysProfilePopups.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/core/Font.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <iterator>
#include <string>
#include <utility>

namespace kartova {
namespace {

// The first step of an order shows the theme's star.
class IndicatorGalleryStepImages : public SteppedProgressBarDelegate {
public:
    std::shared_ptr<const ui::Image> progressBarImageAtIndex(SteppedProgressBar& /*bar*/, int index) override {
        return index == 0 ? ResourceManager::shared().UIImageBy(keys::theme::BubblesView::ratingBubbleImage, true) : nullptr;
    }
};

// The gallery's widgets, each in a state a shopper meets it in.
class IndicatorGalleryController : public ui::ViewController {
public:
    const char* typeName() const override { return "IndicatorGalleryController"; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        auto& root = view();
        root.setBackgroundColor(ui::Color::white());
        const bool rtl = Utilities::isRTL();
        const double width = root.bounds().size.width;
        const double margin = 20;
        const double inner = width - 2 * margin;
        // Leading edge of a block of `w` points: mirrored in a right-to-left language.
        auto leading = [&](double x, double w) { return rtl ? width - x - w : x; };
        double y = 40;

        header = LabelWithPoints::initView();
        header->setFrame({margin, y, inner, 30});
        root.addSubview(header);
        header->layoutIfNeeded();
        header->setText(ResourceManager::shared().LocalizedStringBy(PurchaseLocalized::alternativeProducts));
        header->addPoints();
        y += 50;

        const auto star = ResourceManager::shared().UIImageBy(keys::theme::BubblesView::ratingBubbleImage, true);
        auto makeRating = [&](bool range, int rating) {
            auto row = std::make_shared<EmojiRatingView>(ui::Rect{margin, y, inner, 56});
            row->rangeFromFirstSelection = range;
            row->isRTL = rtl;
            row->setImage1(star);
            row->setImage2(star);
            row->setImage3(star);
            row->setImage4(star);
            row->setImage5(star);
            row->setRating(rating);
            root.addSubview(row);
            y += 66;
            return row;
        };
        rangeRating = makeRating(true, 3);
        singleRating = makeRating(false, 1);

        auto makeSwitch = [&](double x, bool on, bool enabled, MJMaterialSwitchStyle style) {
            auto control = std::make_shared<MJMaterialSwitch>(ui::Rect{leading(x, 56), y, 56, 28});
            control->isOn = on;
            control->setBounceEnabled(true);
            control->setUp(style);
            if (style == MJMaterialSwitchStyle::light) {
                // On in the app's own switch colour, not the style's stock blue.
                const auto tint = ResourceManager::shared().UIColorBy(keys::theme::PreferencesPopup::trackOnTintColor);
                control->thumbOnTintColor = tint;
                control->trackOnTintColor = tint.withAlpha(0.45);
            }
            control->setEnabled(enabled);
            root.addSubview(control);
            return control;
        };
        switchOn = makeSwitch(margin, true, true, MJMaterialSwitchStyle::light);
        switchOff = makeSwitch(margin + 80, false, true, MJMaterialSwitchStyle::light);
        switchDark = makeSwitch(margin + 160, true, true, MJMaterialSwitchStyle::dark);
        switchDisabled = makeSwitch(margin + 240, false, false, MJMaterialSwitchStyle::medium);
        y += 50;

        auto makeStepped = [&](int points, int index) {
            auto bar = std::make_shared<SteppedProgressBar>(ui::Rect{margin, y, inner, 24});
            bar->setNumberOfPoints(points);
            bar->setRunsRightToLeft(rtl);
            ThemeBindings::set_selectedBackgoundColor(
                *bar, std::string(ProfileControllerTheme::BottomCardViews::Order::progressBarFilledColor));
            bar->stepAnimationDuration = 0;
            bar->setCurrentIndex(index);
            root.addSubview(bar);
            y += 40;
            return bar;
        };
        steppedFour = makeStepped(4, 1);
        steppedFour->delegate = stepImages;
        steppedThree = makeStepped(3, 2);

        progress = std::make_shared<ProgressBarView>(ui::Rect{margin, y, inner, 4});
        progress->setClipsToBounds(true);
        progress->setLineColor(ResourceManager::shared().UIColorBy(keys::theme::HomePage::progressBarColor));
        progress->layer().setCornerRadius(2);
        progress->setBackgroundColor(ui::Color::rgb255(221, 227, 224));
        root.addSubview(progress);
        y += 24;

        // A shopper's picture in its circle, as the profile's page shows it: a round view is for
        // pictures that fill a circle (the retailer's square tile in one loses its corners).
        const auto avatar = Utilities::getPlaceholderForUserPic(std::nullopt);
        // The row's four pieces share what room the screen leaves between them.
        const double gap = (inner - 96 - 64 - 64 - 28) / 3;
        round = std::make_shared<RoundImageView>(ui::Rect{leading(margin, 96), y, 96, 64});
        round->setBackgroundColor(ui::Color::rgb255(245, 247, 246));
        round->setContentMode(ui::ContentMode::scaleAspectFit);
        round->setImage(avatar);
        root.addSubview(round);
        simpleRound = std::make_shared<SimpleRoundImageView>(ui::Rect{leading(margin + 96 + gap, 64), y, 64, 64});
        simpleRound->setBackgroundColor(ui::Color::rgb255(245, 247, 246));
        simpleRound->setContentMode(ui::ContentMode::scaleAspectFit);
        simpleRound->setImage(star);
        root.addSubview(simpleRound);
        roundButton = std::make_shared<RoundButton>(ui::Rect{leading(margin + 160 + 2 * gap, 64), y, 64, 64});
        ThemeBindings::setS_backgroundColor(*roundButton, std::string(keys::theme::HomePage::progressBarColor));
        roundButton->setImage(star);
        root.addSubview(roundButton);
        // The boxes close the row at its trailing margin, so a narrow screen keeps them whole.
        checked = std::make_shared<CheckBox>(ui::Rect{leading(width - margin - 28, 28), y + 4, 28, 28});
        checked->awakeFromNib();
        checked->setChecked(true);
        root.addSubview(checked);
        unchecked = std::make_shared<CheckBox>(ui::Rect{leading(width - margin - 28, 28), y + 36, 28, 28});
        unchecked->awakeFromNib();
        root.addSubview(unchecked);
        y += 84;

        // Aisles in a list that fades out at its foot, each a row with its name. The fading fifth
        // of the list holds no name: it takes the foot of the last row that reads whole, the gap
        // and the top of the row going out of sight, whose name is still below the edge (a name
        // in the fade is too faint to read, and reads as cut).
        static constexpr std::pair<const char*, const char*> aisles[] = {
            {"Milk & Cream", "חלב ושמנת"},
            {"Bread", "לחם"},
            {"Fresh Fruit", "פירות טריים"},
            {"Vegetables", "ירקות"},
            {"Cheese", "גבינות"},
            {"Poultry", "עוף"},
            {"Pasta & Rice", "פסטה ואורז"},
            {"Juices", "מיצים"},
            {"Chocolate", "שוקולד"},
        };
        constexpr double rowHeight = 32;
        constexpr double rowPitch = 52;
        constexpr double listHeight = 8 + 3 * rowPitch + 7;
        fading = std::make_shared<FadeScrollView>(ui::Rect{margin, y, inner * 0.6, listHeight});
        fading->setContentSize({inner * 0.6, 8 + std::size(aisles) * rowPitch});
        double rowY = 8;
        for (const auto& [english, hebrew] : aisles) {
            auto line = ui::View::make<ui::View>(ui::Rect{0, rowY, inner * 0.6, rowHeight});
            line->setBackgroundColor(ResourceManager::shared().UIColorBy(keys::theme::HomePage::progressBarColor));
            line->layer().setCornerRadius(6);
            auto name = ui::View::make<ui::Label>(ui::Rect{12, 0, inner * 0.6 - 24, rowHeight});
            name->setText(rtl ? hebrew : english);
            name->setTextColor(ui::Color::white());
            name->setFont(ui::Font::system(14));
            name->setTextAlignment(rtl ? ui::TextAlignment::right : ui::TextAlignment::left);
            line->addSubview(name);
            fading->addSubview(line);
            rowY += rowPitch;
        }
        root.addSubview(fading);
        if (rtl) fading->setFrame({width - margin - inner * 0.6, y, inner * 0.6, listHeight});

        loading = std::make_shared<EmptyLoadingView>(ui::Rect{leading(margin + inner * 0.6 + 16, inner * 0.4 - 16), y,
                                                              inner * 0.4 - 16, listHeight});
        loading->layer().setBorderWidth(1);
        loading->layer().setBorderColor(ui::Color::rgb255(221, 227, 224));
        root.addSubview(loading);

        auto& outlets = this->outlets();
        const char* owner = "IndicatorGalleryController";
        outlets.add(owner, "header", header);
        outlets.add(owner, "rangeRating", rangeRating);
        outlets.add(owner, "singleRating", singleRating);
        outlets.add(owner, "steppedFour", steppedFour);
        outlets.add(owner, "steppedThree", steppedThree);
        outlets.add(owner, "progress", progress);
        outlets.add(owner, "switchOn", switchOn);
        outlets.add(owner, "round", round);
        outlets.add(owner, "simpleRound", simpleRound);
        outlets.add(owner, "fading", fading);
        outlets.add(owner, "roundButton", roundButton);
        outlets.add(owner, "checked", checked);
        outlets.add(owner, "unchecked", unchecked);
    }

    void viewDidAppear(bool animated) override {
        ui::ViewController::viewDidAppear(animated);
        progress->startAnimation();
    }

    void viewWillDisappear(bool animated) override {
        ui::ViewController::viewWillDisappear(animated);
        progress->stopAnimation();
    }

    std::shared_ptr<IndicatorGalleryStepImages> stepImages = std::make_shared<IndicatorGalleryStepImages>();
    std::shared_ptr<LabelWithPoints> header;
    std::shared_ptr<EmojiRatingView> rangeRating, singleRating;
    std::shared_ptr<MJMaterialSwitch> switchOn, switchOff, switchDark, switchDisabled;
    std::shared_ptr<SteppedProgressBar> steppedFour, steppedThree;
    std::shared_ptr<ProgressBarView> progress;
    std::shared_ptr<RoundImageView> round;
    std::shared_ptr<SimpleRoundImageView> simpleRound;
    std::shared_ptr<RoundButton> roundButton;
    std::shared_ptr<CheckBox> checked, unchecked;
    std::shared_ptr<FadeScrollView> fading;
    std::shared_ptr<EmptyLoadingView> loading;
};

}  // namespace

void registerIndicatorGallery(ui::ScreenRegistry& registry) {
    registry.registerScreen("Elements", "WidgetGallery.Indicators",
                            ui::ScreenRegistry::factoryOf<IndicatorGalleryController>());
}

}  // namespace kartova
