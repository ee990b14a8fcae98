#pragma once

#include "ui/controls/Control.hpp"

#include <optional>

namespace kartova::ui {

/// A row of dots, one per page. The dots are plain subviews (7 pt circles, 9 pt apart) that
/// callers may restyle; the control recolours them when the page changes and lays them out
/// centred, in the reading way (the first page rightmost in a right-to-left layout), unless a
/// subclass overrides layoutSubviews. A tap on the leading or trailing half moves one page back
/// or forward and sends value-changed.
class PageControl : public Control {
public:
    static constexpr Float kDotSize = 7;
    static constexpr Float kDotSpacing = 9;
    static constexpr Float kHeight = 37;

    PageControl();
    explicit PageControl(const Rect& frame);

    const char* typeName() const override { return "PageControl"; }

    long numberOfPages() const { return pages_; }
    void setNumberOfPages(long pages);
    /// Clamped to the pages.
    long currentPage() const { return current_; }
    void setCurrentPage(long page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides);
    const std::optional<Color>& pageIndicatorTintColor() const { return dotTint_; }
    void setPageIndicatorTintColor(std::optional<Color> color);
    const std::optional<Color>& currentPageIndicatorTintColor() const { return currentTint_; }
    void setCurrentPageIndicatorTintColor(std::optional<Color> color);

    /// The dot views, in page order.
    const std::vector<std::shared_ptr<View>>& dots() const { return dots_; }
    Size sizeForNumberOfPages(long pages) const;

    Size intrinsicContentSize() const override { return sizeForNumberOfPages(pages_); }
    Size sizeThatFits(const Size&) const override { return sizeForNumberOfPages(pages_); }
    void layoutSubviews() override;
    void endTracking(const Touch* touch, const Event* event) override;
    void tintColorDidChange() override { recolor(); }

private:
    void rebuild();
    void recolor();

    long pages_ = 0;
    long current_ = 0;
    bool hidesForSinglePage_ = false;
    std::optional<Color> dotTint_;
    std::optional<Color> currentTint_;
    std::vector<std::shared_ptr<View>> dots_;
};

}  // namespace kartova::ui
