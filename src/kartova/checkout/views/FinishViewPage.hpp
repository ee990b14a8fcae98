#pragma once

#include "kartova/checkout/views/DefaultFinishView.hpp"
#include "ui/controllers/ViewController.hpp"

#include <memory>

namespace kartova {

/// The finish card of the current checkout's order on a page of its own, as it stands over the
/// purchase screen once the order is placed; the page keeps the reminder choice.
class FinishViewPage : public ui::ViewController {
public:
    static constexpr const char* storyboardName = "Purchase";
    static constexpr const char* identifier = "DefaultFinishView";

    const char* typeName() const override { return "FinishViewPage"; }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    /// Builds the card again for the current checkout's order.
    void showCurrentOrder();

    /// The reminder switch's last position.
    bool needsAddEventToCalendar() const { return choice_->needsAddEventToCalendar(); }

    std::shared_ptr<DefaultFinishView> finishView;

private:
    class Choice : public FinishViewProtocol {
    public:
        bool needsAddEventToCalendar() const override { return on; }
        void saveToCalendar(bool state) override { on = state; }
        bool on = false;
    };
    std::shared_ptr<Choice> choice_ = std::make_shared<Choice>();
};

}  // namespace kartova
