#include "kartova/categories/cells/FilterMainCell.hpp"

#include "kartova/categories/CategoryDataSourceManager.hpp"
#include "kartova/categories/cells/FilterCellsLayout.hpp"
#include "kartova/categories/cells/FilterClearCell.hpp"
#include "kartova/categories/cells/FilterLeafCell.hpp"
#include "kartova/categories/cells/FilterResetCell.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"

#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/text/Label.hpp"

namespace kartova {
namespace {

constexpr const char* kFilterArrowImage = "Shelf.Categories.Cells.Filter.ArrowImage";
constexpr const char* kFilterArrowTint = "Shelf.Categories.Cells.Filter.ArrowImageTintColor";
constexpr const char* kFilterIconPrefix = "Shelf.Categories.FilterIcons.";

template <typename Cell>
void registerFilterCellNib(ui::ScreenRegistry& registry, const char* name) {
    registry.registerNib(name, [](std::any&) -> std::shared_ptr<ui::View> { return ui::View::make<Cell>(); });
}

}  // namespace

ui::Rect filterCellFrame(const ui::Rect& leftToRight, ui::Float width) {
    if (!Utilities::isRTL()) return leftToRight;
    auto mirrored = leftToRight;
    mirrored.origin.x = width - leftToRight.maxX();
    return mirrored;
}

void addFilterTitle(ui::View& content, std::shared_ptr<ui::View>& container, std::shared_ptr<ui::Label>& title) {
    container = ui::View::make<ui::View>();
    title = ui::View::make<ui::Label>();
    title->setTextAlignment(ui::TextAlignment::center);
    content.addSubview(container);
    container->addSubview(title);
}

FilterMainCell::FilterMainCell() : FilterMainCell(ui::Rect{0, 0, 170, 60}) {}

FilterMainCell::FilterMainCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) { build(); }

void FilterMainCell::build() {
    title_ = ui::View::make<ui::Label>();
    subtitle_ = ui::View::make<ui::Label>();
    filterImage_ = ui::View::make<ui::ImageView>();
    arrowImage_ = ui::View::make<ui::ImageView>();
    filterImage_->setContentMode(ui::ContentMode::scaleAspectFit);
    arrowImage_->setContentMode(ui::ContentMode::scaleAspectFit);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{title_, subtitle_, filterImage_, arrowImage_}) {
        contentView()->addSubview(view);
    }
    title = title_;
    subtitle = subtitle_;
    filterImage = filterImage_;
    arrowImage = arrowImage_;
}

void FilterMainCell::registerNibs(ui::ScreenRegistry& registry) {
    registerFilterCellNib<FilterMainCell>(registry, FilterMainCell::kNibName);
    registerFilterCellNib<FilterGroupCell>(registry, FilterGroupCell::kNibName);
    registerFilterCellNib<FilterLeafCell>(registry, FilterLeafCell::kNibName);
    registerFilterCellNib<FilterClearCell>(registry, FilterClearCell::kNibName);
    // Registered under its own name by the browser, never shown.
    registerFilterCellNib<FilterResetCell>(registry, FilterResetCell::kNibName);
}

void FilterMainCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const auto size = bounds().size;
    constexpr ui::Float margin = 10;
    constexpr ui::Float icon = 24;
    constexpr ui::Float arrow = 14;
    const bool hasIcon = filterImage_ && !filterImage_->isHidden();
    const auto textX = margin + (hasIcon ? icon + 8 : 0);
    const auto textWidth = std::max<ui::Float>(0, size.width - textX - margin - arrow - 6);
    const bool hasSubtitle = subtitle_ && !subtitle_->text().empty();
    const auto titleHeight = 22.0;
    const auto subtitleHeight = 16.0;
    const auto block = titleHeight + (hasSubtitle ? subtitleHeight : 0);
    const auto top = (size.height - block) / 2;
    title_->setFrame(filterCellFrame({textX, top, textWidth, titleHeight}, size.width));
    subtitle_->setFrame(filterCellFrame({textX, top + titleHeight, textWidth, subtitleHeight}, size.width));
    filterImage_->setFrame(filterCellFrame({margin, (size.height - icon) / 2, icon, icon}, size.width));
    arrowImage_->setFrame(filterCellFrame({size.width - margin - arrow, (size.height - arrow) / 2, arrow, arrow}, size.width));
    // The arrow points the way the pages go: to the left in a right-to-left language. It turns
    // as a directional picture in the language's direction (a transform on top would turn it
    // back).
    arrowImage_->setFlipsImageForRightToLeftLayoutDirection(true);
    arrowImage_->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                                : ui::SemanticContentAttribute::forceLeftToRight);
    const auto alignment = Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left;
    title_->setTextAlignment(alignment);
    subtitle_->setTextAlignment(alignment);
}

void FilterMainCell::setCategory(const CategoryViewProtocol::Node& node) {
    if (const auto icon = filterImage.lock()) icon->setHidden(true);
    category = node;
    configureUI();
    setImage();
    if (category) {
        std::weak_ptr<ui::View> weakSelf = weak_from_this();
        category->setCompletionBlock([weakSelf] {
            if (const auto self = weakSelf.lock()) static_cast<FilterMainCell&>(*self).updateUI();
        });
    }
    updateUI();
}

void FilterMainCell::configureUI() {
    if (!category) return;
    layer().setBorderWidth(1);
    layer().setBorderColor(category->borderColor());
    setBackgroundColor(category->backgroundColor());
    if (const auto arrow = arrowImage.lock()) {
        ThemeBindings::set_tintColor(*arrow, std::string(kFilterArrowTint));
        ThemeBindings::set_image(*arrow, std::string(kFilterArrowImage));
    }
    configureTitle();
    configureSubtitle();
}

void FilterMainCell::configureTitle() {
    const auto label = title.lock();
    if (!label || !category) return;
    label->setFont(category->titleFont());
    label->setTextColor(category->titleColor());
}

void FilterMainCell::configureSubtitle() {
    const auto label = subtitle.lock();
    if (!label || !category) return;
    label->setFont(category->subtitleFont());
    label->setTextColor(category->subtitleColor());
}

void FilterMainCell::setImage() {
    const auto icon = filterImage.lock();
    if (!icon || !category) return;
    auto& resources = ResourceManager::shared();
    // An icon named after the filter is shown as drawn; one keyed by its id takes the cell's
    // tint. A filter with neither shows no icon (not the theme's error square).
    if (auto named = resources.UIImageBy(kFilterIconPrefix + category->categoryName(), false)) {
        icon->setImage(named);
        icon->setHidden(false);
    } else if (auto byId = resources.UIImageBy(kFilterIconPrefix + category->categoryId(), false)) {
        icon->setImage(byId->withRenderingMode(ui::Image::RenderingMode::alwaysTemplate));
        icon->setHidden(false);
    }
    setNeedsLayout();
}

void FilterMainCell::updateUI() {
    if (!category) return;
    if (const auto label = title.lock()) {
        label->setText(CategoryDataSourceManager::shared().getLocalizedTitle(*category));
    }
    uiSelect(category->isSelected(), category->isAvalible());
    if (const auto arrow = arrowImage.lock()) arrow->setHidden(!category->isSubCategoriesExist());
    setNeedsLayout();
}

void FilterMainCell::uiSelect(bool selected, bool isAvalible) {
    if (!category) return;
    layer().setBorderWidth(1);
    if (selected) {
        setBackgroundColor(category->selectedBackgroundColor());
        layer().setBorderColor(category->selectedBorderColor());
    } else if (isAvalible) {
        setBackgroundColor(category->backgroundColor());
        layer().setBorderColor(category->borderColor());
    } else {
        setBackgroundColor(category->disableBackgroundColor());
        layer().setBorderColor(category->disabledBorderColor());
    }
    if (const auto label = subtitle.lock()) label->setText(selected ? generateSubtitleString() : std::string());
    const auto colour = isAvalible || selected ? category->titleColor() : category->disabledTitleColor();
    if (const auto label = title.lock()) label->setTextColor(colour);
    if (const auto icon = filterImage.lock()) icon->setTintColor(colour);
}

std::string FilterMainCell::generateSubtitleString() const {
    if (!category) return {};
    std::string text;
    for (const auto& value : category->selectedFilters()) {
        if (!text.empty()) text += ", ";
        text += value->categoryName();
    }
    return text;
}

}  // namespace kartova
