#pragma once

#include "ui/views/TableView.hpp"

#include <memory>

namespace kartova {

/// Hears pressure-sensitive touches on a TouchedTableView. Each call is optional.
class TouchedTableViewDelegate {
public:
    virtual ~TouchedTableViewDelegate() = default;
    virtual void forceTouchBeginWithTouch(const ui::Touch& /*touch*/) {}
    /// `forcePower`: the touch's force over the largest it can report, 0 to 1.
    virtual void forceTouchMovedWithTouch(const ui::Touch& /*touch*/, double /*forcePower*/) {}
    virtual void forceTouchEndedWithTouch(const ui::Touch& /*touch*/) {}
};

/// A table that tells its delegate of the first touch of each begin, move and end, on screens
/// that measure touch force; cancelled touches are the table's own. Made in code only. Main
/// thread only.
class TouchedTableView : public ui::TableView {
public:
    explicit TouchedTableView(const ui::Rect& frame = {}) : ui::TableView(frame) {}

    const char* typeName() const override { return "TouchedTableView"; }

    /// Not owned: the screen that owns the table is usually its delegate.
    std::shared_ptr<TouchedTableViewDelegate> delegateTable() const { return delegate_.lock(); }
    void setDelegateTable(const std::shared_ptr<TouchedTableViewDelegate>& delegate) { delegate_ = delegate; }

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    /// The delegate, when touches carry force here and a touch is given.
    std::shared_ptr<TouchedTableViewDelegate> forceListener(const ui::TouchSet& touches) const;

    std::weak_ptr<TouchedTableViewDelegate> delegate_;
};

}  // namespace kartova
