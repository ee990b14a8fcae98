// JSON answers of the backend: the lenient reader and the API layer's parser over it.
#include "FuzzTarget.hpp"

#include "kartova/util/JsonParser.hpp"

#include "foundation/JsonReader.hpp"

#include <nlohmann/json.hpp>

namespace json_harness {
namespace {

int run(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = kartova::fuzz::text(data, size);
    for (const auto& parsed : {kartova::foundation::parseJson(input), kartova::JsonParser::parse(input)}) {
        // Written back as the SDK would log or store it.
        if (parsed) (void)parsed->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return 0;
}

}  // namespace
}  // namespace json_harness

KARTOVA_FUZZ_TARGET(json, json_harness::run, nullptr)
