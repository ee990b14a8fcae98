#include "kartova/storage/CatalogServices.hpp"

#include "foundation/SharedInstances.hpp"

namespace kartova {

CatalogServices& catalogServices() {
    static CatalogServices* services = [] {
        auto* s = new CatalogServices();
        foundation::registerSharedInstanceReset("kartova.CatalogServices", [s] { *s = CatalogServices(); });
        return s;
    }();
    return *services;
}

}  // namespace kartova
