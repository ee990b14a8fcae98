#include "kartova/shelf/BottomBarStatesScreen.hpp"

#include "kartova/util/Utilities.hpp"

#include "kartova/elements/base/BottomBar.hpp"
#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/util/ViewExtensions.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelf/DefaultShelfCustomizationLayer.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Label.hpp"
#include "ui/layout/LayoutAnchor.hpp"
#include "ui/layout/LayoutConstraint.hpp"

#include <algorithm>

namespace kartova {
namespace {

// Each row is a bar of its own with its own shelf and layer, put through the normal state first
// as the shelf does when it builds the bar, then into the row's state.
class BottomBarStatesScreen : public ui::ViewController {
public:
    using LayerFactory = std::function<std::shared_ptr<DefaultShelfCustomizationLayer>()>;
    explicit BottomBarStatesScreen(LayerFactory makeLayer = nullptr, bool richStateHasLook = true)
        : makeLayer_(std::move(makeLayer)), richStateHasLook_(richStateHasLook) {}
    const char* typeName() const override { return "BottomBarStates"; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::white());
        // The view has no size yet while it loads: rows take the screen's width.
        const auto width = ui::Screen::main().bounds().size.width;
        // Captioned, and the search label filled, in the reader's language.
        const bool hebrew = Utilities::isRTL();
        std::vector<std::tuple<const char*, const char*, void (DefaultShelfCustomizationLayer::*)()>> states = {
            {"Normal", "רגיל", &DefaultShelfCustomizationLayer::normalState},
            {"Search", "חיפוש", &DefaultShelfCustomizationLayer::searchState},
            {"Voice search", "חיפוש קולי", &DefaultShelfCustomizationLayer::voiceSearchState},
            {"Categories", "קטגוריות", &DefaultShelfCustomizationLayer::categoriesState},
            {"Camera", "מצלמה", &DefaultShelfCustomizationLayer::cameraState},
        };
        // A layer that leaves the bar as it is over rich content has no row of its own for it.
        if (richStateHasLook_) states.emplace_back("Rich content", "תוכן עשיר", &DefaultShelfCustomizationLayer::richState);
        // Every row on the screen: on a short phone the rows close up.
        const auto screenHeight = ui::Screen::main().bounds().size.height;
        const ui::Float barHeight = BottomBar::kButtonsHeight + ui::Screen::main().profile().safeAreaInsets.bottom;
        const ui::Float rowsHeight = static_cast<ui::Float>(states.size()) * (26 + barHeight);
        ui::Float y = screenHeight - rowsHeight >= 60 + 18 * static_cast<ui::Float>(states.size()) ? 60 : 28;
        const ui::Float gap = std::clamp<ui::Float>((screenHeight - y - rowsHeight) / static_cast<ui::Float>(states.size()),
                                                    4, 18);
        for (const auto& [name, hebrewName, state] : states) {
            auto caption = ui::View::make<ui::Label>(ui::Rect{16, y, width - 32, 24});
            caption->setText(hebrew ? hebrewName : name);
            caption->setTextColor(ui::Color::darkGray());
            view().addSubview(caption);
            y += 26;

            auto layer = makeLayer_ ? makeLayer_() : std::make_shared<DefaultShelfCustomizationLayer>();
            auto shelf = std::make_shared<ShelfViewController>();
            auto bar = layer->initBottomBarFromXib();
            if (!bar) continue;
            auto frame = bar->frame();
            frame.origin = {0, y};
            frame.size.width = width;
            bar->setFrame(frame);
            view().addSubview(bar);
            // The field and its label sit in the bar's search container as the shelf puts them,
            // the container and the field in the language's direction.
            const auto direction = hebrew ? ui::SemanticContentAttribute::forceRightToLeft
                                          : ui::SemanticContentAttribute::forceLeftToRight;
            bar->searchBarView->setSemanticContentAttribute(direction);
            auto field = ui::View::make<ShelfViewControllerSearchTextField>(ui::Rect{});
            field->setSemanticContentAttribute(direction);
            field->setTranslatesAutoresizingMaskIntoConstraints(false);
            field->setTextAlignment(ui::TextAlignment::center);
            bar->searchBarView->addSubview(field);
            auto label = ui::View::make<ui::Label>(ui::Rect{});
            label->setTranslatesAutoresizingMaskIntoConstraints(false);
            bar->searchBarView->addSubview(label);
            const auto& box = bar->searchBarView;
            ui::LayoutConstraint::activate({
                field->leadingAnchor().constraintEqualTo(box->leadingAnchor(), 8),
                field->trailingAnchor().constraintEqualTo(box->trailingAnchor(), -8),
                field->topAnchor().constraintEqualTo(box->topAnchor(), 8),
                field->bottomAnchor().constraintEqualTo(box->bottomAnchor(), -8),
                label->leadingAnchor().constraintEqualTo(box->leadingAnchor(), 4),
                label->trailingAnchor().constraintEqualTo(box->trailingAnchor(), -4),
                label->centerYAnchor().constraintEqualTo(box->centerYAnchor()),
            });
            shelf->bottomBar = bar;
            shelf->searchField = field;
            shelf->searchFieldLabel = label;
            layer->setShelf(shelf);
            layer->addRightViewToSearchBar();
            shelf->setSearchFieldRegularPlaceholder();
            ThemeBindings::setT_backgroundColor(*bar, std::string(keys::theme::BottomBar::backgroundColor));
            ThemeBindings::setT_backgroundColor(*bar->searchBarView, std::string(keys::theme::BottomBar::backgroundColor));
            shelf->setButtonsImages();
            shelf->setButtonsTintColor();
            layer->normalState();
            // The category browser's bar shows the open category's name, as it does over the
            // browser.
            const bool browsing = state == &DefaultShelfCustomizationLayer::categoriesState;
            if (browsing) shelf->setCurrentState(ShelfViewControllerState::categoryViewState);
            (layer.get()->*state)();
            if (browsing) shelf->setCurrentState(ShelfViewControllerState::normalState);
            label->setText(hebrew ? "מוצרי חלב" : "Dairy");
            // The bar goes into voice search once the shelf has written what it heard into the
            // field.
            if (state == &DefaultShelfCustomizationLayer::voiceSearchState) field->setText(hebrew ? "חלב" : "Milk");
            ViewExtensions::roundCorners(*field);
            y += frame.size.height + gap;
            rows_.push_back({layer, shelf});
        }
    }

private:
    LayerFactory makeLayer_;
    bool richStateHasLook_;
    std::vector<std::pair<std::shared_ptr<DefaultShelfCustomizationLayer>, std::shared_ptr<ShelfViewController>>> rows_;
};

}  // namespace

void registerBottomBarStatesScreen(ui::ScreenRegistry& registry) {
    registry.registerScreen("Shelf", "BottomBarStates", ui::ScreenRegistry::factoryOf<BottomBarStatesScreen>());
}

void registerBottomBarStatesScreen(ui::ScreenRegistry& registry, const std::string& group, const std::string& name,
                                   std::function<std::shared_ptr<DefaultShelfCustomizationLayer>()> makeLayer,
                                   bool richStateHasLook) {
    registry.registerScreen(group, name,
                            [makeLayer = std::move(makeLayer), richStateHasLook]() -> std::shared_ptr<ui::ViewController> {
                                return ui::ViewController::make<BottomBarStatesScreen>(makeLayer, richStateHasLook);
                            });
}

}  // namespace kartova
