#include "kartova/elements/widgets/StagedProgressButton.hpp"

#include <algorithm>

namespace kartova {

StagedProgressButton::StagedProgressButton(const ui::Rect& frame) : ProgressButton(frame) {
    // The base made its own fill before this class existed; the bar replaces it.
    initProgressView();
}

StagedProgressButton::~StagedProgressButton() { dispose(); }

void StagedProgressButton::initProgressView() {
    const ui::Rect f = frame();
    installProgressView({Utilities::isRTL() ? f.width() : 0, f.height() - 4, 0, 4});
}

void StagedProgressButton::configure(std::vector<ProgressButtonStage> stages) {
    std::stable_sort(stages.begin(), stages.end(),
                     [](const ProgressButtonStage& a, const ProgressButtonStage& b) { return a.precentage > b.precentage; });
    stages_ = std::move(stages);
}

void StagedProgressButton::changeProgress(float progress, bool animated) {
    // The stage is chosen on the main thread too, so the stage state has one owner.
    onMain([progress, animated](ProgressButton& base) {
        auto& self = static_cast<StagedProgressButton&>(base);
        self.ProgressButton::changeProgress(progress, animated);
        const auto reached = std::find_if(self.stages_.begin(), self.stages_.end(),
                                          [progress](const ProgressButtonStage& s) { return s.precentage <= progress; });
        if (reached != self.stages_.end()) self.setCurrentStage(*reached);
    });
}

void StagedProgressButton::setCurrentStage(std::optional<ProgressButtonStage> stage) {
    const auto previous = std::exchange(currentStage_, stage);
    if (!stage) return;
    if (previous && previous->precentage == stage->precentage) return;
    dispose();
    auto weak = std::weak_ptr<ui::View>(weak_from_this());
    // A title already on its way to the main queue cannot be cancelled; the generation tells
    // it that it was replaced meanwhile.
    auto apply = [weak, title = stage->title, generation = titleGeneration_] {
        auto self = std::static_pointer_cast<StagedProgressButton>(weak.lock());
        if (self && self->titleGeneration_ == generation) {
            self->disposable_ = nullptr;
            self->changeTitleForStage(title);
        }
    };
    disposable_ = Utilities::delay(previous ? kStageTitleDelay : 0, std::move(apply));
}

void StagedProgressButton::dispose() {
    ++titleGeneration_;
    if (auto cancel = std::exchange(disposable_, nullptr)) cancel(true);
}

void StagedProgressButton::changeTitle(const std::string& title, std::optional<ui::Color> color, bool animated,
                                       std::function<void()> completion) {
    onMain([](ProgressButton& base) { static_cast<StagedProgressButton&>(base).dispose(); });
    ProgressButton::changeTitle(title, color, animated, std::move(completion));
}

void StagedProgressButton::changeTitleForStage(const std::string& title) {
    ProgressButton::changeTitle(title, std::nullopt, true);
}

}  // namespace kartova
