#pragma once

#include "kartova/categories/cells/CategorySubMainCell.hpp"

#include "ui/controls/ImageView.hpp"
#include "ui/layout/StackView.hpp"

#include <memory>
#include <optional>
#include <utility>

namespace kartova {

/// A filter node cell built in code: an image and the name side by side, centred, with a thin
/// themed border.
class CategoriesFilterMainCell : public CategorySubMainCell {
public:
    CategoriesFilterMainCell() : CategoriesFilterMainCell(ui::Rect{}) {}
    explicit CategoriesFilterMainCell(const ui::Rect& frame);
    const char* typeName() const override { return "CategoriesFilterMainCell"; }

    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::StackView> stackView;

protected:
    /// Builds the border, the stack, the image view and the name label.
    void buildContent(double spacing);
};

/// A filter value cell: like the main filter cell, and its colours and image follow its
/// selection while the value is available.
class CategoriesFilterChildCell : public CategoriesFilterMainCell {
public:
    using ImagePair = std::pair<std::shared_ptr<const ui::Image>, std::shared_ptr<const ui::Image>>;

    CategoriesFilterChildCell() : CategoriesFilterChildCell(ui::Rect{}) {}
    explicit CategoriesFilterChildCell(const ui::Rect& frame);
    const char* typeName() const override { return "CategoriesFilterChildCell"; }

    /// The image while unselected, then while selected.
    std::optional<ImagePair> filterImages;
    bool isAvailable = false;

    void setSelected(bool selected) override;
    void uiSelect(bool selected);
    void prepareForReuse() override;
};

}  // namespace kartova
