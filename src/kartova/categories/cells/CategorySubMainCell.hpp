#pragma once

#include "kartova/query/CategoryViewProtocol.hpp"

#include "ui/views/CollectionView.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kartova {

class MarqueeLabel;

/// The base of the cells that draw one node of a browser level.
class CategorySubMainCell : public ui::CollectionViewCell {
public:
    using FilterGroup = std::pair<std::string, std::vector<std::string>>;

    CategorySubMainCell() = default;
    explicit CategorySubMainCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {}
    const char* typeName() const override { return "CategorySubMainCell"; }

    CategoryViewProtocol::Node category;
    std::optional<FilterGroup> filterGroup;
    /// The node's name; made by the subclasses.
    std::shared_ptr<MarqueeLabel> title;
    ui::Size imageSize{};
    bool avalibleCategory = true;
};

}  // namespace kartova
