#include "kartova/elements/extensions/ViewAnimations.hpp"

#include "kartova/util/ManagerFeedback.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/animation/Transaction.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/text/FirstResponder.hpp"

namespace kartova::ViewAnimations {

void shakeFor(ui::View& view, int times, std::function<void()> completion) {
    ui::Transaction::begin();
    ui::Transaction::setCompletionBlock([completion = std::move(completion)] {
        if (completion) completion();
    });
    auto shake = ui::BasicAnimation::make("position");
    shake->duration = 0.07;
    shake->repeatCount = times;
    shake->autoreverses = true;
    const auto center = view.center();
    shake->fromValue = ui::Point{center.x - 5, center.y};
    shake->toValue = ui::Point{center.x + 5, center.y};
    view.layer().addAnimation(*shake, "position");
    Manager::generateFeedback(FeedbackType::error);
    ui::Transaction::commit();
}

void animateSize(ui::View& view, double duration, double scale, unsigned options, std::function<void(bool)> completion) {
    auto* target = &view;
    ui::View::animateKeyframes(
        duration, 0, options,
        [target, scale] {
            ui::View::addKeyframe(0, 1, [target, scale] { target->setTransform(ui::AffineTransform::scale(scale, scale)); });
        },
        [completion = std::move(completion)](bool finished) {
            if (completion) completion(finished);
        });
}

void animateTap(ui::View& view, double duration, double scale, std::function<void(bool)> completion) {
    Manager::generateFeedback(FeedbackType::medium);
    animateSize(view, duration, scale, ui::animationAutoreverse, std::move(completion));
    // The model value goes back at once: after the reversed animation the view keeps its size.
    view.setTransform(ui::AffineTransform::identity());
}

void check(ui::View& view, const std::vector<ui::Responder*>& responders, bool alternativeCondition, double delay,
           std::function<void()> action) {
    const auto runLater = [&] {
        Utilities::delay(delay, [action] {
            if (action) action();
        });
    };
    if (alternativeCondition) {
        ui::endEditing(view, true);
        runLater();
        return;
    }
    bool found = false;
    for (auto* responder : responders) {
        if (responder == nullptr || !responder->isFirstResponder()) continue;
        ui::endEditing(view, true);
        found = true;
        runLater();
    }
    if (!found && action) action();
}

bool isSubviewsFirstResponder(const ui::View& view) {
    for (const auto& subview : view.subviews()) {
        if (subview->isFirstResponder()) return true;
    }
    for (const auto& subview : view.subviews()) {
        if (isSubviewsFirstResponder(*subview)) return true;
    }
    return false;
}

}  // namespace kartova::ViewAnimations
