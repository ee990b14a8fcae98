#include "kartova/richcontent/RichContentScreens.hpp"

#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/richcontent/RichContentViewController.hpp"

#include "ui/controllers/ScreenRegistry.hpp"

#include <algorithm>

namespace kartova {

namespace {

// The pages as a host embeds them, a child controller, here opened full size as the shelf opens
// an article: the bar, the banner and the body under it down to the bottom of the screen.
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
        const auto insets = view().safeAreaInsets();
        pages->view().setFrame({0, insets.top, b.size.width, std::max(0.0, b.size.height - insets.top - insets.bottom)});
    }

    std::shared_ptr<RichContentViewController> pages;
};

}  // namespace

void registerRichContentScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen("RichContent", "RichContentViewController", ui::ScreenRegistry::factoryOf<RichContentPreview>());
}

}  // namespace kartova
