#include "kartova/richcontent/RichContentScreens.hpp"

#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/richcontent/RichContentViewController.hpp"

#include "ui/controllers/ScreenRegistry.hpp"

#include <cmath>

namespace kartova {

namespace {

// The pages as a host embeds them: a child controller whose view fills a container of the
// partial height (a 16:9 frame of the width under the 44-point top bar), here at the top of a
// page, the way a home page cell shows them.
class RichContentPreview : public ui::ViewController {
public:
    const char* typeName() const override { return "RichContentPreview"; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        ThemeBindings::setT_backgroundColor(view(), std::string(keys::theme::RichContent::topPanelBackgroundColor));
        pages = std::make_shared<RichContentViewController>();
        addChild(pages);
        view().addSubview(pages->viewPtr());
        pages->didMoveToParent(this);
    }

    void viewDidLayoutSubviews() override {
        ui::ViewController::viewDidLayoutSubviews();
        const auto b = view().bounds();
        const double height = std::round(b.size.width * 9.0 / 16.0) + RichContentViewController::kTopBarHeight + 64;
        pages->view().setFrame({0, view().safeAreaInsets().top, b.size.width, height});
    }

    std::shared_ptr<RichContentViewController> pages;
};

}  // namespace

void registerRichContentScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen("RichContent", "RichContentViewController", ui::ScreenRegistry::factoryOf<RichContentPreview>());
}

}  // namespace kartova
