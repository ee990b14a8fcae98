#pragma once

#include "net/RequestAdapter.hpp"

#include <functional>
#include <string>
#include <vector>

namespace kartova {

/// Sets "Accept-Language" to the SDK bundle's first preferred localization, "en" when it has
/// none. Installed on the HTTP library's default session (catalogue downloads, address
/// validation), not on the SDK's own session.
class LocaleHeadersAdapter : public net::RequestAdapter {
public:
    using Localizations = std::function<std::vector<std::string>()>;

    /// The bundle's localizations; the SDK's bundle ships none on this platform.
    explicit LocaleHeadersAdapter(Localizations preferredLocalizations = {});

    void adapt(net::Request& request) override;

private:
    Localizations preferredLocalizations_;
};

}  // namespace kartova
