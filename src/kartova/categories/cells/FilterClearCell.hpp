#pragma once

#include "kartova/query/CategoryViewProtocol.hpp"

#include "ui/core/UiForward.hpp"
#include "ui/views/CollectionView.hpp"

#include <memory>

namespace kartova {

/// The "Clear All" row of a filter group: looks enabled while its group has a selected value.
class FilterClearCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kNibName = "FilterClearCell";
    static constexpr const char* kReuseIdentifier = "CategoriesFilterClearCell";

    FilterClearCell();
    explicit FilterClearCell(const ui::Rect& frame);
    const char* typeName() const override { return "FilterClearCell"; }

    std::weak_ptr<ui::ImageView> clearImageView;
    std::weak_ptr<ui::Label> titleLabel;
    CategoryViewProtocol::Node category;

    virtual void setCategory(const CategoryViewProtocol::Node& node);
    virtual void setStatus(bool available);

    void layoutSubviews() override;

protected:
    virtual void setupUI();

private:
    void build();
    std::shared_ptr<ui::ImageView> clearImageView_;
    std::shared_ptr<ui::Label> titleLabel_;
};

}  // namespace kartova
