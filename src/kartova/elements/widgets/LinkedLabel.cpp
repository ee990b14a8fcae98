#include "kartova/elements/widgets/LinkedLabel.hpp"

#include "ui/app/Application.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/text/TextLayout.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace kartova {

namespace {

// An address the system may be asked to open: a web address with a host, no spaces. The texts
// come from the server, so other schemes (telephone, mail, other applications) are not opened.
// Matched by hand: the expression engine recurses per character, and the text may be long.
bool linkedLabelIsAddress(const std::string& address) {
    const auto startsWith = [&](std::string_view prefix) {
        return address.size() >= prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), address.begin(), [](char p, char c) {
                   return p == std::tolower(static_cast<unsigned char>(c));
               });
    };
    std::size_t host = 0;
    if (startsWith("https://")) host = 8;
    else if (startsWith("http://")) host = 7;
    else return false;
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    if (host == address.size() || isSpace(address[host]) || address[host] == '/' || address[host] == '?' ||
        address[host] == '#') {
        return false;
    }
    return std::none_of(address.begin() + static_cast<std::ptrdiff_t>(host), address.end(), isSpace);
}

}  // namespace

LinkedLabel::LinkedLabel() : LinkedLabel(ui::Rect{}) {}

LinkedLabel::LinkedLabel(const ui::Rect& frame) : ui::Label(frame) { initGesture(); }

void LinkedLabel::initGesture() {
    if (gesture_) return;
    // A press that reports its start and its end: the link lights up while the finger is down.
    auto press = std::make_shared<ui::LongPressGestureRecognizer>(
        [this](ui::GestureRecognizer& recognizer) { didTapAttributed(recognizer); });
    press->setMinimumPressDuration(0);
    gesture_ = press;
    addGestureRecognizer(gesture_);
    setUserInteractionEnabled(true);
}

void LinkedLabel::setAttributedString(ui::AttributedString text) {
    attributedString_ = std::move(text);
    linkedTextsByRange_.clear();
    selectedLinkRange_.reset();
    setAttributedText(*attributedString_);
}

void LinkedLabel::addLink(ui::TextRange range, std::string address) {
    linkedTextsByRange_[range] = std::move(address);
}

void LinkedLabel::addAttribute(const ui::TextAttributes& attributes, ui::TextRange range) {
    if (!attributedString_) return;
    attributedString_->addAttributes(attributes, range);
    setAttributedText(*attributedString_);
}

std::optional<std::size_t> LinkedLabel::indexOfCharacter(ui::Point point) const {
    if (attributedText().length() == 0) return std::nullopt;
    ui::TextLayoutStyle style;
    style.font = font();
    style.alignment = ui::TextAlignment::left;
    style.lineBreakMode = ui::LineBreakMode::byWordWrapping;
    style.numberOfLines = numberOfLines();
    const ui::TextLayout layout(effectiveAttributedText(), style, bounds().size);
    const ui::Rect used = layout.usedRect();
    if (!used.contains(point)) return std::nullopt;
    const ui::Size size = bounds().size;
    const ui::Point offset{0.5 * (size.width - used.width()) - used.minX(),
                           size.height - used.height() - used.minY()};
    return layout.characterIndexAt({point.x - offset.x, point.y - offset.y});
}

void LinkedLabel::didTapAttributed(ui::GestureRecognizer& recognizer) {
    using State = ui::GestureRecognizer::State;
    if (recognizer.state() == State::changed || !attributedString_) return;
    const auto index = indexOfCharacter(recognizer.locationIn(this));
    if (!index) return;
    ui::TextAttributes tint;
    tint.foregroundColor = tintColor();
    if (recognizer.state() == State::began) {
        for (const auto& [range, address] : linkedTextsByRange_) {
            if (range.location <= *index && *index < range.end()) {
                selectedLinkRange_ = range;
                ui::TextAttributes pressed;
                pressed.foregroundColor = tintColor().withAlpha(0.5);
                addAttribute(pressed, range);
                return;
            }
        }
        return;
    }
    if (!selectedLinkRange_) {
        addAttribute(tint, {0, attributedString_->length()});
        return;
    }
    // A release ends the press: the next one starts afresh.
    const ui::TextRange range = *selectedLinkRange_;
    selectedLinkRange_.reset();
    addAttribute(tint, range);
    const auto found = linkedTextsByRange_.find(range);
    const std::string address = found != linkedTextsByRange_.end() ? found->second : std::string();
    if (linkedLabelIsAddress(address)) ui::Application::shared().openURL(address);
}

void TopAlignedLabel::drawTextInRect(const ui::Rect& rect) {
    if (text().empty()) return ui::Label::drawTextInRect(rect);
    const ui::Float height = sizeThatFits(rect.size).height;
    ui::Label::drawTextInRect({0, 0, rect.width(), height});
}

void BottomAlignedLabel::drawTextInRect(const ui::Rect& rect) {
    if (text().empty()) return ui::Label::drawTextInRect(rect);
    const ui::Float height = sizeThatFits(rect.size).height;
    ui::Label::drawTextInRect({0, rect.minY() + rect.height() - height, rect.width(), height});
}

}  // namespace kartova
