#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>

namespace kartova {

/// Stands in for the rich content pager when there are no contents: an image, a title and a
/// subtitle from the theme and language files, stacked and centred. Main thread.
class RichContentEmptyView : public ui::View {
public:
    static constexpr double widthTotal = 216;
    static constexpr double heightPercentage = 0.8;

    explicit RichContentEmptyView(const ui::Rect& frame = {});
    const char* typeName() const override { return "RichContentEmptyView"; }

    const std::shared_ptr<ui::StackView>& mainStackView() const { return mainStackView_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& subtitleLabel() const { return subtitleLabel_; }

private:
    void setupUI();
    std::shared_ptr<ui::StackView> mainStackView_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> subtitleLabel_;
};

}  // namespace kartova
