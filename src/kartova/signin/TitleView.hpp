#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// The middle of the walk-through's navigation bar: the retailer's image, or the title of the
/// page on screen, cross-fading between the two. Right after creation the image shows.
class TitleView : public ui::View {
public:
    explicit TitleView(const ui::Rect& frame);
    const char* typeName() const override { return "TitleView"; }

    /// A key: the title bound to it fades in over the image (0.3 s). None: the image fades back
    /// and the title is cleared.
    void updateTitleView(const std::optional<std::string>& keyPath);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::ImageView>& retailerImage() const { return retailerImage_; }

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> retailerImage_;
};

}  // namespace kartova
