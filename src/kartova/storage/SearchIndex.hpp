#pragma once

#include <string>
#include <string_view>

namespace kartova {

/// The text folding of the catalogue's text search. The searched product texts themselves are
/// looked up in the catalogue file's search tables, which the object database keeps.
class SearchIndex {
public:
    /// Folds text the way the database's CONTAINS[c] / CONTAINS[cd] do.
    static std::string fold(std::string_view text, bool ignoreDiacritics);
};

}  // namespace kartova
