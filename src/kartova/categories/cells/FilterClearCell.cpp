#include "kartova/categories/cells/FilterClearCell.hpp"

#include "kartova/categories/cells/FilterCellsLayout.hpp"
#include "kartova/resources/ThemeBindings.hpp"

#include "ui/controls/ImageView.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

FilterClearCell::FilterClearCell() : FilterClearCell(ui::Rect{0, 0, 170, 44}) {}

FilterClearCell::FilterClearCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) { build(); }

void FilterClearCell::build() {
    clearImageView_ = ui::View::make<ui::ImageView>();
    clearImageView_->setContentMode(ui::ContentMode::scaleAspectFit);
    titleLabel_ = ui::View::make<ui::Label>();
    contentView()->addSubview(clearImageView_);
    contentView()->addSubview(titleLabel_);
    clearImageView = clearImageView_;
    titleLabel = titleLabel_;
}

void FilterClearCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const auto size = bounds().size;
    constexpr ui::Float icon = 18;
    // The icon and the title centred together as one row.
    const auto textWidth = std::min<ui::Float>(titleLabel_->intrinsicContentSize().width, size.width - icon - 26);
    const auto rowWidth = icon + 6 + std::max<ui::Float>(0, textWidth);
    const auto x = (size.width - rowWidth) / 2;
    clearImageView_->setFrame(filterCellFrame({x, (size.height - icon) / 2, icon, icon}, size.width));
    titleLabel_->setFrame(filterCellFrame({x + icon + 6, 0, std::max<ui::Float>(0, textWidth), size.height}, size.width));
}

void FilterClearCell::setCategory(const CategoryViewProtocol::Node& node) {
    category = node;
    setupUI();
    if (category) {
        std::weak_ptr<ui::View> weakSelf = weak_from_this();
        category->setCompletionBlock([weakSelf] {
            const auto view = weakSelf.lock();
            if (!view) return;
            auto& self = static_cast<FilterClearCell&>(*view);
            if (self.category) self.setStatus(self.category->isAvalible());
        });
        setStatus(category->isAvalible());
    }
}

void FilterClearCell::setupUI() {
    if (!category) return;
    if (const auto label = titleLabel.lock()) {
        ThemeBindings::set_text(*label, std::string("Shelf.Categories.FilterCell.ResetText"));
        label->setFont(category->titleFont());
    }
    if (const auto icon = clearImageView.lock()) {
        ThemeBindings::set_image(*icon, std::string("Shelf.Categories.Cells.Clear.CellImage"));
    }
    setBackgroundColor(category->backgroundColor());
    layer().setBorderWidth(1);
    layer().setBorderColor(category->borderColor());
    setStatus(category->isAvalible());
    setNeedsLayout();
}

void FilterClearCell::setStatus(bool available) {
    if (!category) return;
    const auto colour = available ? category->titleColor() : category->disabledTitleColor();
    if (const auto label = titleLabel.lock()) label->setTextColor(colour);
    if (const auto icon = clearImageView.lock()) icon->setTintColor(colour);
}

}  // namespace kartova
