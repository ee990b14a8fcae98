#include "kartova/shelf/BottomBarStatesScreen.hpp"

#include "kartova/elements/base/BottomBar.hpp"
#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/shelf/DefaultShelfCustomizationLayer.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Label.hpp"

namespace kartova {
namespace {

// Each row is a bar of its own with its own shelf and layer, put through the normal state first
// as the shelf does when it builds the bar, then into the row's state.
class BottomBarStatesScreen : public ui::ViewController {
public:
    const char* typeName() const override { return "BottomBarStates"; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::white());
        // The view has no size yet while it loads: rows take the screen's width.
        const auto width = ui::Screen::main().bounds().size.width;
        const std::vector<std::pair<const char*, void (DefaultShelfCustomizationLayer::*)()>> states = {
            {"normal", &DefaultShelfCustomizationLayer::normalState},
            {"search", &DefaultShelfCustomizationLayer::searchState},
            {"voice search", &DefaultShelfCustomizationLayer::voiceSearchState},
            {"categories", &DefaultShelfCustomizationLayer::categoriesState},
            {"camera", &DefaultShelfCustomizationLayer::cameraState},
            {"rich content", &DefaultShelfCustomizationLayer::richState},
        };
        ui::Float y = 60;
        for (const auto& [name, state] : states) {
            auto caption = ui::View::make<ui::Label>(ui::Rect{16, y, width - 32, 24});
            caption->setText(name);
            caption->setTextColor(ui::Color::darkGray());
            view().addSubview(caption);
            y += 26;

            auto layer = std::make_shared<DefaultShelfCustomizationLayer>();
            auto shelf = std::make_shared<ShelfViewController>();
            auto bar = layer->initBottomBarFromXib();
            if (!bar) continue;
            auto frame = bar->frame();
            frame.origin = {0, y};
            frame.size.width = width;
            bar->setFrame(frame);
            view().addSubview(bar);
            // The search container is not laid out yet: the field starts at the bar's size.
            auto field = ui::View::make<ShelfViewControllerSearchTextField>(
                ui::Rect{0, 0, width, BottomBar::kButtonsHeight});
            field->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
            bar->searchBarView->addSubview(field);
            shelf->bottomBar = bar;
            shelf->searchField = field;
            layer->setShelf(shelf);
            layer->addRightViewToSearchBar();
            shelf->setButtonsTintColor();
            layer->normalState();
            (layer.get()->*state)();
            y += frame.size.height + 18;
            rows_.push_back({layer, shelf});
        }
    }

private:
    std::vector<std::pair<std::shared_ptr<DefaultShelfCustomizationLayer>, std::shared_ptr<ShelfViewController>>> rows_;
};

}  // namespace

void registerBottomBarStatesScreen(ui::ScreenRegistry& registry) {
    registry.registerScreen("Shelf", "BottomBarStates", ui::ScreenRegistry::factoryOf<BottomBarStatesScreen>());
}

}  // namespace kartova
