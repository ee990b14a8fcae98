#pragma once

#include "kartova/elements/widgets/ProgressButton.hpp"
#include "kartova/util/Utilities.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// A progress threshold (0 to 1) and the title the button shows once it is reached.
struct ProgressButtonStage {
    float precentage = 0;
    std::string title;
};

/// A progress button whose title follows the highest stage the progress has reached, with a
/// 4-point bar along its bottom edge as the fill.
///
/// The first stage's title comes on the next turn of the main queue; each later stage's 2 s
/// after it is reached, and a newer stage within those 2 s replaces the older one, so stages
/// passed quickly show only the last. A stage with the threshold of the current one changes
/// nothing. Thread rules as for ProgressButton.
class StagedProgressButton : public ProgressButton {
public:
    static constexpr double kStageTitleDelay = 2.0;

    explicit StagedProgressButton(const ui::Rect& frame = {});
    ~StagedProgressButton() override;

    const char* typeName() const override { return "StagedProgressButton"; }

    /// Highest threshold first.
    const std::vector<ProgressButtonStage>& stages() const { return stages_; }
    const std::optional<ProgressButtonStage>& currentStage() const { return currentStage_; }
    bool hasPendingTitleChange() const { return static_cast<bool>(disposable_); }

    /// Cancels the pending stage title, if any.
    virtual void dispose();
    /// Keeps the stages sorted by descending threshold (equal thresholds keep their order).
    virtual void configure(std::vector<ProgressButtonStage> stages);
    /// Animates the title to the stage's.
    virtual void changeTitleForStage(const std::string& title);

    void initProgressView() override;
    void changeProgress(float progress, bool animated) override;
    /// A title set from outside ends the stages' titles: a pending one never comes.
    void changeTitle(const std::string& title, std::optional<ui::Color> color, bool animated,
                     std::function<void()> completion = nullptr) override;

private:
    void setCurrentStage(std::optional<ProgressButtonStage> stage);

    std::vector<ProgressButtonStage> stages_;
    Utilities::CancelCallback disposable_;
    std::optional<ProgressButtonStage> currentStage_;
    std::uint64_t titleGeneration_ = 0;
};

}  // namespace kartova
