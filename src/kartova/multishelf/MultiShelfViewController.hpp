#pragma once

#include "kartova/elements/base/KovaViewController.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::ui {
class Image;
class ImageView;
class Label;
class PanGestureRecognizer;
class TableView;
class TableViewDataSource;
}  // namespace kartova::ui

namespace kartova {

class HandWalkThroughShelfViewModel;

/// What the multi-shelf screen hands back to the shelf it was opened from.
class MultiShelfDelegate {
public:
    virtual ~MultiShelfDelegate() = default;
    /// The shopper picked a row: its focused product, its padded id list ("-999" at both ends)
    /// and its category id.
    virtual void prepareShelfFromMultishelf(const std::string& focusedProduct,
                                            const std::vector<std::string>& shelfProducts,
                                            const std::string& categoryID) = 0;
};

/// One row of the stacked shelves: a category and its products as a padded id list.
struct MultiShelfRow {
    std::string categoryId;
    std::string title;
    std::vector<std::string> paddedProductIds;
};

/// The categories around the shelf's category as stacked shelves. This holds what the shelf
/// drives: the rows of the sibling categories, the hand-hint count while on screen, and the
/// pick of a row that takes the shopper back to the shelf.
class MultiShelfViewController : public KovaViewController {
public:
    const char* typeName() const override { return "MultiShelfViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    std::weak_ptr<MultiShelfDelegate> delegate;
    std::optional<std::string> shelfCategory;
    std::string focusedPRD;
    std::string focusedCategory;
    std::shared_ptr<HandWalkThroughShelfViewModel> walkThroughViewModel;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::ImageView> avatarImageView;
    std::shared_ptr<ui::PanGestureRecognizer> panGesture;

    void initNavigationBar();
    void setupUI();
    void setPanGesture();
    /// Rebuilds the rows: the categories beside `shelfCategory` under its parent (depth 1), or
    /// the category alone when it has no parent.
    void loadData(int depth, const std::string& targetPrd);
    void updateUserAvatarAtNavBar(std::shared_ptr<const ui::Image> withImage, bool animated);

    const std::vector<MultiShelfRow>& rows() const { return rows_; }
    /// A row was chosen with one of its products in front: back to the shelf with it.
    void didSelectRow(std::size_t row, const std::optional<std::string>& focusedProduct);

private:
    std::vector<MultiShelfRow> rows_;
    std::shared_ptr<ui::TableViewDataSource> rowsSource_;
};

}  // namespace kartova
