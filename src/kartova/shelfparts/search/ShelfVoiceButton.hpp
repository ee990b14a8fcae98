#pragma once

#include "ui/controls/Button.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <functional>
#include <memory>

namespace kartova {

/// The round microphone button that draws the two pulse discs behind it.
class ShelfVoiceButtonLayers : public ui::Button {
public:
    explicit ShelfVoiceButtonLayers(const ui::Rect& frame = {});
    const char* typeName() const override { return "ShelfVoiceButtonLayers"; }

    double normalScale = 1.0;
    double maxScale = 1.2;
    double scaleAnimSpeed = 0.1;
    std::shared_ptr<ui::Layer> firstLayer;
    std::shared_ptr<ui::Layer> secondLayer;

    /// Discs follow the button's frame when asked; the button stays a circle either way.
    void reloadLayers(bool isFramesNeedToReload);
    /// 0 (silence) to 2.9 (full scale): discs between 1.2 and 1.7, and 1.2 and about 4.07.
    void scaleVibratingLayers(double level);
    void activateAnimation();
    void deactivateAnimation();

    /// Keeps the button a circle whatever size layout gives it.
    void layoutSubviews() override;

private:
    void applyElement(const char* key);
    void setupButtonUI();
    void initVibratingLayer(std::shared_ptr<ui::Layer>& layer, double alpha);
};

/// The shelf's voice-search button: a view holding the round button, with the pulse discs in
/// its own layer behind it. Its owner forwards the voice manager's news to it.
class ShelfVoiceButton : public ui::View {
public:
    explicit ShelfVoiceButton(const ui::Rect& frame = {});
    const char* typeName() const override { return "ShelfVoiceButton"; }

    /// One tap on the inner button runs `action`.
    void addTarget(std::function<void()> action);
    void volumeLevel(double level);
    void activate();
    void deactivate();
    const std::shared_ptr<ShelfVoiceButtonLayers>& layers() const { return layers_; }

    void layoutSubviews() override;

private:
    void setAccessibility();
    void setupLayers();
    void initLayouts();
    std::shared_ptr<ShelfVoiceButtonLayers> layers_;
};

}  // namespace kartova
