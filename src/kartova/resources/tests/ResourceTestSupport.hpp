#pragma once

#include "kartova/storage/tests/EmptySettingsBundle.hpp"

#include "foundation/FileLocations.hpp"
#include "foundation/NotificationCenter.hpp"
#include "kartova/resources/RMUtilities.hpp"
#include "support/KartovaTest.hpp"
#include "ui/images/Image.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace kartova::test {

/// A fresh application with empty settings stores in its bundle, so settings can be saved.
class ResourceTest : public KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        test::installEmptySettingsBundle(makeTempDir("bundle"));
    }
};

/// The colours the theme fixtures use.
inline const ui::Color kRed = ui::Color::rgb255(255, 0, 0);
inline const ui::Color kBlue = ui::Color::rgb255(0, 0, 255);
inline const ui::Color kGreen = ui::Color::rgb255(0, 255, 0);
inline const ui::Color kWhite = ui::Color::rgb255(255, 255, 255);

/// A 2 x 2 PNG of one colour.
inline std::string pngOf(const ui::Color& color) {
    const auto bytes = ui::Image::filled({2, 2}, color, 1)->pngData();
    return {bytes.begin(), bytes.end()};
}

/// Writes <documents>/<Themes|Languages>/<name>.json.
inline void writeDocument(ResourceDirectories folder, std::string_view name, std::string_view json) {
    const auto path = RMUtilities::getResourcesFolder(folder) / (std::string(name) + ".json");
    ASSERT_FALSE(foundation::writeFileAtomically(path, json));
}

/// Counts the posts of one notification name and keeps their senders.
class PostCounter {
public:
    explicit PostCounter(std::string name)
        : observer_(foundation::NotificationCenter::defaultCenter().addObserver(
              std::move(name), [this](const foundation::Notification& note) { objects.push_back(note.object()); })) {}

    std::size_t count() const { return objects.size(); }
    std::vector<const void*> objects;

private:
    foundation::NotificationObserver observer_;
};

}  // namespace kartova::test
