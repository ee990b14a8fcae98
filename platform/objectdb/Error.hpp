#pragma once

#include <stdexcept>
#include <string>

namespace kartova::db {

/// A failed database operation. Write operations throw it inside a write transaction;
/// Database::write catches it, rolls back and returns it.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    std::string message() const { return what(); }
};

}  // namespace kartova::db
