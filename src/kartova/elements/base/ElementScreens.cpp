#include "kartova/elements/base/ElementScreens.hpp"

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
                      }}});
}

}  // namespace kartova
