#pragma once

#include "ui/controls/Control.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/AttributedString.hpp"
#include "ui/text/Label.hpp"

#include <map>
#include <optional>
#include <string>

namespace kartova::ui {

/// A control with per-state titles, images and background images.
///
/// A value unset for the current state falls back to the normal state's. The image sits left
/// of the title (right of it when the button's effective direction is right to left); together
/// they are placed in the content rect by the content alignments. Title
/// and image edge insets shift their element without changing the button's size: centred
/// content moves by half the difference of opposite insets, edge-aligned content by the inset on
/// its side. System buttons draw titles in the tint colour (dimmed while highlighted, grey when
/// disabled); custom buttons in white.
class Button : public Control {
public:
    enum class ButtonType { custom, system };

    explicit Button(ButtonType type = ButtonType::system);
    /// A custom button.
    explicit Button(const Rect& frame);

    const char* typeName() const override { return "Button"; }
    ButtonType buttonType() const { return type_; }

    void setTitle(std::optional<std::string> title, unsigned state = controlStateNormal);
    void setAttributedTitle(std::optional<AttributedString> title, unsigned state = controlStateNormal);
    void setTitleColor(std::optional<Color> color, unsigned state = controlStateNormal);
    void setImage(std::shared_ptr<const Image> image, unsigned state = controlStateNormal);
    void setBackgroundImage(std::shared_ptr<const Image> image, unsigned state = controlStateNormal);

    std::optional<std::string> titleForState(unsigned state) const;
    std::optional<AttributedString> attributedTitleForState(unsigned state) const;
    Color titleColorForState(unsigned state) const;
    std::shared_ptr<const Image> imageForState(unsigned state) const;
    std::shared_ptr<const Image> backgroundImageForState(unsigned state) const;

    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    std::optional<AttributedString> currentAttributedTitle() const { return attributedTitleForState(state()); }
    Color currentTitleColor() const { return titleColorForState(state()); }
    std::shared_ptr<const Image> currentImage() const { return imageForState(state()); }
    std::shared_ptr<const Image> currentBackgroundImage() const { return backgroundImageForState(state()); }

    Label& titleLabel() const { return *titleLabel_; }
    ImageView& imageView() const { return *imageView_; }
    ImageView& backgroundImageView() const { return *backgroundView_; }

    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(EdgeInsets insets);
    EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(EdgeInsets insets);
    EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(EdgeInsets insets);

    virtual Rect backgroundRectForBounds(const Rect& bounds) const { return bounds; }
    virtual Rect contentRectForBounds(const Rect& bounds) const { return bounds.inset(contentInsets_); }
    virtual Rect titleRectForContentRect(const Rect& contentRect) const;
    virtual Rect imageRectForContentRect(const Rect& contentRect) const;

    void layoutSubviews() override;
    Size intrinsicContentSize() const override;
    Size sizeThatFits(const Size& size) const override;
    std::string visibleText() const override;
    void tintColorDidChange() override { updateAppearance(); }

protected:
    void stateDidChange() override { updateAppearance(); }

private:
    struct StateValues {
        std::optional<std::string> title;
        std::optional<AttributedString> attributedTitle;
        std::optional<Color> titleColor;
        std::shared_ptr<const Image> image;
        std::shared_ptr<const Image> backgroundImage;
    };
    template <typename Field>
    const Field* lookup(unsigned state, Field StateValues::*field) const;
    void setup();
    void updateAppearance();
    Size titleSize() const;
    Size imageSize() const;
    Rect place(const Rect& content, Size size, Float offsetX, const EdgeInsets& insets, Float groupWidth) const;

    ButtonType type_;
    std::map<unsigned, StateValues> values_;
    std::shared_ptr<ImageView> backgroundView_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Label> titleLabel_;
    EdgeInsets contentInsets_;
    EdgeInsets titleInsets_;
    EdgeInsets imageInsets_;
};

}  // namespace kartova::ui
