#include "kartova/elements/base/ElementScreens.hpp"

#include "kartova/elements/base/KovaViewController.hpp"
#include "kartova/elements/base/ReportFeedbackView.hpp"
#include "kartova/elements/base/ShelfViewControllerProtocol.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/views/Outlets.hpp"

namespace kartova {
namespace {

// The base screen as a shelf builds it, to be drawn on its own: the themed bar with its title and
// the retailer's logo.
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
        initRightContainer(nullptr, false, {logo_}, 8);
    }

private:
    std::shared_ptr<ui::ImageView> logo_;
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
