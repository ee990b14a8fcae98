#include "ui/controls/SearchBar.hpp"

#include "ui/text/TextField.hpp"

namespace kartova::ui {

SearchBar::SearchBar() : field_(std::make_shared<TextField>()) { addSubview(field_); }

std::optional<std::string> SearchBar::placeholder() const { return field_->placeholder(); }

void SearchBar::setPlaceholder(std::optional<std::string> placeholder) { field_->setPlaceholder(std::move(placeholder)); }

const std::string& SearchBar::text() const { return field_->text(); }

void SearchBar::setText(std::string text) { field_->setText(std::move(text)); }

void SearchBar::layoutSubviews() {
    View::layoutSubviews();
    field_->setFrame(bounds().inset({8, 8, 8, 8}));
}

}  // namespace kartova::ui
