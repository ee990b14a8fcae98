#include "kartova/richcontent/RichContentCustomizationLayer.hpp"

#include "kartova/richcontent/RichContentTopView.hpp"
#include "kartova/richcontent/RichContentView.hpp"

namespace kartova {

std::shared_ptr<RichContentView> DefaultRichContentCustomizationLayer::getRichContentView() {
    return RichContentView::create(false, false);
}

std::shared_ptr<RichContentTopView> DefaultRichContentCustomizationLayer::initRichContentTopView(const ui::Rect& frame) {
    return RichContentTopView::create(frame);
}

}  // namespace kartova
