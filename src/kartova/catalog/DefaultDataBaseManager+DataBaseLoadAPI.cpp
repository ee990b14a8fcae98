// Transfer of catalogue archives: download into the type's folder, then unzip.
#include "kartova/catalog/DefaultDataBaseManager.hpp"

#include "kartova/catalog/CataloguePreparationTime.hpp"
#include "kartova/catalog/CellText.hpp"
#include "kartova/catalog/UpdateManager.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "net/Request.hpp"
#include "net/Response.hpp"
#include "net/Session.hpp"

namespace kartova {

void DefaultDataBaseManager::serverDownloadCatalogFile(const std::string& url, const PlatformDataBaseFileType& type,
                                                       std::function<void(std::optional<float>)> progres,
                                                       TransferResult succes) const {
    deleteZipFiles(type);
    Utilities::print("serverDownloadFile with URL: " + url);
    const auto folder = getPath(type);
    if (!folder) {
        // A folder setting or payload that would leave the catalogue folder: nothing is fetched.
        dispatch::DispatchQueue::main().async([succes] {
            if (succes) succes(false, KovaError(std::nullopt, "Unzip failed try again", 761));
        });
        return;
    }
    auto onProgress = [progres](std::int64_t written, std::int64_t total) {
        if (progres && total > 0) progres(static_cast<float>(written) / static_cast<float>(total));
    };
    auto onCompletion = [succes, folder = *folder, description = type.description()](const net::Response& response) {
        if (response.error) {
            Manager::defaultsSave(false, "DataBaseExist", DataStorageIdentificators::data);
            Utilities::printError(std::runtime_error(response.error->message), "Download database");
            if (succes) succes(false, KovaError(std::nullopt, response.error->message, response.error->numericCode()));
            return;
        }
        Constants::calculateQueue().async([succes, folder, description] {
            const Manager::CataloguePreparationScope preparing(UpdateManager::shared().preparationKind());
            const bool unzipped = unzipFolder(folder, description, [&description](double fraction) {
                Utilities::print("unzip " + description + ": " + std::to_string(fraction));
            });
            dispatch::DispatchQueue::main().async([succes, unzipped] {
                if (!succes) return;
                if (unzipped) {
                    succes(true, std::nullopt);
                } else {
                    succes(false, KovaError(std::nullopt, "Unzip failed try again", 761));
                }
            });
        });
    };
    net::Session::shared().downloadTask(net::Request(net::HttpMethod::get, url), destinationZipDirectory(type),
                                        std::move(onProgress), std::move(onCompletion),
                                        dispatch::DispatchQueue::main());
}

void DefaultDataBaseManager::getFileSize(const std::string& url,
                                         std::function<void(std::optional<std::int64_t>)> handler) const {
    net::Session::shared().dataTask(
        net::Request(net::HttpMethod::head, url),
        [handler](const net::Response& response) {
            std::optional<std::int64_t> size;
            if (response.statusCode != 0) {
                for (const char* header : {"Content-Length", "x-goog-stored-content-length"}) {
                    if (const std::string* value = response.headers.find(header)) size = cell::parseInteger(*value);
                    if (size) break;
                }
            }
            if (handler) handler(size);
        },
        dispatch::DispatchQueue::main());
}

}  // namespace kartova
