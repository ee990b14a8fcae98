#pragma once

#include "kartova/categories/cells/CategorySubMainCell.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

class Retailer;

/// The tile of a logo category: the club logo of the retailer the category is named after.
class LogoCategoryCell : public CategorySubMainCell {
public:
    static constexpr const char* kReuseIdentifier = "LogoCategoryCell";

    LogoCategoryCell();
    explicit LogoCategoryCell(const ui::Rect& frame);
    const char* typeName() const override { return "LogoCategoryCell"; }

    std::shared_ptr<ui::View> viewWithImages;

    /// Removes the logo (the title stays).
    void clearCell();
    /// The logo area and the logo follow the size the grid gives the tile after making it.
    void layoutSubviews() override;
    void setImagesForMultiRetailer(const Retailer& source);
    std::shared_ptr<ui::ImageView> createImage(const ui::Rect& frame, const std::optional<std::string>& imageURL);

private:
    void setupUI(const ui::Rect& frame);
    /// The logo's place: centred on the tile's height, 25 points in from either side.
    ui::Rect logoFrame() const;
};

/// A tile with a scrolling title over an image area; its title changes colours when selected.
class ImageSeriesCategoryCell : public CategorySubMainCell {
public:
    static constexpr const char* kReuseIdentifier = "ImageSeriesCategoryCell";

    ImageSeriesCategoryCell();
    explicit ImageSeriesCategoryCell(const ui::Rect& frame);
    const char* typeName() const override { return "ImageSeriesCategoryCell"; }

    std::shared_ptr<ui::View> viewWithImages;

    void setSelected(bool selected) override;
};

}  // namespace kartova
