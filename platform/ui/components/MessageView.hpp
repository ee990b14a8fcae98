#pragma once

#include "ui/views/View.hpp"

#include <memory>
#include <string>

namespace kartova::ui {

class Button;
class Label;

/// The banner presenter's standard message: a card with a title, a body and an optional button,
/// coloured by its theme.
class MessageView : public View {
public:
    enum class Theme { info, success, warning, error };

    MessageView();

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
};

}  // namespace kartova::ui
