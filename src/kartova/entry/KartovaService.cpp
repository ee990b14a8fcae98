#include "kartova/entry/KartovaService.hpp"

#include "foundation/SharedInstances.hpp"

namespace kartova {

KartovaService& KartovaService::main() {
    static auto* instance = [] {
        auto* made = new KartovaService;
        foundation::registerSharedInstanceReset("kartova.KartovaService", [made] { made->pushDelegate_.reset(); });
        return made;
    }();
    return *instance;
}

bool KartovaService::showProduct(const std::string& prdID, bool animated, bool needBuy) {
    if (!pushDelegate_) return false;
    pushDelegate_->showProduct(prdID, animated, needBuy);
    return true;
}

bool KartovaService::addProduct(const std::string& prdID) {
    if (!pushDelegate_) return false;
    pushDelegate_->addProduct(prdID);
    return true;
}

}  // namespace kartova
