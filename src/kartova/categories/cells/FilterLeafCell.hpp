#pragma once

#include "kartova/query/CategoryViewProtocol.hpp"

#include "ui/core/UiForward.hpp"
#include "ui/views/CollectionView.hpp"

#include <memory>

namespace kartova {

/// One filter value (a brand, an attribute value). Redraws from its node.
class FilterLeafCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kNibName = "FilterLeafCell";
    static constexpr const char* kReuseIdentifier = "CategoriesFilterLeafCell";

    FilterLeafCell();
    explicit FilterLeafCell(const ui::Rect& frame);
    const char* typeName() const override { return "FilterLeafCell"; }

    std::weak_ptr<ui::Label> title;
    /// The container the layout places the title in.
    std::weak_ptr<ui::View> mainView;
    CategoryViewProtocol::Node category;

    virtual void setCategory(const CategoryViewProtocol::Node& node);
    virtual void updateUI();
    virtual void uiSelect(bool selected, bool isAvaileble);

    void layoutSubviews() override;

protected:
    virtual void configureView();
    virtual void configureTitle();

private:
    void build();
    std::shared_ptr<ui::View> mainView_;
    std::shared_ptr<ui::Label> title_;
};

}  // namespace kartova
