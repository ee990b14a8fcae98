#pragma once

#include "ui/components/BannerPresenter.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <string>

namespace kartova::ui {

class Button;
class Label;

/// The banner presenter's standard message: a card with a title, a body and an optional button,
/// coloured by its theme; or, in the status-line layout, one line of body text (shrunk to fit)
/// with the button at its end, 40 points high. Banners of equal title and body are duplicates.
class MessageView : public View, public BannerIdentifiable {
public:
    enum class Theme { info, success, warning, error };
    enum class Layout { card, statusLine };
    static constexpr Float kStatusLineHeight = 40;

    explicit MessageView(Layout layout = Layout::card);
    Layout layout() const { return layout_; }
    std::string bannerId() const override;

    void configureContent(std::string title, std::string body);
    void configureTheme(Theme theme);
    Theme theme() const { return theme_; }

    Label& titleLabel() const { return *title_; }
    Label& bodyLabel() const { return *body_; }
    Button& button() const { return *button_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<Label> title_;
    std::shared_ptr<Label> body_;
    std::shared_ptr<Button> button_;
    Theme theme_ = Theme::info;
    Layout layout_;
};

}  // namespace kartova::ui
