// CSV texts (catalogue deltas and store inventories) read row by row.
#include "FuzzTarget.hpp"

#include "kartova/catalog/CellText.hpp"
#include "kartova/util/CSVParser.hpp"

#include <cstdlib>

namespace csv_harness {
namespace {

int run(const std::uint8_t* data, std::size_t size) {
    try {
        kartova::CSVReader reader{std::string(kartova::fuzz::text(data, size))};
        const std::size_t columns = reader.headerRow().size();
        while (auto row = reader.next()) {
            (void)kartova::cell::isEmptyRow(*row);
            (void)kartova::cell::isDeleteRow(*row);
            for (const auto& field : *row) {
                (void)kartova::cell::parseInteger(field);
                (void)kartova::cell::parseDouble(field);
            }
            (void)columns;
        }
    } catch (const kartova::CSVError&) {
        // Refused as a whole: the documented outcome for text that is not CSV.
    }
    return 0;
}

}  // namespace
}  // namespace csv_harness

KARTOVA_FUZZ_TARGET(csv, csv_harness::run, nullptr)
