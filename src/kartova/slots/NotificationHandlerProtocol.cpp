#include "kartova/slots/NotificationHandlerProtocol.hpp"

namespace kartova {

bool dispatchToHandlers(const NotificationHandlers& handlers, const Json& payload,
                        const FetchCompletionHandler& completion) {
    for (const auto& handler : handlers) {
        if (handler && handler->handleNotification(payload, completion)) return true;
    }
    return false;
}

}  // namespace kartova
