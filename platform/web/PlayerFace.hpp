#pragma once

#include "ui/views/View.hpp"

#include <memory>

namespace kartova::ui {
class Image;
class ImageView;
class Label;
class ShapeLayer;
}  // namespace kartova::ui

namespace kartova::web {

/// What the embedded video player draws over its page once it is ready, as the video service's
/// player does with its controls on: the video's poster (the only picture of the video this
/// stand-in has) and, while it is not playing, a play control in the middle and the progress
/// bar with the time played and the video's length. The bar runs along the top: the pages that
/// embed the player keep its lower edge under their bottom bar. While it plays the controls hide.
class PlayerFace : public ui::View {
public:
    PlayerFace();
    const char* typeName() const override { return "PlayerFace"; }

    /// `state` in the player's numbers (-1 unstarted, 0 ended, 1 playing, 2 paused, 3 buffering,
    /// 5 cued); times in seconds, a length of 0 when the player does not know it yet.
    void show(int state, double currentTime, double duration, std::shared_ptr<const ui::Image> poster);

    const std::shared_ptr<ui::ImageView>& poster() const { return poster_; }
    const std::shared_ptr<ui::View>& playControl() const { return play_; }
    const std::shared_ptr<ui::View>& progressBar() const { return track_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return time_; }

    /// "m:ss" of whole seconds.
    static std::string clockText(double seconds);

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> poster_;
    std::shared_ptr<ui::View> play_;
    std::shared_ptr<ui::ShapeLayer> triangle_;
    std::shared_ptr<ui::View> track_;
    std::shared_ptr<ui::View> played_;
    std::shared_ptr<ui::View> shade_;
    std::shared_ptr<ui::Label> time_;
    double fraction_ = 0;
};

}  // namespace kartova::web
