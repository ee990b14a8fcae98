#include "kartova/storepicker/SegmentCollectionView.hpp"

#include "kartova/keys/ThemeKeysStoreMap.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storepicker/SegmentItem.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace kartova {

using SegmentKeys = keys::theme::AppleMapsWithShops::SegmentView;

std::string capitalized(const std::string& text) {
    std::string out = text;
    bool wordStart = true;
    for (auto& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalpha(byte)) {
            c = static_cast<char>(wordStart ? std::toupper(byte) : std::tolower(byte));
            wordStart = false;
        } else {
            wordStart = byte < 0x80 && !std::isdigit(byte);
        }
    }
    return out;
}

namespace {

// A filter's name in the shopper's language; a filter the language files do not name shows its
// value, each word capitalised.
std::string shownTitle(const std::string& value) {
    if (const auto item = segmentItemFromString(value)) {
        auto text = ResourceManager::shared().LocalizedStringBy(titleKey(*item));
        if (!text.empty()) return text;
    }
    return capitalized(value);
}

}  // namespace

ui::Point SnappingCollectionViewLayout::targetContentOffset(const ui::Point& proposed, const ui::Point& velocity) const {
    const auto* view = collectionView();
    if (!view) return ui::CollectionViewFlowLayout::targetContentOffset(proposed, velocity);
    const double reference = proposed.x + view->contentInset().left;
    const auto bounds = view->bounds();
    const auto attributes = layoutAttributesForElements({proposed.x, 0, bounds.size.width, bounds.size.height});
    float best = std::numeric_limits<float>::max();
    double offset = 0;
    bool found = false;
    for (const auto& attribute : attributes) {
        const double distance = attribute.frame.origin.x - reference;
        if (std::abs(static_cast<float>(distance)) < best) {
            best = std::abs(static_cast<float>(distance));
            offset = distance;
            found = true;
        }
    }
    return found ? ui::Point{proposed.x + offset, proposed.y} : proposed;
}

SegmentCollectionViewCell::SegmentCollectionViewCell() {
    titleLabel = ui::View::make<ui::Label>();
    titleLabel->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_textColor(*titleLabel, std::string(SegmentKeys::textColor));
    ThemeBindings::set_font(*titleLabel, std::string(SegmentKeys::textFont));
    ThemeBindings::setS_backgroundColor(*titleLabel, std::string(SegmentKeys::backgroundColor));
    contentView()->addSubview(titleLabel);
}

void SegmentCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    titleLabel->setFrame(contentView()->bounds());
}

void SegmentCollectionViewCell::restyle(bool on) {
    std::weak_ptr<ui::Label> weak = titleLabel;
    ui::View::animate(0.2, [weak, on] {
        if (const auto label = weak.lock()) {
            ThemeBindings::setS_backgroundColor(*label, std::string(on ? SegmentKeys::selectedBackgroundColor : SegmentKeys::backgroundColor));
        }
    });
}

void SegmentCollectionViewCell::setSelected(bool selected) {
    ui::CollectionViewCell::setSelected(selected);
    restyle(selected);
}

void SegmentCollectionViewCell::setHighlighted(bool highlighted) {
    ui::CollectionViewCell::setHighlighted(highlighted);
    restyle(highlighted || isSelected());
}

SegmentCollectionView::SegmentCollectionView(const ui::Rect& frame, std::vector<std::string> names)
    : ui::View(frame), parameters(std::move(names)) {
    initCollectionView();
}

void SegmentCollectionView::initCollectionView() {
    auto layout = std::make_shared<SnappingCollectionViewLayout>();
    collectionView = ui::View::make<ui::CollectionView>(ui::Rect{0, 0, frame().size.width, frame().size.height}, layout);
    collectionView->setDataSource(this);
    collectionView->setDelegate(this);
    collectionView->setAllowsMultipleSelection(false);
    collectionView->setShowsHorizontalScrollIndicator(false);
    ThemeBindings::setT_backgroundColor(*collectionView, std::string(SegmentKeys::backgroundColor));
    collectionView->registerClass<SegmentCollectionViewCell>("SegmentCollectionViewCell");
    layout->setScrollDirection(ui::ScrollDirection::horizontal);
    // The filters start on the reading side: in a right-to-left language the first one is at the
    // right end.
    layout->setFlipsHorizontallyInOppositeLayoutDirection(true);
    collectionView->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                                   : ui::SemanticContentAttribute::forceLeftToRight);
    layout->setItemSize(itemSize());
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    collectionView->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    collectionView->setAccessibilityIdentifier("StorePicker_segments");
    addSubview(collectionView);
}

void SegmentCollectionView::layoutSubviews() {
    ui::View::layoutSubviews();
    collectionView->setFrame(bounds());
}

ui::Size SegmentCollectionView::itemSize() const {
    if (!collectionView || parameters.empty()) return {};
    const auto size = collectionView->frame().size;
    return {size.width / static_cast<double>(std::min<std::size_t>(parameters.size(), 3)), size.height};
}

std::vector<std::string> SegmentCollectionView::selectedParameters() const {
    std::vector<std::string> names;
    if (!collectionView) return names;
    for (const auto& path : collectionView->indexPathsForSelectedItems()) {
        if (path.item >= 0 && static_cast<std::size_t>(path.item) < parameters.size()) {
            names.push_back(parameters[static_cast<std::size_t>(path.item)]);
        }
    }
    return names;
}

std::shared_ptr<ui::CollectionViewCell> SegmentCollectionView::cellForItemAt(ui::CollectionView& view,
                                                                            const ui::IndexPath& indexPath) {
    auto cell = view.dequeueReusableCell("SegmentCollectionViewCell", indexPath);
    auto* segment = dynamic_cast<SegmentCollectionViewCell*>(cell.get());
    if (!segment) return std::make_shared<ui::CollectionViewCell>();
    if (indexPath.item >= 0 && static_cast<std::size_t>(indexPath.item) < parameters.size()) {
        segment->titleLabel->setText(shownTitle(parameters[static_cast<std::size_t>(indexPath.item)]));
    }
    return cell;
}

bool SegmentCollectionView::shouldSelectItemAt(ui::CollectionView& view, const ui::IndexPath& indexPath) {
    const auto index = indexPath.item;
    if (index < 0 || static_cast<std::size_t>(index) >= parameters.size()) return false;
    const std::string name = parameters[static_cast<std::size_t>(index)];
    const auto* cell = view.cellForItem(indexPath);
    if (cell && cell->isSelected()) {
        view.deselectItem(indexPath, true);
        if (const auto receiver = delegate.lock()) receiver->didDeselectSegment(index, name);
    } else {
        view.selectItem(indexPath, true, 0);
        if (const auto receiver = delegate.lock()) receiver->didSelectSegment(index, name);
    }
    return false;
}

}  // namespace kartova
