#include "kartova/categories/cells/CategoriesFilterCells.hpp"

#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeBindings.hpp"

#include "ui/core/Color.hpp"
#include "ui/layout/LayoutConstraint.hpp"

#include <string>

namespace kartova {
namespace {

using CategoriesFilterCellsKeys = keys::theme::Categories::Cells::Category;

}  // namespace

CategoriesFilterMainCell::CategoriesFilterMainCell(const ui::Rect& frame) : CategorySubMainCell(frame) {
    buildContent(32);
}

void CategoriesFilterMainCell::buildContent(double spacing) {
    layer().setBorderWidth(0.4);
    ThemeBindings::set_borderColor(layer(), std::string(CategoriesFilterCellsKeys::borderColor));
    setBackgroundColor(ui::Color::white());

    if (!stackView) {
        stackView = ui::View::make<ui::StackView>(ui::Rect{});
        stackView->setAxis(ui::LayoutConstraintAxis::horizontal);
        stackView->setDistribution(ui::StackViewDistribution::fill);
        stackView->setAlignment(ui::StackViewAlignment::center);
        stackView->setSpacing(spacing);
        addSubview(stackView);
        stackView->setTranslatesAutoresizingMaskIntoConstraints(false);
        ui::LayoutConstraint::activate({
            stackView->centerXAnchor().constraintEqualTo(centerXAnchor()),
            stackView->centerYAnchor().constraintEqualTo(centerYAnchor()),
            stackView->heightAnchor().constraintEqualTo(heightAnchor(), 1, 0),
        });
    }
    if (!imageView) {
        imageView = ui::View::make<ui::ImageView>(ui::Rect{});
        imageView->setContentMode(ui::ContentMode::scaleAspectFit);
        stackView->addArrangedSubview(imageView);
        imageView->setTranslatesAutoresizingMaskIntoConstraints(false);
        ui::LayoutConstraint::activate({
            imageView->heightAnchor().constraintEqualTo(imageView->widthAnchor(), 1, 0),
            imageView->heightAnchor().constraintEqualToConstant(25),
        });
    }
    if (!title) {
        title = ui::View::make<MarqueeLabel>(frame());
        title->setTextAlignment(ui::TextAlignment::center);
        // The name wraps instead of scrolling.
        title->setLabelize(true);
        title->setNumberOfLines(0);
        title->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
        ThemeBindings::set_textColor(*title, std::string(CategoriesFilterCellsKeys::catNameTextColor));
        ThemeBindings::set_font(*title, std::string(CategoriesFilterCellsKeys::catNameTextFont));
        stackView->addArrangedSubview(title);
    }
}

CategoriesFilterChildCell::CategoriesFilterChildCell(const ui::Rect& frame) : CategoriesFilterMainCell(frame) {
    stackView->setSpacing(10);
    ThemeBindings::setS_tintColor(*imageView, std::string(CategoriesFilterCellsKeys::catNameTextColor));
}

void CategoriesFilterChildCell::setSelected(bool selected) {
    CategoriesFilterMainCell::setSelected(selected);
    std::weak_ptr<ui::View> weakSelf = weak_from_this();
    ui::View::animate(0.2, [weakSelf, selected] {
        if (const auto self = std::static_pointer_cast<CategoriesFilterChildCell>(weakSelf.lock())) {
            self->uiSelect(selected);
        }
    });
}

void CategoriesFilterChildCell::uiSelect(bool selected) {
    // A value that matches no product keeps its looks whatever its selection.
    if (!isAvailable) return;
    ThemeBindings::setT_backgroundColor(*contentView(), std::string(selected ? CategoriesFilterCellsKeys::selectedCatLabelBackgroundColor
                                                                              : CategoriesFilterCellsKeys::catLabelBackgroundColor));
    if (filterImages) imageView->setImage(selected ? filterImages->second : filterImages->first);
    const auto colourKey = std::string(selected ? CategoriesFilterCellsKeys::selectedCatNameTextColor : CategoriesFilterCellsKeys::catNameTextColor);
    if (title) ThemeBindings::set_textColor(*title, colourKey);
    ThemeBindings::setS_tintColor(*imageView, colourKey);
}

void CategoriesFilterChildCell::prepareForReuse() {
    CategoriesFilterMainCell::prepareForReuse();
    imageView->setImage(nullptr);
    if (title) title->setText(std::string());
    filterImages.reset();
}

}  // namespace kartova
