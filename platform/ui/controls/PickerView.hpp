#pragma once

#include "ui/views/View.hpp"

#include <optional>
#include <string>
#include <vector>

namespace kartova::ui {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual long numberOfComponents(PickerView& picker) = 0;
    virtual long numberOfRows(PickerView& picker, long component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::optional<std::string> titleForRow(PickerView& /*picker*/, long /*row*/, long /*component*/) {
        return std::nullopt;
    }
    virtual void didSelectRow(PickerView& /*picker*/, long /*row*/, long /*component*/) {}
    virtual Float rowHeight(PickerView& /*picker*/, long /*component*/) { return 32; }
};

/// Spinning wheels of rows. The data source and delegate are not owned. Selecting from code
/// tells nobody; a shopper's pick (pickRow) tells the delegate.
class PickerView : public View {
public:
    static constexpr Size kSize{320, 216};

    PickerView();
    explicit PickerView(const Rect& frame);

    const char* typeName() const override { return "PickerView"; }

    PickerViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(PickerViewDataSource* source);
    PickerViewDelegate* delegate() const { return delegate_; }
    void setDelegate(PickerViewDelegate* delegate) { delegate_ = delegate; }

    long numberOfComponents() const { return static_cast<long>(rows_.size()); }
    long numberOfRows(long component) const;
    /// -1 when the component has no rows (or does not exist).
    long selectedRow(long component) const;
    /// Clamped to the rows.
    void selectRow(long row, long component, bool animated = false);
    void reloadAllComponents();
    void reloadComponent(long component);
    /// The delegate's title of the row, if any.
    std::optional<std::string> title(long row, long component);

    /// What a shopper's pick does: selects and calls did-select-row.
    void pickRow(long row, long component);

    Size intrinsicContentSize() const override { return kSize; }

private:
    PickerViewDataSource* dataSource_ = nullptr;
    PickerViewDelegate* delegate_ = nullptr;
    std::vector<long> rows_;
    std::vector<long> selected_;
};

}  // namespace kartova::ui
