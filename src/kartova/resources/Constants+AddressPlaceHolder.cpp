// Constants::AddressPlaceHolder reads the language files, so it is defined here rather than in
// common/, which stays below resources/.
#include "kartova/common/Constants.hpp"

#include "foundation/SharedInstances.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"

#include <mutex>
#include <optional>
#include <string>

namespace kartova {

std::string Constants::AddressPlaceHolder() {
    struct Kept {
        std::mutex mutex;
        std::optional<std::string> text;
    };
    static Kept* kept = [] {
        auto* made = new Kept;
        foundation::registerSharedInstanceReset("kartova.Constants.AddressPlaceHolder", [made] {
            std::lock_guard lock(made->mutex);
            made->text.reset();
        });
        return made;
    }();
    std::lock_guard lock(kept->mutex);
    if (!kept->text) {
        kept->text = ResourceManager::shared().LocalizedStringBy(keys::text::NavigationBar::addAddressText);
    }
    return *kept->text;
}

}  // namespace kartova
