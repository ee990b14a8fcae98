#include "kartova/elements/widgets/PromosLabel.hpp"

#include "kartova/keys/ThemeKeysProfilePopups.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/user/UserRelatedInfo.hpp"
#include "kartova/util/Utilities.hpp"
#include "render/ImageContext.hpp"
#include "ui/core/GraphicsContext.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/Path.hpp"

#include <string>

namespace kartova {

void PromosLabel::defaultSetup(ui::TextAlignment textAlignment) {
    setText("");
    setType(Type::continuous);
    setTextAlignment(textAlignment);
    setType(Utilities::isRTL() ? Type::rightLeft : Type::leftRight);
    setFadeLength(5.0);
    setTrailingBuffer(40.0);
    setAnimationCurve(ui::AnimationCurve::linear);
    setSpeed(SpeedLimit::rate(40.0));
    setBackgroundColor(ui::Color::clear());
}

std::shared_ptr<ui::Image> PromosLabel::getPromoImage(const ui::Color& color) {
    render::ImageContext context({8, 16}, false);
    context.context().fillPath(ui::Path::ovalIn({0, 5, 6, 6}), color);
    return context.image();
}

void PromosLabel::initPromos(const std::vector<Promotion>& promotions) {
    if (promotions.empty()) return;
    removeImage();
    setText("");
    const auto theme = ThemeManager::listDict();
    for (const auto& promotion : promotions) {
        // The kind's colour key is the prefix and the kind in decimal.
        const std::string key = keys::theme::ProductInfoView::PromotionCell::DotsColors::finalPath + std::to_string(promotion.promotionType());
        if (const auto color = ThemeManager::UIColorBy(key, theme.get())) {
            addImage(getPromoImage(*color), kDotPixelsPerPoint);
        }
        const auto& description = promotion.promotionDescription();
        addText(ui::AttributedString(" " + (promotionWording ? promotionWording(description) : description) + "  "));
    }
}

void CommentsLabel::configure(ui::TextAlignment textAlignment) {
    setText("");
    setType(Type::continuous);
    setTextAlignment(textAlignment);
    setFadeLength(5.0);
    setTrailingBuffer(40.0);
    setAnimationCurve(ui::AnimationCurve::linear);
    setSpeed(SpeedLimit::rate(40.0));
    setBackgroundColor(ui::Color::clear());
}

void CommentsLabel::add(const Comment& comment) {
    const std::string text = comment.text();
    const auto theme = ThemeManager::listDict();
    addImage(ThemeManager::UIImageBy(CommentThemes::commentImage, theme.get()), 1.0f);
    addText(ui::AttributedString(" " + text));
}

}  // namespace kartova
