#include "ui/testkit/Finders.hpp"

#include "ui/app/Window.hpp"

#include <sstream>

namespace kartova::ui::finders {

namespace {

template <typename Fn>
void walk(View& v, Fn&& fn) {
    fn(v);
    for (const auto& sub : std::vector<std::shared_ptr<View>>(v.subviews())) walk(*sub, fn);
}

std::string textOf(const View& v) {
    std::string text = v.visibleText();
    return text.empty() ? v.accessibilityLabel() : text;
}

void describeInto(const View& v, int depth, std::ostringstream& out) {
    out << std::string(std::size_t(depth) * 2, ' ') << v.typeName();
    if (!v.accessibilityIdentifier().empty()) out << " #" << v.accessibilityIdentifier();
    out << " " << v.frame();
    if (v.isHidden()) out << " hidden";
    if (const auto text = textOf(v); !text.empty()) out << " \"" << text << "\"";
    out << "\n";
    for (const auto& sub : v.subviews()) describeInto(*sub, depth + 1, out);
}

}  // namespace

bool isVisible(const View& view) {
    const Window* window = view.window();
    if (!window) return false;
    for (const View* v = &view; v; v = v->superview()) {
        if (v->isHidden() || v->alpha() < 0.01) return false;
    }
    const Rect inWindow = view.convertRectTo(view.bounds(), nullptr);
    return inWindow.intersects(window->bounds());
}

View* byIdentifier(View& root, std::string_view identifier) {
    auto all = allByIdentifier(root, identifier);
    return all.empty() ? nullptr : all.front();
}

std::vector<View*> allByIdentifier(View& root, std::string_view identifier) {
    std::vector<View*> out;
    walk(root, [&](View& v) {
        if (v.accessibilityIdentifier() == identifier) out.push_back(&v);
    });
    return out;
}

View* byText(View& root, std::string_view text) {
    auto all = allByText(root, text);
    return all.empty() ? nullptr : all.front();
}

std::vector<View*> allByText(View& root, std::string_view text) {
    std::vector<View*> out;
    walk(root, [&](View& v) {
        if (textOf(v) == text && isVisible(v)) out.push_back(&v);
    });
    return out;
}

std::vector<View*> allContainingText(View& root, std::string_view fragment) {
    std::vector<View*> out;
    walk(root, [&](View& v) {
        const std::string text = textOf(v);
        if (!text.empty() && text.find(fragment) != std::string::npos && isVisible(v)) out.push_back(&v);
    });
    return out;
}

std::string describe(const View& root) {
    std::ostringstream out;
    describeInto(root, 0, out);
    return out.str();
}

}  // namespace kartova::ui::finders
