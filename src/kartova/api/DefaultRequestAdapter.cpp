#include "kartova/api/DefaultRequestAdapter.hpp"

#include "kartova/util/URLRequestParameters.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/user/RequestHeaders.hpp"

namespace kartova {

void DefaultRequestAdapter::adapt(net::Request& request) {
    auto headers = createHeaders();
    if (auto authorization = headers.find("Authorization"); authorization != headers.end()) {
        const std::string base = urlOrigin(Constants::URL_API());
        if (!base.empty() && base == urlOrigin(request.url)) {
            request.setHeader("Authorization", std::move(authorization->second));
        }
    }
    if (auto session = headers.find("Session-Id"); session != headers.end()) {
        request.setHeader("Session-Id", std::move(session->second));
    }
}

}  // namespace kartova
