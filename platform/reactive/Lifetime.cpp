#include "reactive/Lifetime.hpp"

namespace kartova::rx {

Lifetime::Token::Token() : disposables_(CompositeDisposable::make()) {}

Lifetime::Token::~Token() {
    if (disposables_) disposables_->dispose();
}

Lifetime::Token& Lifetime::Token::operator=(Token&& other) noexcept {
    if (this != &other) {
        if (disposables_) disposables_->dispose();
        disposables_ = std::move(other.disposables_);
    }
    return *this;
}

Lifetime Lifetime::ended() {
    auto disposables = CompositeDisposable::make();
    disposables->dispose();
    return Lifetime(std::move(disposables));
}

DisposablePtr Lifetime::observeEnded(std::function<void()> action) const {
    const auto key = disposables_->add(std::move(action));
    if (key == 0) return ActionDisposable::make();  // already ended; the action has run
    std::weak_ptr<CompositeDisposable> weak = disposables_;
    return ActionDisposable::make([weak, key] {
        if (auto disposables = weak.lock()) disposables->remove(key);
    });
}

}  // namespace kartova::rx
