#include "kartova/multishelf/MultiShelfViewController.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/launch/HandWalkThrough.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"

#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/TableView.hpp"
#include "ui/views/TableViewCell.hpp"

namespace kartova {

namespace {

constexpr const char* kMultiShelfRowCell = "MultiShelfRowCell";

// One row: the category's name over the screen's width.
class MultiShelfRowCell : public ui::TableViewCell {
public:
    MultiShelfRowCell() {
        title = ui::View::make<ui::Label>();
        contentView()->addSubview(title);
    }
    const char* typeName() const override { return "MultiShelfRowCell"; }
    void layoutSubviews() override {
        ui::TableViewCell::layoutSubviews();
        title->setFrame(contentView()->bounds().insetBy(16, 0));
    }
    std::shared_ptr<ui::Label> title;
};

class MultiShelfRowsSource final : public ui::TableViewDataSource {
public:
    explicit MultiShelfRowsSource(const std::vector<MultiShelfRow>& rows) : rows_(rows) {}
    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(rows_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override {
        auto cell = std::dynamic_pointer_cast<MultiShelfRowCell>(table.dequeueReusableCell(kMultiShelfRowCell, indexPath));
        if (cell && static_cast<std::size_t>(indexPath.row()) < rows_.size()) {
            cell->title->setText(rows_[static_cast<std::size_t>(indexPath.row())].title);
        }
        return cell;
    }

private:
    const std::vector<MultiShelfRow>& rows_;
};

std::vector<std::string> multiShelfPadded(std::vector<std::string> ids) {
    ids.insert(ids.begin(), std::string(emptyStringID));
    ids.emplace_back(emptyStringID);
    return ids;
}

}  // namespace

void MultiShelfViewController::viewDidLoad() {
    KovaViewController::viewDidLoad();
    tableView = ui::View::make<ui::TableView>(view().bounds());
    tableView->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth | ui::AutoresizingMask::flexibleHeight);
    tableView->registerClass<MultiShelfRowCell>(kMultiShelfRowCell);
    view().addSubview(tableView);
    avatarImageView = ui::View::make<ui::ImageView>(ui::Rect{0, 0, 36, 36});
    initNavigationBar();
    setupUI();
    setPanGesture();
    loadData(1, focusedPRD);
}

void MultiShelfViewController::viewDidAppear(bool animated) {
    KovaViewController::viewDidAppear(animated);
    // The shelf's hand-hint model counts here too.
    if (walkThroughViewModel) walkThroughViewModel->startCounting();
}

void MultiShelfViewController::viewDidDisappear(bool animated) {
    KovaViewController::viewDidDisappear(animated);
    if (walkThroughViewModel) walkThroughViewModel->stopCounting();
}

void MultiShelfViewController::initNavigationBar() {}

void MultiShelfViewController::setupUI() {
    if (tableView) tableView->setRowHeight(64);
}

void MultiShelfViewController::setPanGesture() {
    if (panGesture) return;
    panGesture = std::make_shared<ui::PanGestureRecognizer>();
    view().addGestureRecognizer(panGesture);
}

void MultiShelfViewController::loadData(int /*depth*/, const std::string& /*targetPrd*/) {
    rows_.clear();
    if (shelfCategory) {
        const auto category = Manager::DBGetCategoryByPrimaryKey(db::Value(*shelfCategory));
        std::vector<Categories> siblings;
        if (category) {
            const auto parents = category->categoryParents();
            if (parents.count() > 0) {
                const auto children = parents.at(0).sortedChildren();
                for (std::size_t i = 0; i < children.count(); ++i) siblings.push_back(children.at(i));
            } else {
                siblings.push_back(*category);
            }
        }
        for (const auto& sibling : siblings) {
            rows_.push_back({sibling.categoryId(), sibling.categoryName(),
                             multiShelfPadded(sibling.getAvailableProductsPromoFirstIds())});
        }
    }
    if (!tableView) return;
    rowsSource_ = std::make_shared<MultiShelfRowsSource>(rows_);
    tableView->setDataSource(rowsSource_.get());
    tableView->reloadData();
}

void MultiShelfViewController::updateUserAvatarAtNavBar(std::shared_ptr<const ui::Image> withImage, bool /*animated*/) {
    if (avatarImageView && withImage) avatarImageView->setImage(std::const_pointer_cast<ui::Image>(withImage));
}

void MultiShelfViewController::didSelectRow(std::size_t row, const std::optional<std::string>& focusedProduct) {
    if (row >= rows_.size()) return;
    const auto& chosen = rows_[row];
    std::string focus = focusedProduct.value_or(chosen.paddedProductIds.size() > 2 ? chosen.paddedProductIds[1]
                                                                                   : std::string(emptyStringID));
    if (const auto shelf = delegate.lock()) shelf->prepareShelfFromMultishelf(focus, chosen.paddedProductIds, chosen.categoryId);
    if (auto* nav = navigationController()) nav->popViewController(true);
}

}  // namespace kartova
