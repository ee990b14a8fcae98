#include "support/SourceDir.hpp"

namespace kartova::test {

std::filesystem::path sourceDir() { return KARTOVA_SOURCE_DIR; }

}  // namespace kartova::test
