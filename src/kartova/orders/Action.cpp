#include "kartova/orders/Action.hpp"

#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/elements/widgets/RoundImageView.hpp"
#include "kartova/elements/widgets/VerticallyButton.hpp"
#include "kartova/orders/ActionsViewLayout.hpp"
#include "render/FontRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>
#include <limits>
#include <vector>

namespace kartova {

void ActionCellProtocol::setSelected() {
    auto current = action();
    if (!current) return;
    button().setTintColor(current->selectedColor);
    button().setTitleColor(current->selectedColor);
}

void ActionCellProtocol::setUnselected() {
    auto current = action();
    if (!current) return;
    button().setTintColor(current->color);
    button().setTitleColor(current->color);
}

namespace {
void placeButton(ui::CollectionViewCell& cell, const std::shared_ptr<ui::Button>& button) {
    button->setUserInteractionEnabled(false);
    button->setAccessibilityIdentifier("ActionCell_button");
    ViewExtensions::addAsSubviewAndAlignByConstrains(button, *cell.contentView(), edgeAll, {});
}
}  // namespace

ActionCell::ActionCell() : ActionCell(ui::Rect{}) {}

ActionCell::ActionCell(const ui::Rect& frame) : ui::CollectionViewCell(frame), button_(ui::View::make<RoundButton>()) {
    placeButton(*this, button_);
}

void ActionCell::setAction(std::shared_ptr<Action> action) {
    action_ = std::move(action);
    if (!action_) return;
    button_->setBackgroundColor(action_->backgroundColor);
    button_->setBackgroundImage(action_->backgroundImage);
    button_->setTitle(action_->text);
    if (action_->font) button_->titleLabel().setFont(*action_->font);
    button_->setImage(action_->image);
    button_->setTintColor(action_->color);
    button_->setClipsToBounds(false);
    contentView()->setClipsToBounds(true);
    ViewExtensions::dropShadow(*this, action_->shadow.value_or(ShadowType::none));
}

ActionImageWithBottomTextCell::ActionImageWithBottomTextCell() : ActionImageWithBottomTextCell(ui::Rect{}) {}

ActionImageWithBottomTextCell::ActionImageWithBottomTextCell(const ui::Rect& frame)
    : ui::CollectionViewCell(frame), button_(ui::View::make<VerticallyButton>()) {
    placeButton(*this, button_);
}

void ActionImageWithBottomTextCell::setAction(std::shared_ptr<Action> action) {
    action_ = std::move(action);
    if (!action_) return;
    button_->setBackgroundColor(action_->backgroundColor);
    button_->setBackgroundImage(action_->backgroundImage);
    button_->setTitleColor(action_->color);
    if (action_->font) button_->titleLabel().setFont(*action_->font);
    titleFont_ = button_->titleLabel().font();
    button_->titleLabel().setAdjustsFontSizeToFitWidth(true);
    button_->setTitle(action_->text);
    button_->setImage(action_->image);
    button_->setTintColor(action_->color);
    button_->setClipsToBounds(false);
    ViewExtensions::dropShadow(*button_, action_->shadow.value_or(ShadowType::none));
}

double ActionImageWithBottomTextCell::fittedTitleSize() {
    layoutIfNeeded();
    button_->layoutIfNeeded();
    // Measured on a copy at the action's font, so the title keeps the size it is drawn at.
    const auto& title = button_->titleLabel();
    FittedTitle asked{title.text(), title.bounds().size, titleFont_, title.numberOfLines(), title.minimumScaleFactor(),
                      render::FontRegistry::shared().generation()};
    if (fitted_ && fitted_->fits(asked)) return fitted_->fitted;
    auto probe = ui::View::make<ui::Label>(title.bounds());
    probe->setFont(titleFont_);
    probe->setNumberOfLines(title.numberOfLines());
    probe->setMinimumScaleFactor(title.minimumScaleFactor());
    probe->setAdjustsFontSizeToFitWidth(true);
    probe->setText(title.text());
    asked.fitted = probe->effectiveFontSize();
    fitted_ = std::move(asked);
    return fitted_->fitted;
}

void ActionImageWithBottomTextCell::setTitleSize(double size) {
    const double drawn = std::min(size, titleFont_.pointSize);
    auto& title = button_->titleLabel();
    if (title.font().pointSize != drawn) title.setFont(titleFont_.withSize(drawn));
}

ActionsView::ActionsView() : ActionsView(ui::Rect{}) {}

ActionsView::ActionsView(const ui::Rect& frame) : ui::View(frame) { setupCollectionView(); }

void ActionsView::setupCollectionView() {
    auto layout = std::make_shared<ActionsViewLayout>();
    collectionView = ui::View::make<ui::CollectionView>(ui::Rect{}, layout);
    collectionView->setAccessibilityIdentifier("ActionsView_collectionView");
    collectionView->setDelegate(this);
    collectionView->setDataSource(this);
    registerCollectionViewNibs();
    collectionView->setBackgroundColor(ui::Color::clear());
    addSubview(collectionView);
}

void ActionsView::layoutSubviews() {
    ui::View::layoutSubviews();
    // Pinned to every edge.
    collectionView->setFrame(bounds());
    evenTitles();
}

void ActionsView::evenTitles() {
    collectionView->layoutIfNeeded();
    std::vector<ActionImageWithBottomTextCell*> cells;
    for (auto* cell : collectionView->visibleCells()) {
        if (auto* titled = dynamic_cast<ActionImageWithBottomTextCell*>(cell)) cells.push_back(titled);
    }
    if (cells.size() < 2) return;
    double smallest = std::numeric_limits<double>::max();
    for (auto* cell : cells) smallest = std::min(smallest, cell->fittedTitleSize());
    for (auto* cell : cells) cell->setTitleSize(smallest);
}

void ActionsView::registerCollectionViewNibs() {
    collectionView->registerClass<ActionCell>(actionCellIdentifier);
    collectionView->registerClass<ActionImageWithBottomTextCell>(imageWithBottomTextIdentifier);
}

void ActionsView::setDataSource(ActionsViewDataSource* source) {
    dataSource_ = source;
    collectionView->reloadData();
}

long ActionsView::numberOfItemsInSection(ui::CollectionView& /*view*/, long /*section*/) {
    return dataSource_ ? dataSource_->numberOfActions(*this) : 0;
}

std::shared_ptr<ui::CollectionViewCell> ActionsView::cellForItemAt(ui::CollectionView& view, const ui::IndexPath& indexPath) {
    if (!dataSource_) return ui::View::make<ui::CollectionViewCell>();
    auto action = dataSource_->actionAt(*this, indexPath);
    const bool bottomText = !action || action->appearanceType == ActionAppearanceType::imageWithBottomText;
    auto cell = view.dequeueReusableCell(bottomText ? imageWithBottomTextIdentifier : actionCellIdentifier, indexPath);
    if (auto* actionCell = dynamic_cast<ActionCellProtocol*>(cell.get())) actionCell->setAction(action);
    // A cell set anew (the strip reloaded for another state) takes its action's font: the row's
    // titles are evened again.
    setNeedsLayout();
    return cell;
}

bool ActionsView::shouldSelectItemAt(ui::CollectionView& /*view*/, const ui::IndexPath& indexPath) {
    if (delegate) delegate->didSelectActionAt(*this, indexPath);
    return false;
}

}  // namespace kartova
