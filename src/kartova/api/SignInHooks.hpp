#pragma once

#include <string>

namespace kartova {

/// What a sign-in or a profile fetch sets off outside the API layer: the analytics report, the
/// push topic of the session token and the catalogue of the shopper's store. The layers that
/// own them sit above the API layer; the customization root defines these over them.
namespace SignInHooks {

/// Reports the outcome of a token exchange to the event manager, when there is one.
void reportLoginStatus(bool succeeded);
/// Starts following or leaving the push topic, recorded in the keychain. Main thread.
void subscribeToTopic(const std::string& topic);
void unsubscribeFromTopic(const std::string& topic);
/// Fetches the store inventories of the shopper's store again.
void downloadInventories();

}  // namespace SignInHooks
}  // namespace kartova
