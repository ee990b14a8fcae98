#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>

namespace kartova {

/// The base of the session-expired views.
class KovaSessionExpiredView : public ui::View {
public:
    const char* typeName() const override { return "KovaSessionExpiredView"; }
};

/// What the session-expired screen shows: an icon, a title, an explanation, and the button the
/// login variant hands over, 40 points above the bottom of the safe area. Its looks and texts
/// follow the theme and the language.
class DefaultSessionExpiredView : public KovaSessionExpiredView {
public:
    DefaultSessionExpiredView();
    const char* typeName() const override { return "DefaultSessionExpiredView"; }

    /// A new view, dressed from the theme and the language files.
    static std::shared_ptr<DefaultSessionExpiredView> initSessionExpiredView();
    /// Adds the button: centred, 45 high, a third of the view's width, capsule-shaped.
    void addContinueButton(std::shared_ptr<ui::Button> button);
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> iconImageView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::TextView> descriptionLabel;
    std::shared_ptr<ui::Button> continueButton;
};

}  // namespace kartova
