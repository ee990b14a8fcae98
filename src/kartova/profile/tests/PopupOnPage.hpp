#pragma once

#include "ui/controllers/ViewController.hpp"
#include "ui/views/View.hpp"

#include <memory>

namespace kartova::test {

/// A profile popup as a page shows it: 375 x 550, 20 below the top of `page`'s view, laid out.
inline void placeOnPage(ui::ViewController& page, const std::shared_ptr<ui::View>& popup) {
    popup->setFrame({0, 20, 375, 550});
    page.view().addSubview(popup);
    popup->layoutIfNeeded();
}

}  // namespace kartova::test
