#pragma once

#include "kartova/query/CategoryViewProtocol.hpp"

#include "ui/core/UiForward.hpp"
#include "ui/views/CollectionView.hpp"

#include <memory>
#include <string>

namespace kartova {

/// A filter that leads to a further page (a range, a two-level filter): its title, the values
/// chosen in it, an optional icon and an arrow while it has sub-nodes. Redraws from its node.
class FilterMainCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kNibName = "FilterMainCell";
    static constexpr const char* kReuseIdentifier = "CategoriesFilterMainCell";

    FilterMainCell();
    explicit FilterMainCell(const ui::Rect& frame);
    const char* typeName() const override { return "FilterMainCell"; }

    /// Registers the nibs of every filter cell.
    static void registerNibs(ui::ScreenRegistry& registry);

    std::weak_ptr<ui::Label> subtitle;
    std::weak_ptr<ui::ImageView> filterImage;
    std::weak_ptr<ui::ImageView> arrowImage;
    std::weak_ptr<ui::Label> title;
    CategoryViewProtocol::Node category;

    virtual void setCategory(const CategoryViewProtocol::Node& node);
    virtual void updateUI();
    virtual void uiSelect(bool selected, bool isAvalible);
    /// The names of the node's selected values, joined by ", ".
    virtual std::string generateSubtitleString() const;

    void layoutSubviews() override;

protected:
    virtual void configureUI();
    virtual void configureTitle();
    virtual void configureSubtitle();
    virtual void setImage();

private:
    void build();
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> subtitle_;
    std::shared_ptr<ui::ImageView> filterImage_;
    std::shared_ptr<ui::ImageView> arrowImage_;
};

/// A grouping filter: the main cell from a nib of its own.
class FilterGroupCell : public FilterMainCell {
public:
    static constexpr const char* kNibName = "FilterGroupCell";
    static constexpr const char* kReuseIdentifier = "CategoriesFilterGroupCell";
    using FilterMainCell::FilterMainCell;
    const char* typeName() const override { return "FilterGroupCell"; }
};

}  // namespace kartova
