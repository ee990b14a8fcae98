#pragma once

#include "ui/controls/VisualEffectView.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string_view>

namespace kartova {

class LoadingButton;

/// The look of the app-wide popup container. Values are read at each call (the button-row
/// insets follow the screen width, the button order the active language's direction).
class PopupCustomizationProtocol {
public:
    /// The space between the popup's buttons, and the default stack spacing.
    static constexpr double kSpacing = 15;

    virtual ~PopupCustomizationProtocol() = default;

    virtual double viewCornerRadius() const = 0;
    virtual double spacing() const { return kSpacing; }
    virtual ui::EdgeInsets popupInsets() const = 0;
    /// Only left and right are used: the button row is the main stack's width minus these.
    virtual ui::EdgeInsets buttonStackInsets() const = 0;
    virtual double buttonsHeight() const = 0;
    virtual ui::Color viewsBackgroundColor() const = 0;
    virtual ui::VisualEffectView::BlurStyle bluringStyle() const = 0;
    virtual ui::Color popupBackgroundColor() const = 0;
    /// True exactly while the interface runs right to left.
    virtual bool invertedButtons() const;
    /// A new accept button titled by "KovaPopup.AcceptButtonTitleOk", with no action.
    virtual std::shared_ptr<LoadingButton> standardAcceptButton() const;
    /// A new cancel button titled by "KovaPopup.CancelButtonTitleCancel", with no action.
    virtual std::shared_ptr<ui::Button> standardCancelButton() const;
};

/// Full-width popup on a translucent white backdrop, buttons in a centred row.
class TransparentBackgroundPopupCustomization : public PopupCustomizationProtocol {
public:
    ui::EdgeInsets popupInsets() const override;
    ui::EdgeInsets buttonStackInsets() const override;
    double viewCornerRadius() const override { return 0; }
    double buttonsHeight() const override { return 43; }
    ui::VisualEffectView::BlurStyle bluringStyle() const override { return ui::VisualEffectView::BlurStyle::prominent; }
    ui::Color viewsBackgroundColor() const override { return ui::Color::clear(); }
    ui::Color popupBackgroundColor() const override { return ui::Color::white(1, 0.5); }
    bool invertedButtons() const override;
};

class WhiteBlurredBackgroundPopupCustomization : public PopupCustomizationProtocol {
public:
    ui::EdgeInsets popupInsets() const override;
    ui::EdgeInsets buttonStackInsets() const override;
    double viewCornerRadius() const override { return 0; }
    double buttonsHeight() const override { return 43; }
    ui::VisualEffectView::BlurStyle bluringStyle() const override { return ui::VisualEffectView::BlurStyle::prominent; }
    ui::Color viewsBackgroundColor() const override { return ui::Color::clear(); }
    ui::Color popupBackgroundColor() const override { return ui::Color::white(1, 0.5); }
};

/// The white blurred style with a row half as wide.
class WhiteBlurredBackgroundShortButtonPopupCustomization : public WhiteBlurredBackgroundPopupCustomization {
public:
    ui::EdgeInsets buttonStackInsets() const override;
};

/// The names by which a build picks a popup style.
class PopupCustomizationFactory {
public:
    enum class PopupCustomizationType { transparentBackground, whiteBlurredBackground, whiteBlurredBackgroundShortButton };

    static std::string_view toString(PopupCustomizationType type);
    /// Exact match of the raw value; none otherwise.
    static std::optional<PopupCustomizationType> fromString(std::string_view name);
    /// The style of a name; the white blurred style for any other text.
    static std::shared_ptr<PopupCustomizationProtocol> makeCustomization(std::string_view name);
};

}  // namespace kartova
