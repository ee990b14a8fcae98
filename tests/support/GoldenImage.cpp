#include "support/GoldenImage.hpp"

#include "render/Renderer.hpp"
#include "ui/images/Image.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kartova::test {

ImageDifference compareImages(const ui::Image& actual, const ui::Image& expected, int channelTolerance) {
    ImageDifference d;
    d.sameSize = actual.pixelWidth() == expected.pixelWidth() && actual.pixelHeight() == expected.pixelHeight();
    if (!d.sameSize) return d;
    const auto& a = actual.pixels();
    const auto& e = expected.pixels();
    for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(a[i + c]) - int(e[i + c])));
        d.largest = std::max(d.largest, worst);
        if (worst > channelTolerance) ++d.differing;
    }
    return d;
}

::testing::AssertionResult matchesGolden(const ui::Image& image, const std::filesystem::path& golden,
                                         const std::filesystem::path& actualDir) {
    if (std::getenv(kUpdateGoldenVariable) != nullptr) {
        std::filesystem::create_directories(golden.parent_path());
        if (!render::writePng(image, golden)) return ::testing::AssertionFailure() << "cannot write " << golden;
        std::printf("updated %s\n", golden.c_str());
        return ::testing::AssertionSuccess();
    }
    const auto expected = ui::Image::fromFile(golden);
    const ImageDifference difference = expected ? compareImages(image, *expected) : ImageDifference{};
    const auto allowed = std::size_t(kGoldenMaxDifferingShare * image.pixelWidth() * image.pixelHeight());
    if (expected && difference.sameSize && difference.differing <= allowed) return ::testing::AssertionSuccess();

    const std::filesystem::path actual = actualDir / golden.filename();
    std::filesystem::create_directories(actualDir);
    if (!render::writePng(image, actual)) return ::testing::AssertionFailure() << "cannot write " << actual;
    if (!expected) {
        return ::testing::AssertionFailure() << "no golden image " << golden << "; this run's image is " << actual
                                             << " (set " << kUpdateGoldenVariable << "=1 to accept it)";
    }
    return ::testing::AssertionFailure()
           << golden.filename().string() << " differs from " << golden << ": "
           << (difference.sameSize ? std::to_string(difference.differing) +
                                         " pixels beyond tolerance, largest channel difference " +
                                         std::to_string(difference.largest)
                                   : std::string("sizes differ"))
           << "; see " << actual;
}

}  // namespace kartova::test
