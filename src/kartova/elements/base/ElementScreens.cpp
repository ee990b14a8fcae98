#include "kartova/elements/base/ElementScreens.hpp"

#include "kartova/elements/base/KovaViewController.hpp"
#include "kartova/elements/base/ReportFeedbackView.hpp"
#include "kartova/elements/base/ShelfViewControllerProtocol.hpp"
#include "kartova/keys/TextKeysOnboardingNotifications.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/keys/ThemeKeysOnboarding.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/views/Outlets.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace kartova {
namespace {

// The base screen as a shelf builds it, to be drawn on its own: the themed bar with its title and
// the retailer's logo over a page of text, headings and paragraphs reading in the language's
// direction, as the screens built on it fill the space under the bar.
class BaseScreenPreview : public KovaViewController, public ShelfViewControllerProtocol {
public:
    const char* typeName() const override { return "KovaViewController"; }
    std::shared_ptr<ui::ImageView> logoPlatformButton() const override { return logo_; }
    void setLogoPlatformButton(std::shared_ptr<ui::ImageView> logo) override { logo_ = std::move(logo); }

    void viewDidLoad() override {
        KovaViewController::viewDidLoad();
        initFakeNavigationBar(44, std::nullopt, true);
        // As wide as the bar's middle slot, as the shelf makes its title: a wider label spills
        // past the slot's centre towards the logo.
        const ui::Float sides = DeviceClass::screen() == DeviceTypes::iphone5 ? 220 : 230;
        auto title = ui::View::make<ui::Label>(ui::Rect{0, 0, fakeNavigationBar->frame().size.width - sides, 44});
        title->setTextAlignment(ui::TextAlignment::center);
        ThemeBindings::set_text(*title, std::string(keys::text::NavigationBar::titleLabel));
        ThemeBindings::set_textColor(*title, std::string(keys::theme::NavigationBar::centerTitleLabelTextColor));
        ThemeBindings::set_font(*title, std::string(keys::theme::NavigationBar::centerTitleLabelTextFont));
        initTitleContainer(nullptr, false, title, false);
        initRightViewForNavigationBar();
        // The logo stands at the bar's end, as the shelf puts it: the left in a right-to-left language.
        if (Utilities::isRTL()) {
            initLeftContainer(nullptr, false, {logo_}, 8);
        } else {
            initRightContainer(nullptr, false, {logo_}, 8);
        }
        buildBody();
    }

    void viewDidLayoutSubviews() override {
        KovaViewController::viewDidLayoutSubviews();
        if (!body_ || !fakeNavigationBar) return;
        const ui::Float margin = 20;
        const ui::Float top = fakeNavigationBar->frame().maxY();
        body_->setFrame({0, top, view().bounds().width(), std::max<ui::Float>(0, view().bounds().height() - top)});
        const ui::Float width = body_->bounds().width() - 2 * margin;
        // A heading opens its block and its paragraph follows it closely; the blocks share the
        // page's height, as a page of sections does, rather than leave its lower half bare.
        std::vector<ui::Float> heights;
        ui::Float used = 0;
        for (const auto& label : bodyLabels_) {
            heights.push_back(std::ceil(label->sizeThatFits({width, 1000}).height));
            used += heights.back();
        }
        const std::size_t blocks = bodyLabels_.size() / 2;
        constexpr ui::Float firstTop = 24;
        constexpr ui::Float headingGap = 6;
        used += headingGap * static_cast<ui::Float>(blocks);
        const ui::Float free = body_->bounds().height() - firstTop - used;
        const ui::Float gap = blocks == 0 ? 0 : std::max<ui::Float>(free / static_cast<ui::Float>(blocks), 20);
        ui::Float y = firstTop;
        for (std::size_t i = 0; i < bodyLabels_.size(); ++i) {
            const bool heading = i % 2 == 0;
            if (heading && i > 0) y += gap;
            bodyLabels_[i]->setFrame({margin, y, width, heights[i]});
            y += heights[i] + (heading ? headingGap : 0);
            // Each section's picture stands centred in the room its paragraph leaves above the next.
            if (!heading && i / 2 < bodyPictures_.size()) {
                const ui::Float side = std::clamp<ui::Float>(gap - 24, 0, 60);
                bodyPictures_[i / 2]->setFrame({(body_->bounds().width() - side) / 2, y + (gap - side) / 2, side, side});
            }
        }
    }

private:
    void buildBody() {
        using Text = keys::text::Onboarding;
        using Theme = keys::theme::Onboarding;
        body_ = ui::View::make<ui::View>();
        body_->setBackgroundColor(ui::Color::white());
        body_->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                              : ui::SemanticContentAttribute::forceLeftToRight);
        view().insertSubview(body_, 0);
        // Each section with the theme's picture of what it tells: the basket, the microphone of a
        // spoken search, an order placed.
        const std::tuple<const char*, const char*, const char*> blocks[] = {
            {Text::title1, Text::tutorial1, ProfileControllerTheme::profileNoOrdersYetImage},
            {Text::title2, Text::tutorial2, keys::theme::VoicePermissionView::microphoneImage},
            {Text::title3, Text::tutorial3, keys::theme::PurchaseFinishView::successImage}};
        for (const auto& [title, paragraph, picture] : blocks) {
            auto image = ui::View::make<ui::ImageView>();
            image->setContentMode(ui::ContentMode::scaleAspectFit);
            ThemeBindings::set_image(*image, std::string(picture));
            body_->addSubview(image);
            bodyPictures_.push_back(std::move(image));
            for (const bool heading : {true, false}) {
                auto label = ui::View::make<ui::Label>();
                label->setNumberOfLines(0);
                label->setTextAlignment(ui::TextAlignment::natural);
                ThemeBindings::set_text(*label, std::string(heading ? title : paragraph));
                ThemeBindings::set_font(*label, std::string(heading ? Theme::titleLabelFont : Theme::tutorialTextFont));
                ThemeBindings::set_textColor(*label,
                                             std::string(heading ? Theme::titleLabelTextColor : Theme::tutorialTextColor));
                body_->addSubview(label);
                bodyLabels_.push_back(std::move(label));
            }
        }
    }

    std::shared_ptr<ui::ImageView> logo_;
    std::shared_ptr<ui::View> body_;
    std::vector<std::shared_ptr<ui::Label>> bodyLabels_;
    std::vector<std::shared_ptr<ui::ImageView>> bodyPictures_;
};

}  // namespace

void registerElementScreens(ui::ScreenRegistry& registry) {
    registry.registerStoryboard(
        "Elements", {{"ReportFeedbackView", ui::ScreenRegistry::factoryOf<ui::ViewController>(),
                      [](ui::ViewController& owner) -> std::shared_ptr<ui::View> {
                          auto form = std::make_shared<ReportFeedbackView>();
                          form->setBackgroundColor(ui::Color::white());
                          owner.outlets().add("ReportFeedbackView", "reportView", form);
                          return form;
                      }},
                     {"KovaViewController", ui::ScreenRegistry::factoryOf<BaseScreenPreview>()}});
}

}  // namespace kartova
