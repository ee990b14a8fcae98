#include "kartova/carts/LineRequests.hpp"

#include "foundation/SharedInstances.hpp"

#include <atomic>
#include <utility>

namespace kartova {

LineRequests& LineRequests::shared() {
    static LineRequests* instance = [] {
        auto* made = new LineRequests;
        foundation::registerSharedInstanceReset("kartova.carts.lineRequests", [made] {
            std::lock_guard lock(made->mutex_);
            made->waiting_.clear();
        });
        return made;
    }();
    return *instance;
}

LineRequests::Producer LineRequests::inTurn(std::int64_t lineId, Producer request) {
    return Producer([this, lineId, request = std::move(request)](const rx::Observer<rx::Unit, KovaError>& out,
                                                                 const rx::Lifetime& lifetime) {
        auto turn = std::make_shared<Turn>();
        turn->run = [this, lineId, request, out, lifetime] {
            auto once = std::make_shared<std::atomic<bool>>(false);
            lifetime.observeEnded([this, lineId, once] {
                if (!once->exchange(true)) next(lineId);
            });
            if (!lifetime.hasEnded()) lifetime += request.start(out);
        };
        {
            std::lock_guard lock(mutex_);
            if (const auto running = waiting_.find(lineId); running != waiting_.end()) {
                running->second.push_back(std::move(turn));
                return;
            }
            waiting_[lineId];
        }
        turn->run();
    });
}

void LineRequests::next(std::int64_t lineId) {
    std::shared_ptr<Turn> turn;
    {
        std::lock_guard lock(mutex_);
        const auto line = waiting_.find(lineId);
        if (line == waiting_.end()) return;
        if (line->second.empty()) {
            waiting_.erase(line);
            return;
        }
        turn = std::move(line->second.front());
        line->second.pop_front();
    }
    // A run that ended while it waited passes the turn on at once.
    turn->run();
}

}  // namespace kartova
