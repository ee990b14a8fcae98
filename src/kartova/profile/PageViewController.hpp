#pragma once

#include "ui/controllers/PageViewController.hpp"

namespace kartova {

/// The page view the profile screen shows its account pages in, one at a time, scrolling
/// horizontally; the screen's tab bar switches them.
class PageViewController : public ui::PageViewController {
public:
    PageViewController() : ui::PageViewController(TransitionStyle::scroll, NavigationOrientation::horizontal) {}
    const char* typeName() const override { return "PageViewController"; }
};

}  // namespace kartova
