#pragma once

#include <memory>
#include <string_view>

namespace kartova::net {
class Reachability;
}
namespace kartova::rx {
template <class T>
class Property;
}

namespace kartova {

/// Whether the internet can be reached, as one process-wide observable Boolean. Start-up and
/// each return to the foreground start listening; going to the background stops it.
class Reachability {
public:
    Reachability() = delete;

    /// The host whose reachability stands for the internet's: the backend's own (the host of the
    /// REST base address), so no third party is contacted. Empty while no base address is set.
    static std::string host();

    /// True while the host can be reached, false otherwise (false until the first status).
    /// The first access also starts listening. Any thread.
    static rx::Property<bool> isReachable();
    /// Sets the status action (replacing any earlier one) and starts the manager. Any thread;
    /// the manager itself runs on the main queue.
    static void startListening();
    /// Stops the manager; isReachable keeps its last value.
    static void stopListening();

    /// Tests: listen to this manager instead of one for host() (nullptr: none can be made). Must
    /// be called before the first use after a reset.
    static void useManager(std::shared_ptr<net::Reachability> manager);
};

}  // namespace kartova
