#include "kartova/api/SDKManager.hpp"

#include "kartova/api/SDKConsumerSession.hpp"
#include "ui/app/Window.hpp"

namespace kartova {

void SDKManager::finishKVFlow() {
    auto& session = SDKConsumerSession::shared();
    if (const auto delegate = session.delegate()) delegate->flowFinished();
    if (const auto window = session.window()) window->makeKeyAndVisible();
    session.setWindow(nullptr);
}

}  // namespace kartova
