#pragma once

#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova::ui {

class TextField;

/// A search field in a bar: the field fills the bar less an 8 pt margin and shows the
/// placeholder while empty.
class SearchBar : public View {
public:
    static constexpr Float kHeight = 56;

    SearchBar();
    const char* typeName() const override { return "SearchBar"; }

    std::optional<std::string> placeholder() const;
    void setPlaceholder(std::optional<std::string> placeholder);
    const std::string& text() const;
    void setText(std::string text);
    TextField& searchTextField() const { return *field_; }

    void layoutSubviews() override;
    Size sizeThatFits(const Size& size) const override { return {size.width, kHeight}; }

private:
    std::shared_ptr<TextField> field_;
};

}  // namespace kartova::ui
