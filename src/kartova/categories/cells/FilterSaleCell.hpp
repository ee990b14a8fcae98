#pragma once

#include "kartova/query/CategoryViewProtocol.hpp"

#include "ui/core/UiForward.hpp"
#include "ui/views/CollectionView.hpp"

#include <memory>

namespace kartova {

/// A sale filter value cell kept for retailers' layouts: it has the value cell's outlets and
/// operation slots, and none of them does anything here. Nothing in the browser shows it.
class FilterSaleCell : public ui::CollectionViewCell {
public:
    FilterSaleCell();
    explicit FilterSaleCell(const ui::Rect& frame);
    const char* typeName() const override { return "FilterSaleCell"; }

    std::weak_ptr<ui::Label> title;
    std::weak_ptr<ui::View> mainView;
    CategoryViewProtocol::Node category;

    virtual void configureUI() {}
    virtual void configureView() {}
    virtual void configureTitle() {}
    virtual void setTitle() {}
    virtual void setCategory(const CategoryViewProtocol::Node& /*node*/) {}
    virtual void updateUI() {}
    virtual void uiSelect(bool /*selected*/, bool /*isAvaileble*/) {}

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> mainView_;
    std::shared_ptr<ui::Label> title_;
};

}  // namespace kartova
