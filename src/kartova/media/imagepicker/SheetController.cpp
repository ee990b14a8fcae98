#include "kartova/media/imagepicker/SheetController.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/media/imagepicker/PreviewCollectionView.hpp"
#include "kartova/util/StoreLinks.hpp"

#include <algorithm>

namespace kartova {

namespace {

constexpr double kCornerRadius = 13;
constexpr double kActionRowHeight = 57;

}  // namespace

// --- The layout --------------------------------------------------------------------------------

void SheetCollectionViewLayout::prepare() {
    layoutAttributes_.clear();
    contentSize_ = {};
    auto* cv = collectionView();
    auto* delegate = cv ? dynamic_cast<ui::CollectionViewDelegateFlowLayout*>(cv->delegate()) : nullptr;
    if (!cv || !delegate) return;
    double y = 0;
    const long sections = cv->numberOfSections();
    for (long section = 0; section < sections; ++section) {
        std::vector<ui::CollectionViewLayoutAttributes> rows;
        const long items = cv->numberOfItems(section);
        for (long item = 0; item < items; ++item) {
            const auto indexPath = ui::IndexPath::forItem(item, section);
            const auto size = delegate->sizeForItemAt(*cv, *this, indexPath).value_or(ui::Size{});
            rows.push_back(ui::CollectionViewLayoutAttributes::forCell(indexPath, {0, y, size.width, size.height}));
            y = rows.back().frame.maxY();
        }
        layoutAttributes_.push_back(std::move(rows));
    }
    contentSize_ = {cv->frame().width(), y};
}

void SheetCollectionViewLayout::invalidateLayout() {
    invalidatedLayoutAttributes_ = layoutAttributes_;
    ui::CollectionViewLayout::invalidateLayout();
}

std::optional<ui::CollectionViewLayoutAttributes> SheetCollectionViewLayout::lookup(const Sections& sections,
                                                                                     const ui::IndexPath& indexPath) {
    if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= sections.size()) return std::nullopt;
    const auto& rows = sections[static_cast<std::size_t>(indexPath.section)];
    if (indexPath.item < 0 || static_cast<std::size_t>(indexPath.item) >= rows.size()) return std::nullopt;
    return rows[static_cast<std::size_t>(indexPath.item)];
}

std::vector<ui::CollectionViewLayoutAttributes> SheetCollectionViewLayout::layoutAttributesForElements(
    const ui::Rect& rect) const {
    std::vector<ui::CollectionViewLayoutAttributes> found;
    for (const auto& rows : layoutAttributes_) {
        for (const auto& row : rows) {
            if (row.frame.intersects(rect)) found.push_back(row);
        }
    }
    return found;
}

std::optional<ui::CollectionViewLayoutAttributes> SheetCollectionViewLayout::layoutAttributesForItem(
    const ui::IndexPath& indexPath) const {
    return lookup(layoutAttributes_, indexPath);
}

std::optional<ui::CollectionViewLayoutAttributes> SheetCollectionViewLayout::initialLayoutAttributesForAppearingItem(
    const ui::IndexPath& indexPath) const {
    if (invalidatedLayoutAttributes_) {
        if (auto before = lookup(*invalidatedLayoutAttributes_, indexPath)) return before;
    }
    return layoutAttributesForItem(indexPath);
}

// --- The list ----------------------------------------------------------------------------------

SheetController::SheetController(std::shared_ptr<PreviewCollectionView> previewCollectionView)
    : previewCollectionView_(std::move(previewCollectionView)) {}

const std::shared_ptr<ui::CollectionView>& SheetController::sheetCollectionViewPtr() {
    if (!sheetCollectionView_) {
        auto cv = std::make_shared<ui::CollectionView>(ui::Rect{}, std::make_shared<SheetCollectionViewLayout>());
        cv->setDataSource(this);
        cv->setDelegate(this);
        if (!StoreLinks::isFromAppStore()) {
            const std::string identifier(Constants::accessibility::imagePickerSheet);
            cv->setAccessibilityElement(!identifier.empty());
            cv->setAccessibilityIdentifier(identifier);
        }
        cv->setBackgroundColor(ui::Color::clear());
        cv->setAlwaysBounceVertical(false);
        cv->registerClass<SheetPreviewCollectionViewCell>("SheetPreviewCollectionViewCell");
        cv->registerClass<SheetActionCollectionViewCell>("SheetActionCollectionViewCell");
        sheetCollectionView_ = std::move(cv);
    }
    return sheetCollectionView_;
}

ui::CollectionView& SheetController::sheetCollectionView() { return *sheetCollectionViewPtr(); }

void SheetController::setPreviewHeight(double height, bool invalidateLayout) {
    previewHeight_ = height;
    if (invalidateLayout) sheetCollectionView().collectionViewLayout()->invalidateLayout();
}

std::vector<ui::IndexPath> SheetController::allIndexPaths() const {
    std::vector<ui::IndexPath> paths{ui::IndexPath::forItem(0, 0)};
    for (long i = 0; i < static_cast<long>(actions_.size()); ++i) paths.push_back(ui::IndexPath::forItem(i, 1));
    return paths;
}

std::pair<RoundedCorner, ui::EdgeInsets> SheetController::attributesForItemAtIndexPath(const ui::IndexPath& indexPath) const {
    const double s = sheetInset;
    auto paths = allIndexPaths();
    if (indexPath == paths.front()) return {RoundedCorner::top(kCornerRadius), {0, s, 0, s}};
    std::optional<ui::IndexPath> cancel;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i]->style() == ImagePickerActionStyle::cancel) {
            cancel = ui::IndexPath::forItem(static_cast<long>(i), 1);
            break;
        }
    }
    if (cancel) {
        if (indexPath == *cancel) return {RoundedCorner::all(kCornerRadius), {4, s, s, s}};
        paths.pop_back();
        if (indexPath == paths.back()) return {RoundedCorner::bottom(kCornerRadius), {0, s, 4, s}};
    } else if (indexPath == paths.back()) {
        return {RoundedCorner::bottom(kCornerRadius), {0, s, s, s}};
    }
    return {RoundedCorner::none(), {0, s, 0, s}};
}

ui::Size SheetController::sizeForSheetItemAtIndexPath(const ui::IndexPath& indexPath) {
    const double width = sheetCollectionView().bounds().width();
    if (indexPath.section == 0) return {width, previewHeight_};
    const auto insets = attributesForItemAtIndexPath(indexPath).second;
    return {width, kActionRowHeight + insets.top + insets.bottom};
}

double SheetController::preferredSheetHeight() {
    double height = 0;
    for (const auto& path : allIndexPaths()) height += sizeForSheetItemAtIndexPath(path).height;
    return height;
}

long SheetController::numberOfItemsInSection(ui::CollectionView&, long section) {
    return section == 0 ? 1 : static_cast<long>(actions_.size());
}

std::shared_ptr<ui::CollectionViewCell> SheetController::cellForItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) {
    std::shared_ptr<ui::CollectionViewCell> dequeued;
    if (indexPath.section == 0) {
        dequeued = cv.dequeueReusableCell("SheetPreviewCollectionViewCell", indexPath);
        static_cast<SheetPreviewCollectionViewCell&>(*dequeued).setCollectionView(previewCollectionView_);
    } else {
        dequeued = cv.dequeueReusableCell("SheetActionCollectionViewCell", indexPath);
        auto& row = static_cast<SheetActionCollectionViewCell&>(*dequeued);
        const auto& action = *actions_.at(static_cast<std::size_t>(indexPath.item));
        row.textLabel().setFont(action.style() == ImagePickerActionStyle::cancel ? ui::Font::boldSystem(21)
                                                                                   : ui::Font::system(21));
        row.textLabel().setText(action.titleFor(numberOfSelectedAssets));
    }
    auto& cell = static_cast<SheetCollectionViewCell&>(*dequeued);
    const auto [corners, insets] = attributesForItemAtIndexPath(indexPath);
    cell.setSeparatorVisible(indexPath.section == 1);
    cell.setRoundedCorners(corners);
    cell.setBackgroundInsets(insets);
    cell.setNormalBackgroundColor(ui::Color::white(0.97));
    cell.setHighlightedBackgroundColor(ui::Color::white(0.92));
    cell.setSeparatorColor(ui::Color::white(0.84));
    return dequeued;
}

void SheetController::didSelectItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) {
    cv.deselectItem(indexPath, true);
    if (indexPath.section != 1 || static_cast<std::size_t>(indexPath.item) >= actions_.size()) return;
    auto action = actions_[static_cast<std::size_t>(indexPath.item)];
    handleAction(*action);
}

void SheetController::handleAction(ImagePickerAction& action) {
    if (actionHandlingCallback) actionHandlingCallback();
    action.handle(numberOfSelectedAssets);
}

void SheetController::handleCancelAction() {
    for (const auto& action : actions_) {
        if (action->style() == ImagePickerActionStyle::cancel) {
            auto keep = action;
            handleAction(*keep);
            return;
        }
    }
    if (actionHandlingCallback) actionHandlingCallback();
}

void SheetController::reloadActionItems() { sheetCollectionView().reloadSections({1}); }

void SheetController::addAction(std::shared_ptr<ImagePickerAction> action) {
    if (!action) return;
    // A cancel action goes last; others go before the first cancel action.
    if (action->style() == ImagePickerActionStyle::cancel) {
        actions_.push_back(std::move(action));
    } else {
        const auto firstCancel = std::find_if(actions_.begin(), actions_.end(), [](const auto& a) {
            return a->style() == ImagePickerActionStyle::cancel;
        });
        actions_.insert(firstCancel, std::move(action));
    }
    sheetCollectionView().reloadData();
}

void SheetController::removeAllActions() {
    actions_.clear();
    sheetCollectionView().reloadData();
}

}  // namespace kartova
