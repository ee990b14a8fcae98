#include "media/Player.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/NotificationCenter.hpp"
#include "media/ResourceLoader.hpp"
#include "media/VideoAsset.hpp"

#include <algorithm>

namespace kartova::media {

std::shared_ptr<PlayerItem> PlayerItem::create(std::string url, std::optional<MediaTime> duration) {
    return std::make_shared<PlayerItem>(std::move(url), duration, Status::readyToPlay);
}

std::shared_ptr<PlayerItem> PlayerItem::fromFile(const std::filesystem::path& path) {
    std::string error;
    auto asset = FileVideoAsset::open(path, &error);
    if (!asset) return std::make_shared<PlayerItem>("file://" + path.string(), std::nullopt, Status::failed, error);
    return std::make_shared<PlayerItem>("file://" + path.string(), asset->duration(), Status::readyToPlay);
}

std::shared_ptr<PlayerItem> PlayerItem::fromAsset(std::shared_ptr<VideoAsset> asset) {
    std::shared_ptr<PlayerItem> item;
    if (!asset || !asset->hasVideoTrack()) {
        item = std::make_shared<PlayerItem>("", std::nullopt, Status::failed, "The asset has no video track");
    } else {
        item = std::make_shared<PlayerItem>("", asset->duration(), Status::readyToPlay);
    }
    item->asset_ = std::move(asset);
    return item;
}

PlayerItem::PlayerItem(std::string url, std::optional<MediaTime> duration, Status status, std::string error)
    : url_(std::move(url)), duration_(duration), status_(status), error_(std::move(error)) {}

PlayerItem::PlayerItem(std::shared_ptr<URLAsset> asset)
    : urlAsset_(std::move(asset)), url_(urlAsset_ ? urlAsset_->url() : std::string()), status_(Status::unknown) {
    if (!urlAsset_) {
        status_ = Status::failed;
        error_ = "No asset";
        return;
    }
    auto request = urlAsset_->resourceLoader().load(0, 2, true);
    request->setOnFinish([this, alive = std::weak_ptr<bool>(alive_)](AssetResourceLoadingRequest& read) {
        if (alive.expired()) return;
        if (read.error()) setStatus(Status::failed, *read.error());
        else setStatus(Status::readyToPlay);
    });
}

PlayerItem::~PlayerItem() = default;

std::uint64_t PlayerItem::addStatusObserver(std::function<void(Status)> observer) {
    statusObservers_.emplace_back(nextObserver_, std::move(observer));
    return nextObserver_++;
}

void PlayerItem::removeStatusObserver(std::uint64_t token) {
    std::erase_if(statusObservers_, [token](const auto& entry) { return entry.first == token; });
}

void PlayerItem::setStatus(Status status, std::string error) {
    status_ = status;
    error_ = std::move(error);
    const auto observers = statusObservers_;
    for (const auto& [token, observer] : observers) {
        if (observer) observer(status);
    }
}

std::shared_ptr<Player> Player::create(std::shared_ptr<PlayerItem> item) { return std::make_shared<Player>(std::move(item)); }

Player::Player(std::shared_ptr<PlayerItem> item) : item_(std::move(item)) {}

void Player::replaceCurrentItem(std::shared_ptr<PlayerItem> item) {
    item_ = std::move(item);
    position_ = 0;
    anchor();
    scheduleEnd();
}

double Player::positionNow() const {
    double position = position_;
    if (rate_ != 0) position += (dispatch::MainQueue::shared().now() - anchorUptime_) * rate_;
    position = std::max(0.0, position);
    if (item_ && item_->duration()) position = std::min(position, item_->duration()->seconds());
    return position;
}

void Player::anchor() {
    position_ = positionNow();
    anchorUptime_ = dispatch::MainQueue::shared().now();
}

void Player::play() { setRate(1); }
void Player::pause() { setRate(0); }

void Player::setRate(float rate) {
    anchor();
    rate_ = (item_ && item_->status() == PlayerItem::Status::failed) ? 0.0f : rate;
    scheduleEnd();
}

MediaTime Player::currentTime() const { return MediaTime::fromSeconds(positionNow(), 600); }

void Player::seek(MediaTime time, std::function<void(bool)> completion) {
    double target = time.isValid() ? std::max(0.0, time.seconds()) : 0.0;
    if (item_ && item_->duration()) target = std::min(target, item_->duration()->seconds());
    position_ = target;
    anchorUptime_ = dispatch::MainQueue::shared().now();
    scheduleEnd();
    const int seek = ++seeks_;
    if (completion) {
        dispatch::MainQueue::shared().async([weak = weak_from_this(), seek, completion = std::move(completion)] {
            auto self = weak.lock();
            completion(self && self->seeks_ == seek);
        });
    }
}

void Player::scheduleEnd() {
    const int generation = ++generation_;
    if (rate_ <= 0 || !item_ || !item_->duration()) return;
    const double remaining = item_->duration()->seconds() - positionNow();
    dispatch::MainQueue::shared().asyncAfter(std::max(0.0, remaining / rate_), [weak = weak_from_this(), generation] {
        auto self = weak.lock();
        if (!self || self->generation_ != generation) return;
        self->anchor();
        self->rate_ = 0;
        auto item = self->item_;
        foundation::NotificationCenter::defaultCenter().post(PlayerItem::didPlayToEndTimeNotification, item.get());
    });
}

}  // namespace kartova::media
