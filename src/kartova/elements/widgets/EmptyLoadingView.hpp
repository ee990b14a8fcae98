#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>

namespace kartova {

/// A plain white cover with a spinner in its middle, laid over content while it loads; the
/// owner hides or removes it afterwards.
class EmptyLoadingView : public ui::View {
public:
    explicit EmptyLoadingView(const ui::Rect& frame);

    const char* typeName() const override { return "EmptyLoadingView"; }
    const std::shared_ptr<ui::ActivityIndicatorView>& activityIndicator() const { return indicator_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ActivityIndicatorView> indicator_;
};

}  // namespace kartova
