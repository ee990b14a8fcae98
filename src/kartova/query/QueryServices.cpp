#include "kartova/query/QueryServices.hpp"

#include "foundation/SharedInstances.hpp"

namespace kartova {

QueryServices& queryServices() {
    static QueryServices* services = [] {
        auto* made = new QueryServices;
        foundation::registerSharedInstanceReset("kartova.queryServices", [made] { *made = QueryServices(); });
        return made;
    }();
    return *services;
}

}  // namespace kartova
