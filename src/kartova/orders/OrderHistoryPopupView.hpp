#pragma once

#include "kartova/elements/base/SteppedProgressBar.hpp"
#include "ui/views/TableView.hpp"

#include <memory>

namespace kartova {

class DefaultOrderHistoryPopupCustomizationLayer;

/// One order's details in a compact table for a popup: the order header over the price summary,
/// then the delivery, the comment and the ordered products. The sections and cells come from the
/// shared popup layer, which the view attaches itself to when it is made. The header's status bar
/// asks the view for its step images, as the details screen answers its own bar.
class OrderHistoryPopupView : public ui::View,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public SteppedProgressBarDelegate {
public:
    /// Attaches to the shared popup layer and builds the table.
    static std::shared_ptr<OrderHistoryPopupView> create(const ui::Rect& frame);
    /// Attaches to the shared popup layer; the table is built at the first layout pass.
    static std::shared_ptr<OrderHistoryPopupView> createFromCoder();

    explicit OrderHistoryPopupView(const ui::Rect& frame = {});
    const char* typeName() const override { return "OrderHistoryPopupView"; }

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<DefaultOrderHistoryPopupCustomizationLayer> customizationLayer;

    virtual void setCustomizationLayer() {}
    virtual void setupUI() {}
    /// Builds the table once, then fits it to the view's bounds on every later call.
    virtual void setupTableView();
    virtual void registerCells() {}
    virtual void registerHeaders() {}
    virtual void setupCellHeights() {}

    void layoutSubviews() override;

    long numberOfSections(ui::TableView& tableView) override;
    long numberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> heightForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> heightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::optional<ui::Float> heightForFooterInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& tableView, long section) override;
    /// The layer's image of the step for its order (the cancel image for a cancelled one).
    std::shared_ptr<const ui::Image> progressBarImageAtIndex(SteppedProgressBar& bar, int index) override;

private:
    void attach();
};

}  // namespace kartova
