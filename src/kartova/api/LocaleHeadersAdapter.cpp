#include "kartova/api/LocaleHeadersAdapter.hpp"

namespace kartova {

LocaleHeadersAdapter::LocaleHeadersAdapter(Localizations preferredLocalizations)
    : preferredLocalizations_(std::move(preferredLocalizations)) {}

void LocaleHeadersAdapter::adapt(net::Request& request) {
    std::vector<std::string> localizations;
    if (preferredLocalizations_) localizations = preferredLocalizations_();
    request.setHeader("Accept-Language", localizations.empty() ? std::string("en") : localizations.front());
}

}  // namespace kartova
