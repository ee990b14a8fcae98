#pragma once

#include "kartova/categories/CategoryViewProtocol.hpp"

#include "ui/views/CollectionView.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kartova {

class MarqueeLabel;

/// Base of the category tiles of the browser.
class CategorySubMainCell : public ui::CollectionViewCell {
public:
    CategorySubMainCell() = default;
    explicit CategorySubMainCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {}
    const char* typeName() const override { return "CategorySubMainCell"; }

    CategoryViewProtocol::Node category;
    /// A filter group's key and values, for tiles that show one.
    std::optional<std::pair<std::string, std::vector<std::string>>> filterGroup;
    std::shared_ptr<MarqueeLabel> title;
    ui::Size imageSize;
    /// Pictures are drawn in grey while this is false.
    bool avalibleCategory = true;
};

}  // namespace kartova
