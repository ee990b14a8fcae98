#include "retailers/brenmoor/shelf/BrenmoorShelfCustomizationLayer.hpp"

#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "retailers/brenmoor/shelf/BrenmoorBottomBar.hpp"
#include "retailers/brenmoor/shelf/BrenmoorMessagesManager.hpp"

#include "ui/controls/Button.hpp"

namespace kartova {

std::shared_ptr<const ui::Image> BrenmoorShelfCustomizationLayer::placeholderForUserPic(
    const std::optional<std::string>& /*gender*/) const {
    const auto user = Manager::DBGetCurrentUser(true);
    const bool signedIn = user && !user->anonymous();
    return ResourceManager::shared().UIImageBy(
        signedIn ? "MaleUserPlaceholderImage" : keys::theme::HomePage::GreetingsCell::anonymousImage, true);
}

std::shared_ptr<KovaMessagesManager> BrenmoorShelfCustomizationLayer::getMessagesManagerView() {
    const auto screen = shelf();
    return screen ? std::make_shared<BrenmoorMessagesManager>(screen.get()) : nullptr;
}

std::shared_ptr<BottomBar> BrenmoorShelfCustomizationLayer::initBottomBarFromXib() {
    return BrenmoorBottomBar::initXib();
}

void BrenmoorShelfCustomizationLayer::applyBarState(const std::vector<std::shared_ptr<ui::View>>& shown,
                                                    const std::vector<std::shared_ptr<ui::View>>& hidden) {
    const auto screen = shelf();
    if (!screen || !screen->shelfBottomBar()) return;
    for (const auto& view : shown) {
        if (!view) continue;
        view->setHidden(false);
        view->setAlpha(1);
    }
    for (const auto& view : hidden) {
        if (view) view->setHidden(true);
    }
    screen->searchFieldUIsetup(false);
    if (screen->searchField) screen->searchField->setUserInteractionEnabled(false);
}

void BrenmoorShelfCustomizationLayer::categoriesState() {
    const auto screen = shelf();
    const auto bar = screen ? screen->shelfBottomBar() : nullptr;
    if (!bar) return;
    applyBarState({bar->backButton, bar->arrowDown, bar->searchBarView},
                  {bar->catButton, bar->magnifierGlassButton, bar->starButton, bar->homeButton, bar->basketButton,
                   bar->flashButton, bar->filterButton, bar->microPhoneButton, bar->sortButton});
}

void BrenmoorShelfCustomizationLayer::cameraState() {
    const auto screen = shelf();
    const auto bar = screen ? screen->shelfBottomBar() : nullptr;
    if (!bar) return;
    applyBarState({bar->backButton, bar->basketButton, bar->flashButton, bar->arrowDown, bar->searchBarView},
                  {bar->catButton, bar->magnifierGlassButton, bar->starButton, bar->homeButton, bar->filterButton,
                   bar->microPhoneButton, bar->sortButton});
}

std::vector<ProductAttribute> BrenmoorShelfCustomizationLayer::filterAttributesForBubbles(
    std::vector<ProductAttribute> attributes) const {
    std::vector<ProductAttribute> per100;
    for (auto& attribute : attributes) {
        const auto definition = attribute.productAttribute();
        if (!definition || definition->attributeAliasName().find("[100]") == std::string::npos) continue;
        per100.push_back(std::move(attribute));
    }
    return per100;
}

std::pair<std::string, std::string> BrenmoorShelfCustomizationLayer::parseTextForBubble(
    const std::string& topText, const std::string& bottomText) const {
    if (const auto marker = bottomText.find(perQuantityMarker); marker != std::string::npos) {
        return {topText, bottomText.substr(0, marker)};
    }
    const auto first = bottomText.find_first_not_of(' ');
    if (first == std::string::npos) return {topText, bottomText};
    const auto end = bottomText.find(' ', first);
    return {topText, bottomText.substr(first, end == std::string::npos ? std::string::npos : end - first)};
}

}  // namespace kartova
