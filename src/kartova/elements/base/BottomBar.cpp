#include "kartova/elements/base/BottomBar.hpp"

#include "kartova/util/Utilities.hpp"

#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/layout/LayoutAnchor.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/views/Outlets.hpp"

#include <any>
#include <initializer_list>

namespace kartova {

// The bar as its nib lays it out: a column of the button row and the filler; the search
// container is one item of the row, between the left and the right buttons.
void BottomBar::layOutFromNib(BottomBar& barRef, const char* owner) {
    const auto width = ui::Screen::main().bounds().size.width;
    barRef.setFrame(ui::Rect{0, 0, width, BottomBar::kButtonsHeight});
    auto* bar = &barRef;

    auto button = [](const char* name) {
        auto made = ui::View::make<ui::Button>();
        made->setAccessibilityLabel(name);
        return made;
    };
    bar->catButton = button("categories");
    bar->basketButton = button("basket");
    bar->flashButton = button("flash");
    bar->filterButton = button("filter");
    bar->sortButton = button("sort");
    bar->starButton = button("star");
    bar->microPhoneButton = button("microphone");
    bar->homeButton = button("home");
    bar->magnifierGlassButton = button("search");
    bar->arrowDown = button("arrow down");
    bar->backButton = button("back");

    // One row: the buttons keep a fixed width and the search container takes what is left, so
    // a state that shows the container beside its buttons never covers them.
    bar->searchBarView = ui::View::make<ui::View>();
    bar->searchBarView->setHidden(true);
    bar->searchBarView->setContentHuggingPriority(1, ui::LayoutConstraintAxis::horizontal);
    bar->searchBarView->setContentCompressionResistancePriority(1, ui::LayoutConstraintAxis::horizontal);
    bar->buttonsStackView = ui::View::make<ui::StackView>();
    bar->buttonsStackView->setAxis(ui::LayoutConstraintAxis::horizontal);
    bar->buttonsStackView->setDistribution(ui::StackViewDistribution::fill);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             bar->backButton, bar->catButton, bar->magnifierGlassButton, bar->microPhoneButton, bar->basketButton,
             bar->flashButton, bar->searchBarView, bar->filterButton, bar->sortButton, bar->starButton, bar->homeButton,
             bar->arrowDown}) {
        bar->buttonsStackView->addArrangedSubview(view);
        if (view == bar->searchBarView) continue;
        // Below required, so a hidden button still collapses.
        auto slot = view->widthAnchor().constraintEqualToConstant(BottomBar::buttonWidth(width));
        slot->setPriority(ui::LayoutPriority::required - 1);
        slot->setActive(true);
    }

    bar->bottomBarStackView = ui::View::make<ui::StackView>();
    bar->bottomBarStackView->setAxis(ui::LayoutConstraintAxis::horizontal);
    bar->bottomBarStackView->addArrangedSubview(bar->buttonsStackView);
    bar->bottomBarStackView->heightAnchor().constraintEqualToConstant(BottomBar::kButtonsHeight)->setActive(true);

    bar->bottomViewForIphoneX = ui::View::make<ui::View>();
    bar->bottomViewHeight = bar->bottomViewForIphoneX->heightAnchor().constraintEqualToConstant(0);
    bar->bottomViewHeight->setActive(true);

    // The row reads the language's way: in a right-to-left language its items run from the right,
    // the back button first on the reading side, and the back picture turns with it.
    bar->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                        : ui::SemanticContentAttribute::forceLeftToRight);

    bar->stackView = ui::View::make<ui::StackView>();
    bar->stackView->setAxis(ui::LayoutConstraintAxis::vertical);
    bar->stackView->addArrangedSubview(bar->bottomBarStackView);
    bar->stackView->addArrangedSubview(bar->bottomViewForIphoneX);
    bar->addSubview(bar->stackView);
    // Placed by the constraints below, not by its (empty) frame.
    bar->stackView->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({
        bar->stackView->leadingAnchor().constraintEqualTo(bar->leadingAnchor()),
        bar->stackView->trailingAnchor().constraintEqualTo(bar->trailingAnchor()),
        bar->stackView->topAnchor().constraintEqualTo(bar->topAnchor()),
        bar->stackView->bottomAnchor().constraintEqualTo(bar->bottomAnchor()),
    });

    auto& outlets = ui::outletsOf(*bar);
    outlets.add(owner, "searchBarView", bar->searchBarView);
    outlets.add(owner, "catButton", bar->catButton);
    outlets.add(owner, "basketButton", bar->basketButton);
    outlets.add(owner, "flashButton", bar->flashButton);
    outlets.add(owner, "filterButton", bar->filterButton);
    outlets.add(owner, "sortButton", bar->sortButton);
    outlets.add(owner, "starButton", bar->starButton);
    outlets.add(owner, "microPhoneButton", bar->microPhoneButton);
    outlets.add(owner, "homeButton", bar->homeButton);
    outlets.add(owner, "magnifierGlassButton", bar->magnifierGlassButton);
    outlets.add(owner, "arrowDown", bar->arrowDown);
    outlets.add(owner, "backButton", bar->backButton);
    outlets.add(owner, "bottomViewForIphoneX", bar->bottomViewForIphoneX);
}

BottomBar::BottomBar() : BottomBar(ui::Rect{}) {}

BottomBar::BottomBar(const ui::Rect& frame) : ui::View(frame) {}

void BottomBar::registerNib(ui::ScreenRegistry& registry) {
    if (registry.hasNib(kNibName)) return;
    registry.registerNib(kNibName, [](std::any& /*owner*/) -> std::shared_ptr<ui::View> {
        auto bar = ui::View::make<BottomBar>();
        layOutFromNib(*bar, kNibName);
        return bar;
    });
}

std::shared_ptr<BottomBar> BottomBar::initXib(ui::ScreenRegistry& registry) {
    if (!registry.hasNib(kNibName)) return nullptr;
    return registry.loadNib<BottomBar>(kNibName);
}

std::shared_ptr<BottomBar> BottomBar::initXib() {
    auto& registry = ui::ScreenRegistry::shared();
    registerNib(registry);
    return initXib(registry);
}

void BottomBar::awakeFromNib() {
    ui::View::awakeFromNib();
    setBackgroundColor(ui::Color::black());
    if (searchBarView) searchBarView->setBackgroundColor(ui::Color::black());
    if (bottomViewForIphoneX) bottomViewForIphoneX->setBackgroundColor(ui::Color::black());
    // A soft edge along its top: what scrolls or slides under the bar (a basket's packs, a
    // drawer) reads as passing beneath it rather than cut off.
    layer().setShadowColor(ui::Color::black());
    layer().setShadowOffset({0, -1});
    layer().setShadowRadius(4);
    layer().setShadowOpacity(0.18);
    updateFillerHeight();
    ui::setAccessibilityIdentifiers(*this);
}

void BottomBar::safeAreaInsetsDidChange() {
    ui::View::safeAreaInsetsDidChange();
    updateFillerHeight();
}

void BottomBar::updateFillerHeight() {
    if (!bottomViewHeight) return;
    // The filler covers the home indicator's area: the screen's bottom safe area, whatever the
    // device.
    const auto inset = ui::Screen::main().profile().safeAreaInsets.bottom;
    bottomViewHeight->setConstant(inset);
    auto frame = this->frame();
    frame.size.height = kButtonsHeight + inset;
    setFrame(frame);
}

void BottomBar::fade(const std::shared_ptr<ui::Button>& button, bool hide) {
    if (!button) return;
    // A button another state hid outright must be in the row again to fade in.
    if (!hide) button->setHidden(false);
    std::weak_ptr<ui::View> weakSelf = weak_from_this();
    ui::View::animate(
        kFadeSeconds, [button, hide] { button->setAlpha(hide ? 0 : 1); },
        [weakSelf](bool) {
            ui::View::animate(kFadeSeconds, [weakSelf] {
                if (auto self = weakSelf.lock()) self->layoutIfNeeded();
            });
        });
}

void BottomBar::hideShowSortButton(bool isHide) { fade(sortButton, isHide); }
void BottomBar::hideShowCategoriesButton(bool isHide) { fade(catButton, isHide); }
void BottomBar::hideShowStarButton(bool isHide) { fade(starButton, isHide); }
void BottomBar::hideShowFilterButton(bool isHide) { fade(filterButton, isHide); }
void BottomBar::hideShowBasketButton(bool isHide) { fade(basketButton, isHide); }
void BottomBar::hideShowFlashButton(bool isHide) { fade(flashButton, isHide); }
void BottomBar::hideShowMicroPhoneButton(bool isHide) { fade(microPhoneButton, isHide); }
void BottomBar::hideShowMignifierGlassButton(bool isHidden) { fade(magnifierGlassButton, isHidden); }
void BottomBar::hideShowHomeButton(bool isHidden) { fade(homeButton, isHidden); }
void BottomBar::hideShowArrowDownButton(bool isHidden) { fade(arrowDown, isHidden); }

}  // namespace kartova
