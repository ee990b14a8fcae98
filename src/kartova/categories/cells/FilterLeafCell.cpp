#include "kartova/categories/cells/FilterLeafCell.hpp"

#include "kartova/categories/cells/FilterCellsLayout.hpp"
#include "kartova/util/Utilities.hpp"

#include "ui/layers/Layer.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

FilterLeafCell::FilterLeafCell() : FilterLeafCell(ui::Rect{0, 0, 170, 44}) {}

FilterLeafCell::FilterLeafCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) { build(); }

void FilterLeafCell::build() {
    addFilterTitle(*contentView(), mainView_, title_);
    mainView = mainView_;
    title = title_;
}

void FilterLeafCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const auto size = bounds().size;
    mainView_->setFrame({0, 0, size.width, size.height});
    title_->setFrame(filterCellFrame({8, 0, std::max<ui::Float>(0, size.width - 16), size.height}, size.width));
}

void FilterLeafCell::setCategory(const CategoryViewProtocol::Node& node) {
    category = node;
    if (const auto label = title.lock()) label->setText(category ? category->categoryName() : std::string());
    updateUI();
    if (category) {
        std::weak_ptr<ui::View> weakSelf = weak_from_this();
        category->setCompletionBlock([weakSelf] {
            if (const auto self = weakSelf.lock()) static_cast<FilterLeafCell&>(*self).updateUI();
        });
    }
}

void FilterLeafCell::updateUI() {
    if (!category) return;
    configureView();
    configureTitle();
    uiSelect(category->isSelected(), category->isAvalible());
}

void FilterLeafCell::configureView() {
    layer().setBorderWidth(1);
    layer().setBorderColor(category->borderColor());
    setBackgroundColor(category->backgroundColor());
}

void FilterLeafCell::configureTitle() {
    const auto label = title.lock();
    if (!label) return;
    label->setFont(category->titleFont());
    label->setTextColor(category->titleColor());
}

void FilterLeafCell::uiSelect(bool selected, bool isAvaileble) {
    if (!category) return;
    layer().setBorderWidth(1);
    if (selected) {
        setBackgroundColor(category->selectedBackgroundColor());
        layer().setBorderColor(category->selectedBorderColor());
    } else if (isAvaileble) {
        setBackgroundColor(category->backgroundColor());
        layer().setBorderColor(category->borderColor());
    } else {
        setBackgroundColor(category->disableBackgroundColor());
        layer().setBorderColor(category->disabledBorderColor());
    }
    const auto colour = isAvaileble || selected ? category->titleColor() : category->disabledTitleColor();
    if (const auto label = title.lock()) label->setTextColor(colour);
}

}  // namespace kartova
