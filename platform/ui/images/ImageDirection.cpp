#include "ui/images/ImageDirection.hpp"

#include "ui/images/Image.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace kartova::ui {

namespace {

// "navigationBarBackBtn" -> navigation, bar, back, btn; "Brenmoor_Arrow_Left_Mini" -> brenmoor,
// arrow, left, mini; "stepRight@2x" -> step, right, 2x.
std::vector<std::string> wordsOf(std::string_view name) {
    std::vector<std::string> words;
    std::string word;
    const auto flush = [&] {
        if (!word.empty()) words.push_back(std::move(word));
        word.clear();
    };
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(c)) {
            flush();
            continue;
        }
        // A capital starts a word after a small letter ("barBack"), and so does the last capital
        // of a run before a small letter ("URLArrow" -> url, arrow).
        const bool upper = std::isupper(c) != 0;
        if (upper && !word.empty()) {
            const auto before = static_cast<unsigned char>(name[i - 1]);
            const bool nextLower = i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1]));
            if (std::islower(before) || std::isdigit(before) || (std::isupper(before) && nextLower)) flush();
        }
        word.push_back(static_cast<char>(std::tolower(c)));
    }
    flush();
    return words;
}

bool contains(const auto& list, const std::string& word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

bool isDirectionalImageName(std::string_view name) {
    static const std::array<std::string, 8> pointing{"arrow", "chevron", "back", "next", "previous", "prev", "forward",
                                                     "disclosure"};
    // A scroll hint points down the page.
    static const std::array<std::string, 4> upright{"up", "down", "vertical", "scroll"};
    const auto words = wordsOf(name);
    const bool points = std::any_of(words.begin(), words.end(), [](const std::string& w) { return contains(pointing, w); });
    const bool vertical = std::any_of(words.begin(), words.end(), [](const std::string& w) { return contains(upright, w); });
    return points && !vertical;
}

std::shared_ptr<const Image> assetImageNamed(std::shared_ptr<const Image> image, std::string_view name) {
    if (!image || image->flipsForRightToLeftLayoutDirection() || !isDirectionalImageName(name)) return image;
    return image->imageFlippedForRightToLeftLayoutDirection();
}

}  // namespace kartova::ui
