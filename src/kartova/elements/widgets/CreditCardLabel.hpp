#pragma once

#include "ui/layers/ShapeLayers.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// A short text, such as a payment card's number or expiry date, shown as if embossed in metal:
/// the glyphs cut a striped grey-and-white gradient out, with a light edge above and a dark one
/// below. The text's font shrinks until the text fits. Made in code only.
class CreditCardLabel : public ui::View {
public:
    explicit CreditCardLabel(const ui::Rect& frame);

    const char* typeName() const override { return "CreditCardLabel"; }

    const std::string& text() const { return label_->text(); }
    void setText(std::string text) { label_->setText(std::move(text)); }
    /// Binds the text's font to a theme key path (none unbinds it).
    void set_font(std::optional<std::string> keyPath);
    int numberOfLines() const { return label_->numberOfLines(); }
    void setNumberOfLines(int lines) { label_->setNumberOfLines(lines); }

    const std::shared_ptr<ui::GradientLayer>& gradientLayer() const { return gradientLayer_; }
    /// The text, which is also the container's mask.
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }

    void layoutSubviews() override;
    std::string visibleText() const override { return text(); }

protected:
    virtual void setupGradientLayer();
    virtual void setupLabel();

private:
    std::shared_ptr<ui::GradientLayer> gradientLayer_;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::View> containerView_;
};

}  // namespace kartova
