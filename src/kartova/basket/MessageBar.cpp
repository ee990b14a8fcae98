#include "kartova/basket/MessageBar.hpp"

#include "foundation/SharedInstances.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/LifecycleEvents.hpp"
#include "kartova/customization/CustomizationLayer.hpp"
#include "kartova/customization/CustomizationLayerProtocol.hpp"
#include "kartova/customization/SlotInterfaces.hpp"
#include "kartova/elements/base/KovaViewController.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/controls/ImageView.hpp"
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
      image_(ui::View::make<ui::ImageView>(ui::Rect{})),
      label_(ui::View::make<ui::Label>()),
      clickable_(ui::View::make<ui::View>()) {
    const auto splash = splashLayer();
    if (const auto color = splash->backgroundColorForErrorMessage()) container_->setBackgroundColor(*color);
    label_->setTextAlignment(ui::TextAlignment::center);
    label_->setNumberOfLines(1);
    label_->setAdjustsFontSizeToFitWidth(true);
    if (const auto color = splash->fontColorForErrorMessage()) label_->setTextColor(*color);
    if (const auto font = splash->fontForErrorMessage()) label_->setFont(*font);
    label_->setAccessibilityIdentifier("MessageBar_messageLabel");
    image_->setContentMode(ui::ContentMode::scaleAspectFit);
    container_->addSubview(label_);
    container_->addSubview(image_);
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
    ui::Rect text{bounds.origin.x + kSideOffset, status, bounds.size.width - 2 * kSideOffset, bounds.size.height - status};
    if (image_->image()) {
        // The image leads the text, as high as the line, at the splash layer's scale.
        const auto size = image_->image()->size();
        const ui::Float height = std::min<ui::Float>(text.size.height, size.height);
        const ui::Float width = size.height > 0 ? size.width * height / size.height : 0;
        image_->setFrame({text.origin.x, text.origin.y + (text.size.height - height) / 2, width, height});
        text.origin.x += width + 4;
        text.size.width -= width + 4;
    }
    label_->setFrame(text);
    clickable_->setFrame(label_->frame());
}

void MessageBar::configure() {
    const auto splash = splashLayer();
    // The image is fitted to the line's height, so its own scale does not change its size.
    image_->setImage(splash->imageForErrorMessage());
    label_->setAttributedText(splash->textForErrorMessage());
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
    self.label_->setText(std::string());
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
