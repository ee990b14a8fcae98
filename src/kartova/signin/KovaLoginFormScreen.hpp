#pragma once

#include "kartova/signin/KovaLoginScreen.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/TextField.hpp"

#include <memory>
#include <vector>

namespace kartova {

class MaterialDesignTextField;

/// Base of the walk-through pages built around a form of text fields: the form sits centred in
/// the safe area and moves with the keyboard by the page's rule, a tap beside the fields closes
/// the keyboard, and a password field may carry a show/hide button that fades in once something
/// is typed. The page keeps its own fields, layout and checks. Main thread only.
class KovaLoginFormScreen : public KovaLoginScreen, public ui::TextFieldDelegate {
public:
    /// How the keyboard handling's constant moves the form.
    enum class KeyboardLift {
        /// Clear of the Continue bar riding on the keyboard (devices without a home indicator).
        clearOfBar,
        /// Clear of the input accessory view on every device.
        clearOfAccessory,
        /// The constant as the keyboard handling gives it.
        asGiven,
    };

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

    ui::Float getConstraintConstant() const override;
    void setConstraintConstant(ui::Float constant) override;

    /// Shows the typed password, or hides it again, with the button's matching picture.
    virtual void toggleSecureInput();

    /// The password's show/hide button, on the pages that have one.
    std::shared_ptr<ui::Button> secureInputButton;
    std::shared_ptr<ui::View> stackView;

protected:
    /// `redocksBar`: once a tap beside the fields closed the keyboard, the Continue bar goes back
    /// to the bottom of the screen.
    explicit KovaLoginFormScreen(KeyboardLift lift, bool redocksBar = false);

    /// The fields a tap beside them takes the focus from.
    virtual std::vector<ui::Responder*> formResponders() const { return {}; }

    /// The page's own view element, with the walk-through's background under it.
    void setupPageBackground(const char* viewElement);
    /// The top of a form `height` high: centred in the safe area, moved by the keyboard.
    ui::Float centredFormTop(ui::Float height) const;
    /// The spacing between the rows of the roomier forms (closer on the smallest screen); sets
    /// the keyboard clearance that goes with it.
    ui::Float useRoomySpacing();
    /// Gives `field` the focus after `delay` seconds, while the page and the field live.
    void focusLater(double delay, const std::shared_ptr<ui::View>& field);

    /// A password field: hidden entry, no capitals, the placeholder from `placeholderKey`,
    /// reading from the language's side, themed by `element`; this page is its delegate.
    void setupSecretField(MaterialDesignTextField& field, const char* placeholderKey, const char* element);
    /// The pages' fields are filled boxes: the text and the placeholder keep off their edges.
    static void keepTextOffTheBox(MaterialDesignTextField& field);
    static constexpr ui::Float kFilledFieldTextInset = 12;
    /// Makes secureInputButton the show/hide button of `field`: hidden until the shopper types,
    /// themed by `hiddenElement` while the password is hidden and by `shownElement` while shown.
    void setupSecureInputButton(const std::shared_ptr<MaterialDesignTextField>& field, const char* hiddenElement,
                                const char* shownElement);
    /// While a request waits: the Continue bar shows its loading state and takes no taps.
    void showBarWaiting(bool waiting);
    /// While a request waits: the bar's loading state, and the whole page takes no touches.
    void showPageWaiting(bool waiting);
    /// Fades the show/hide button in or out; hidden it takes no taps.
    void showSecureInputButton(bool visible);

    ui::Float centerConstraint_ = 0;

private:
    KeyboardLift lift_;
    bool redocksBar_;
    std::weak_ptr<MaterialDesignTextField> secretField_;
    const char* hiddenElement_ = nullptr;
    const char* shownElement_ = nullptr;
};

}  // namespace kartova
