#include "kartova/storage/DataStorageIdentificators.hpp"

#include <array>
#include <utility>

namespace kartova {

namespace {

constexpr std::array kStorageNames{
    std::pair{DataStorageIdentificators::data, std::string_view("Data")},
    std::pair{DataStorageIdentificators::staticData, std::string_view("StaticData")},
    std::pair{DataStorageIdentificators::downloaded, std::string_view("Downloaded")},
    std::pair{DataStorageIdentificators::platform, std::string_view("Platform")},
};

}  // namespace

std::string_view toString(DataStorageIdentificators identificator) {
    for (const auto& [value, name] : kStorageNames) {
        if (value == identificator) return name;
    }
    return {};
}

std::optional<DataStorageIdentificators> dataStorageIdentificatorsFromString(std::string_view text) {
    for (const auto& [value, name] : kStorageNames) {
        if (name == text) return value;
    }
    return std::nullopt;
}

}  // namespace kartova
