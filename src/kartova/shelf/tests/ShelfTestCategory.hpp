#pragma once

#include "kartova/query/CategoryViewProtocol.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kartova {

/// A category node of the browser for shelf tests: only its id, name and root flag matter.
class ShelfTestCategory : public CategoryViewProtocol {
public:
    explicit ShelfTestCategory(std::string id, bool root = false) : id_(std::move(id)), root_(root) {}
    std::string categoryId() const override { return id_; }
    std::int64_t categoryOrder() const override { return 0; }
    std::string categoryName() const override { return "Category " + id_; }
    Node parent() const override { return nullptr; }
    std::vector<Node> subCategories() const override { return {}; }
    bool isSubCategoriesExist() const override { return false; }
    bool isAvalible() const override { return true; }
    bool isSelected() const override { return false; }
    void imagesShelf(ImagesCallback) const override {}
    std::string categoryViewData() const override { return ""; }
    std::optional<Categories> model() const override { return std::nullopt; }
    bool isRoot() const override { return root_; }
    bool isFilter() const override { return false; }
    void select() override {}
    void deselect() override {}
    std::vector<Node> selectedFilters() const override { return {}; }
    ui::Color titleColor() const override { return {}; }
    ui::Color subtitleColor() const override { return {}; }
    ui::Color selectedTitleColor() const override { return {}; }
    ui::Color disabledTitleColor() const override { return {}; }
    ui::Color backgroundColor() const override { return {}; }
    ui::Color disableBackgroundColor() const override { return {}; }
    ui::Color selectedBackgroundColor() const override { return {}; }
    ui::Color borderColor() const override { return {}; }
    ui::Color selectedBorderColor() const override { return {}; }
    ui::Color disabledBorderColor() const override { return {}; }
    void setCompletionBlock(std::function<void()>) override {}
    void callCompletionBlock() override {}
    bool shouldScrollBack() const override { return false; }
    bool needsRecalculation() const override { return false; }

private:
    std::string id_;
    bool root_;
};

}  // namespace kartova
