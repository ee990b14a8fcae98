#pragma once

#include "ui/views/View.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace kartova::ui::finders {

/// True when the view is in a window, neither it nor an ancestor is hidden or below 0.01 alpha,
/// and some of it lies inside the window.
bool isVisible(const View& view);

/// Depth-first, front-most last (subview order), the root included.
View* byIdentifier(View& root, std::string_view identifier);
std::vector<View*> allByIdentifier(View& root, std::string_view identifier);
/// Visible views whose visible text (or accessibility label) equals `text`.
View* byText(View& root, std::string_view text);
std::vector<View*> allByText(View& root, std::string_view text);
/// Visible views whose visible text contains `fragment`.
std::vector<View*> allContainingText(View& root, std::string_view fragment);

template <typename T>
std::vector<T*> allOfType(View& root) {
    std::vector<T*> out;
    std::vector<View*> stack{&root};
    while (!stack.empty()) {
        View* v = stack.back();
        stack.pop_back();
        if (auto* t = dynamic_cast<T*>(v)) out.push_back(t);
        const auto& subs = v->subviews();
        for (auto it = subs.rbegin(); it != subs.rend(); ++it) stack.push_back(it->get());
    }
    return out;
}

template <typename T>
T* firstOfType(View& root) {
    auto all = allOfType<T>(root);
    return all.empty() ? nullptr : all.front();
}

/// An indented outline of the tree (type, identifier, frame, text), for failure messages.
std::string describe(const View& root);

}  // namespace kartova::ui::finders
