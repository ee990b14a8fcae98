#include "kartova/elements/base/ElementScreens.hpp"

#include "kartova/elements/base/KovaViewController.hpp"
#include "kartova/elements/base/ReportFeedbackView.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/views/Outlets.hpp"

namespace kartova {

void registerElementScreens(ui::ScreenRegistry& registry) {
    registry.registerStoryboard(
        "Elements", {{"ReportFeedbackView", ui::ScreenRegistry::factoryOf<ui::ViewController>(),
                      [](ui::ViewController& owner) -> std::shared_ptr<ui::View> {
                          auto form = std::make_shared<ReportFeedbackView>();
                          form->setBackgroundColor(ui::Color::white());
                          owner.outlets().add("ReportFeedbackView", "reportView", form);
                          return form;
                      }},
                     {"KovaViewController", ui::ScreenRegistry::factoryOf<KovaViewController>()}});
    // The base screen as a shelf builds it: the themed bar over the screen.
    registry.registerFixture("Elements", "KovaViewController", [](ui::ViewController& screen) {
        auto* base = dynamic_cast<KovaViewController*>(&screen);
        if (!base) return;
        base->loadViewIfNeeded();
        base->initFakeNavigationBar(44, std::nullopt, true);
    });
}

}  // namespace kartova
