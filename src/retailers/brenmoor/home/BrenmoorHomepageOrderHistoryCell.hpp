#pragma once

#include "kartova/home/cells/KovaPromoCell.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>

namespace kartova {

/// Brenmoor's recent orders on the home page: a centred title over the profile's order
/// carousel, embedded whole. Built once, at the first configuration; a tap on a card is told to
/// the home page, a tap elsewhere goes to the action provider. Main thread only.
class BrenmoorHomepageOrderHistoryCell : public HomePageOrderHistoryCell {
public:
    static constexpr const char* kNibName = "BrenmoorHomepageOrderHistoryCell";
    /// The title's band above the carousel.
    static constexpr double kTitleHeight = 40;

    BrenmoorHomepageOrderHistoryCell();
    const char* typeName() const override { return "BrenmoorHomepageOrderHistoryCell"; }

    static void registerNib(ui::ScreenRegistry& registry);

    /// Keeps the orders settings (none for other settings); the first call builds the content.
    void setupCell(const std::shared_ptr<SectionSettings>& settings) override;
    /// The background, the embedded carousel, the hidden page control, the title, the
    /// accessibility identifiers and the tap recognizer.
    void setupUI() override;
    void didTapOnSection() override;
    /// Scrolls the carousel to the page control's page while that page has a card.
    void pageControlValueChanged();
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> superTitleLabel;
    std::shared_ptr<ui::View> scalledScrollContainer;
    std::shared_ptr<ui::PageControl> pageControl;
    /// The embedded carousel's view, once built.
    std::shared_ptr<ui::View> orderHistoryView;
    /// The embedded order screen, owned by the cell (not a child controller).
    const std::shared_ptr<OrderViewController>& orderHistoryVC() const { return carousel; }
    bool dataIsFetched() const { return dataIsFetched_; }
    const std::shared_ptr<HPOrdersSectionSettings>& orderSection() const { return orderSection_; }

private:
    void setupOrderHistoryView();
    void setupSuperTitle();

    bool dataIsFetched_ = false;
    std::shared_ptr<HPOrdersSectionSettings> orderSection_;
};

}  // namespace kartova
