// The generated catalogue (snapshot, delta to the next version and the stores' inventories) under
// "/catalog/", and the configuration links that lead the SDK there. Every path part a request
// names is digits only, so no request reaches another file of the folder.
#include "demobackend/DemoBackend.hpp"

namespace kartova::demo {

void pointCatalogueLinksHere(Json& configuration, const BackendState& state, const DemoRequest& request) {
    const auto& catalogue = state.catalogue();
    if (!catalogue || !configuration.is_object()) return;
    Json& realm = configuration["realm"];
    if (!realm.is_object()) realm = Json::object();
    realm["base_url"] = "http://" + request.header("Host") + "/catalog";
    realm["db_folder"] = "db";
    realm["stores_folder"] = "stores";
    realm["updates_folder"] = "updates";
    realm["realm_link"] = "{base_url}/{db_folder}/{realm_version}/{last_db_version}.zip";
    realm["update_link"] = "{base_url}/{updates_folder}/";
    realm["inventory_link"] = "{base_url}/{stores_folder}/{store_id}/{last_db_version}.zip";
    realm["inventory_update_link"] = "{base_url}/{stores_folder}/{store_id}/{updates_folder}/";
    realm["v3"] = catalogue->version;
    realm["default_store_id"] = catalogue->defaultStoreId;
}

namespace {

class CatalogueFilesService final : public Service {
public:
    std::string name() const override { return "catalogue"; }

    void registerRoutes(Router& router, BackendState& state) override {
        const auto serve = [&state](const std::string& file) {
            const auto& catalogue = state.catalogue();
            if (!catalogue) return DemoResponse::error(404, "Not found");
            return fileResponse(catalogue->folder / file);
        };
        router.raw("GET", R"(/catalog/db/v3/(\d{1,12})\.zip)",
                   [serve](const DemoRequest& request) { return serve(request.captures.at(0) + ".zip"); });
        router.raw("GET", R"(/catalog/updates/(\d{1,12})_(\d{1,12})\.zip)", [serve](const DemoRequest& request) {
            return serve(request.captures.at(0) + "_" + request.captures.at(1) + ".zip");
        });
        // Full inventories exist for the generated version only; older versions are gone.
        router.raw("GET", R"(/catalog/stores/(\d{1,12})/(\d{1,12})\.zip)", [serve, &state](const DemoRequest& request) {
            const auto& catalogue = state.catalogue();
            if (!catalogue || request.captures.at(1) != std::to_string(catalogue->version)) {
                return DemoResponse::error(404, "Not found");
            }
            return serve("store-" + request.captures.at(0) + ".zip");
        });
    }
};

}  // namespace

std::unique_ptr<Service> makeCatalogueFilesService() { return std::make_unique<CatalogueFilesService>(); }

}  // namespace kartova::demo
