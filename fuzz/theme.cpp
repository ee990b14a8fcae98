// Theme and language files from the server, with the key-path look-ups the screens make in
// them: every key path the document itself holds (a few levels deep) and the fixed ones.
#include "FuzzTarget.hpp"

#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/JsonReader.hpp"

#include <string>
#include <vector>

namespace theme_harness {
namespace {

void initialize() {
    kartova::Utilities::setPrintSink([](std::string_view) {});
}

void collectKeyPaths(const kartova::Json& value, const std::string& prefix, int depth, std::vector<std::string>& into) {
    if (!value.is_object() || depth > 4 || into.size() > 200) return;
    for (const auto& [key, member] : value.items()) {
        const std::string path = prefix.empty() ? key : prefix + "." + key;
        into.push_back(path);
        collectKeyPaths(member, path, depth + 1, into);
    }
}

int run(const std::uint8_t* data, std::size_t size) {
    const auto document = kartova::foundation::parseJson(kartova::fuzz::text(data, size));
    if (!document) return 0;
    std::vector<std::string> paths{"", ".", "..", "Remote", "Remote.Fonts", "HomePage.ContentPlayCell.iconColor"};
    collectKeyPaths(*document, "", 0, paths);
    const kartova::Json* list = &*document;
    using kartova::ThemeManager;
    for (const auto& path : paths) {
        (void)ThemeManager::UIColorBy(path, list);
        (void)ThemeManager::dictionaryBy(path, list);
        (void)kartova::LocalizeManager::LocalizedStringBy(path, list);
        if (const auto value = ThemeManager::stringBy(path, list)) {
            // Font and image values are checked for full addresses before anything is fetched.
            (void)ThemeManager::isFullAddress(*value);
            (void)ThemeManager::checkFilenameInRemoteFonts(*value, list);
        }
    }
    // The addresses of the "Remote" section (their base address is the customization layer's,
    // which is not built here).
    for (const auto& names : {ThemeManager::getRemoteFontNames(list), ThemeManager::getRemoteImageNames(list),
                              ThemeManager::getRemoteDrawableNames(list)}) {
        for (const auto& name : names) (void)ThemeManager::isFullAddress(name);
    }
    // The colours found are remembered per key path; each input starts afresh.
    ThemeManager::reset();
    return 0;
}

}  // namespace
}  // namespace theme_harness

KARTOVA_FUZZ_TARGET(theme, theme_harness::run, theme_harness::initialize)
