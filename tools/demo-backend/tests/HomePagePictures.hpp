#pragma once

#include "foundation/Json.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace kartova::demo {

/// The configuration with its home page pictures named by path again, as the fixture files them;
/// false in `allPointedHere` when one of them did not name `base`.
inline Json homePagePicturesAsFiled(Json configuration, const std::string& base, bool& allPointedHere) {
    allPointedHere = true;
    if (!configuration.contains("homepage")) return configuration;
    const auto unpoint = [&](Json& object) {
        if (!object.is_object() || !object.contains("image_url") || !object["image_url"].is_string()) return;
        auto text = object["image_url"].get<std::string>();
        if (!text.starts_with(base + "/img/home/")) {
            allPointedHere = false;
            return;
        }
        object["image_url"] = text.substr(base.size());
    };
    for (auto& section : configuration["homepage"]) {
        if (!section.contains("sectionData")) continue;
        auto& settings = section["sectionData"];
        unpoint(settings);
        if (settings.is_object() && settings.contains("data") && settings["data"].is_array()) {
            for (auto& item : settings["data"]) unpoint(item);
        }
    }
    return configuration;
}

}  // namespace kartova::demo
