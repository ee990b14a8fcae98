#pragma once

#include "kartova/categories/cells/CategorySubMainCell.hpp"
#include "ui/core/UiForward.hpp"

#include <cstdint>
#include <memory>
#include <optional>

namespace kartova {

/// The tile of an ordinary category: its name on one scrolling line and three product pictures
/// of the category under it, the middle one larger.
class ShelfCategoryCell : public CategorySubMainCell {
public:
    static constexpr const char* kReuseIdentifier = "ShelfCategoryCell";
    using ImagePair = CategoryViewProtocol::ImagePair;

    ShelfCategoryCell();
    explicit ShelfCategoryCell(const ui::Rect& frame);
    const char* typeName() const override { return "ShelfCategoryCell"; }

    std::shared_ptr<ui::StackView> viewWithImages;
    /// The shown node's id as a number (-999 when it is not one); the browser writes it.
    std::int64_t currentCategoryId = 0;

    /// Placeholders in every picture and the plain name style, before reuse.
    void clearCell();
    void setCategoryName();
    void setImagesForCategories();
    void setImage(const std::optional<ImagePair>& imageURLs, std::size_t atIndex);
    void setAccessibilityIdentifier(std::int64_t widthIndex);
    void setSelected(bool selected) override;

private:
    /// The name's colour for the node's kind and the tile's selection.
    void applyNameColour();
    void initCategoryTitle(const ui::Rect& frame);
    void initCategoryImageView(const ui::Rect& frame);
    void loadToUI(const CategoryViewProtocol::Node& askedFor, const std::vector<ImagePair>& result);
    void loadShadow(const std::string& shadowURL, const std::string& normalImageURL,
                    const std::shared_ptr<ui::ImageView>& intoImageView);
    std::shared_ptr<ui::ImageView> createImage(const ui::Rect& frame);
};

}  // namespace kartova
