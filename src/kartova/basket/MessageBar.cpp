#include "kartova/basket/MessageBar.hpp"

#include "foundation/SharedInstances.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/LifecycleEvents.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/elements/base/KovaViewController.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/Label.hpp"

namespace kartova {
namespace {

std::shared_ptr<const SplashCustomizationLayer> splashLayer() {
    static const auto generic = std::make_shared<SplashCustomizationLayer>();
    const auto layer = CustomizationLayer::current();
    const auto splash = layer ? layer->splashCustomizationLayer() : nullptr;
    return splash ? splash : generic;
}

MessageBar*& instance() {
    static MessageBar* bar = [] {
        foundation::registerSharedInstanceReset("kartova.MessageBar", [] {
            delete instance();
            instance() = nullptr;
        });
        return static_cast<MessageBar*>(nullptr);
    }();
    return bar;
}

}  // namespace

MessageBar& MessageBar::bar() {
    auto*& bar = instance();
    if (!bar) bar = new MessageBar;
    return *bar;
}

MessageBar::MessageBar()
    : container_(ui::View::make<ui::View>()),
      label_(ui::View::make<MarqueeLabel>()),
      clickable_(ui::View::make<ui::View>()) {
    const auto splash = splashLayer();
    if (const auto color = splash->backgroundColorForErrorMessage()) container_->setBackgroundColor(*color);
    label_->setTextAlignment(ui::TextAlignment::center);
    if (const auto font = splash->fontForErrorMessage()) label_->setFont(*font);
    // The text colour is the splash layer's at the bar's creation.
    if (const auto color = splash->fontColorForErrorMessage()) label_->setTextColor(*color);
    label_->setAnimationCurve(ui::AnimationCurve::linear);
    label_->setType(Utilities::isRTL() ? MarqueeLabel::Type::continuousReverse : MarqueeLabel::Type::continuous);
    label_->setFadeLength(kFadeLength);
    label_->setTrailingBuffer(kTrailingBuffer);
    label_->setLeadingBuffer(kLeadingBuffer);
    label_->setAccessibilityIdentifier("MessageBar_messageLabel");
    container_->addSubview(label_);
    clickable_->setUserInteractionEnabled(true);
    clickable_->setAccessibilityIdentifier("MessageBar_clickableView");
    clickable_->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([](ui::GestureRecognizer&) { bar().messageBarTapped(); }));
    container_->addSubview(clickable_);
    layout();
}

void MessageBar::layout() {
    const auto screen = ui::Screen::main().bounds().size;
    const ui::Float status = KovaViewController::statusBarHeight();
    container_->setFrame({0, 0, screen.width, kHeightShare * screen.height + status});
    const auto& bounds = container_->bounds();
    label_->setFrame({bounds.origin.x + kSideOffset, status, bounds.size.width - 2 * kSideOffset, bounds.size.height - status});
    clickable_->setFrame(label_->frame());
}

void MessageBar::configure() {
    const auto splash = splashLayer();
    // The image leads the text: the label is empty when it goes in.
    label_->addImage(splash->imageForErrorMessage(), static_cast<float>(splash->imageScalingForErrorMessage()));
    label_->addText(splash->textForErrorMessage());
    if (const auto font = splash->fontForErrorMessage()) label_->setFont(*font);
    if (const auto color = splash->backgroundColorForErrorMessage()) {
        label_->setBackgroundColor(*color);
        container_->setBackgroundColor(*color);
    }
    layout();
}

void MessageBar::showSplashScreenErrorMessage(std::function<void()> tapHandler,
                                              std::optional<AnalyticsEvent::Screen> analyticsContext) {
    auto& self = bar();
    // From scratch every time, so repeated failures neither stack text nor keep an old handler.
    self.analyticsContext_ = analyticsContext;
    self.label_->setAttributedText(ui::AttributedString());
    self.tapHandler_ = nullptr;
    self.container_->layer().removeAllAnimations();
    self.container_->removeFromSuperview();
    self.configure();
    self.tapHandler_ = std::move(tapHandler);
    self.clickable_->setUserInteractionEnabled(true);

    KovaEventManager::current()->reportEvent(
        SplashErrorEvent(KovaEventInfo::make(self.analyticsContext_), splashLayer()->textForErrorMessage().string()));

    auto* window = ui::Application::shared().keyWindow();
    auto* root = window ? ui::rootViewController(*window) : nullptr;
    if (!root) return;
    if (self.tapHandler_) root->view().setUserInteractionEnabled(true);
    self.container_->setAlpha(0);
    root->view().addSubview(self.container_);
    auto container = self.container_;
    ui::View::animate(kFadeSeconds, [container] { container->setAlpha(1); });
}

void MessageBar::hide() {
    auto& self = bar();
    if (!self.container_->superview()) return;
    self.clickable_->setUserInteractionEnabled(false);
    auto container = self.container_;
    auto clickable = self.clickable_;
    ui::View::animate(kFadeSeconds, [container] { container->setAlpha(0); },
                      [clickable](bool) { clickable->setUserInteractionEnabled(true); });
}

void MessageBar::restyle() {
    auto& self = bar();
    if (const auto color = splashLayer()->backgroundColorForErrorMessage()) self.container_->setBackgroundColor(*color);
    self.layout();
}

void MessageBar::messageBarTapped() {
    // A transparent bar takes no taps: it has been hidden.
    if (container_->alpha() <= 0.01 || !clickable_->isUserInteractionEnabled()) return;
    if (auto handler = tapHandler_) handler();
}

}  // namespace kartova
