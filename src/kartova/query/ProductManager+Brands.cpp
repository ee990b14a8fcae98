#include "kartova/query/FilterTreeBuild.hpp"

#include "kartova/query/DebugOutput.hpp"

#include "objectdb/BulkLists.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_set>

namespace kartova {

namespace {

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The first user-perceived character of the upper-cased name ("" for an empty name).
std::string upperInitial(const std::string& name, icu::BreakIterator* characters) {
    auto s = icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<std::int32_t>(name.size())));
    s.toUpper(icu::Locale::getRoot());
    if (s.isEmpty()) return {};
    std::int32_t end = s.length();
    if (characters) {
        characters->setText(s);
        characters->first();
        const auto next = characters->next();
        if (next != icu::BreakIterator::DONE) end = next;
    }
    std::string out;
    s.tempSubString(0, end).toUTF8String(out);
    return out;
}

std::string composed(const std::string& text) {
    auto s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    const auto* normalizer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return text;
    auto out = normalizer->normalize(s, status);
    if (U_FAILURE(status)) return text;
    std::string utf8;
    out.toUTF8String(utf8);
    return utf8;
}

FilterNode valueNode(const std::string& name, const FilterAttributeType& forType, std::int64_t order) {
    const auto type = forType.kind == FilterAttributeType::Kind::brand
                          ? FilterAttributeType::brand(name)
                          : FilterAttributeType::withText(FilterAttributeType::Kind::promotionName, name);
    return std::make_shared<SimpleFilterCategory>(name, type, name, nullptr, order);
}

double brandSecondsSince(ProductManager::Clock::time_point start) {
    return std::chrono::duration<double>(ProductManager::Clock::now() - start).count();
}

}  // namespace

namespace filtertree {

std::vector<std::string> brandsOf(const std::vector<const ProductFilterData::ProductData*>& products) {
    std::vector<std::string> names;
    // Seen first, by the brand's number: most products repeat a brand already taken, and the
    // blank test walks the text.
    std::vector<bool> seen;
    for (const auto* product : products) {
        const auto id = product->brandId;
        if (id == 0) continue;
        if (id >= seen.size()) seen.resize(std::max<std::size_t>(id + 1, seen.size() * 2), false);
        if (seen[id]) continue;
        seen[id] = true;
        const auto& brand = product->brand.asString();
        if (!filtertree::isBlankValue(brand)) names.push_back(brand);
    }
    return names;
}

ProductManager::Grouped groupedBrands(const std::vector<std::string>& names) {
    const auto minimum = std::max<std::size_t>(names.size() / kLetters.size(), 4);
    return ProductManager::groupValuesByAZ(names, FilterAttributeType::brand(""), minimum);
}

}  // namespace filtertree

std::vector<std::string> ProductManager::getBrands(const db::Results<Product>& products) {
    // Each brand once, where it first occurs in the set, from the kept product data.
    auto* database = products.core().database();
    if (!database) return {};
    const auto data = ProductFilterData::of(*database);
    return filtertree::brandsOf(data->products(*database, db::rowIds(products.core())));
}

ProductManager::Grouped ProductManager::getGroupedBrands(const db::Results<Product>& products) {
    const auto start = Clock::now();
    const auto names = getBrands(products);
    debugPrint("get uniqal products ", names.size(), " finish in: ", brandSecondsSince(start));
    auto grouped = filtertree::groupedBrands(names);
    debugPrint("finish brands in: ", brandSecondsSince(start));
    return grouped;
}

ProductManager::Grouped ProductManager::groupValuesByAZ(const std::vector<std::string>& names,
                                                        const FilterAttributeType& forType, std::size_t minimumValue) {
    Grouped result;
    const auto createGroup = [&](const std::vector<FilterNode>& nodes, const std::string& name) {
        auto range = std::make_shared<TwoLevelsFilterCategory>(
            name, FilterAttributeType::plain(FilterAttributeType::Kind::twoLevels), name, nullptr, 0);
        range->setFilterValues(nodes);
        result.all.insert(result.all.end(), nodes.begin(), nodes.end());
        result.grouped.push_back(range);
    };

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) characters.reset();

    struct Remaining {
        std::string name;
        std::string initial;
    };
    std::vector<Remaining> remaining;
    remaining.reserve(names.size());
    for (const auto& name : names) remaining.push_back({name, upperInitial(name, characters.get())});

    struct Pending {
        char letter;
        std::vector<FilterNode> nodes;
    };
    std::vector<Pending> pending;
    const auto pendingNodes = [&] {
        std::vector<FilterNode> nodes;
        for (const auto& p : pending) nodes.insert(nodes.end(), p.nodes.begin(), p.nodes.end());
        return nodes;
    };

    for (const char letter : kLetters) {
        std::vector<std::string> taken;
        std::vector<Remaining> rest;
        for (auto& r : remaining) {
            if (r.initial.size() == 1 && r.initial[0] == letter) {
                taken.push_back(std::move(r.name));
            } else {
                rest.push_back(std::move(r));
            }
        }
        remaining = std::move(rest);
        if (taken.empty()) continue;
        std::vector<std::pair<std::string, std::string>> keyed;
        for (auto& t : taken) keyed.emplace_back(composed(t), std::move(t));
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

        std::vector<FilterNode> nodes;
        for (std::size_t i = 0; i < keyed.size(); ++i) {
            nodes.push_back(valueNode(keyed[i].second, forType, static_cast<std::int64_t>(i)));
        }
        auto p = pendingNodes();
        const std::string run = pending.empty() ? std::string() : std::string(1, pending.front().letter) + "-" + letter;
        if (nodes.size() < minimumValue) {
            if (!pending.empty() && p.size() + nodes.size() >= minimumValue) {
                p.insert(p.end(), nodes.begin(), nodes.end());
                createGroup(p, run);
                debugPrint("name: ", run);
                pending.clear();
            } else {
                pending.push_back({letter, std::move(nodes)});
            }
        } else if (!pending.empty()) {
            p.insert(p.end(), nodes.begin(), nodes.end());
            createGroup(p, run);
            debugPrint("name: ", run);
            pending.clear();
        } else {
            debugPrint("single name: ", std::string(1, letter));
            createGroup(nodes, std::string(1, letter));
        }
    }

    const auto p = pendingNodes();
    if (!p.empty()) {
        std::string name(1, pending.front().letter);
        if (pending.size() > 1) name += std::string("-") + pending.back().letter;
        createGroup(p, name);
        debugPrint("name: ", name);
    }
    if (!remaining.empty()) {
        std::vector<FilterNode> nodes;
        for (std::size_t i = 0; i < remaining.size(); ++i) {
            nodes.push_back(valueNode(remaining[i].name, forType, static_cast<std::int64_t>(i)));
        }
        createGroup(nodes, "0-9");
    }
    return result;
}

}  // namespace kartova
