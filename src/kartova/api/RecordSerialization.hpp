#pragma once

#include "foundation/Json.hpp"
#include "objectdb/Object.hpp"

#include <string>
#include <vector>

// The form in which records travel to the backend.
namespace kartova {

/// The record as a dictionary keyed by its stored property names: scalars as stored, optional
/// values without a value left out, dates as "yyyy-MM-dd'T'HH:mm:ssZ" in UTC, links as the
/// linked record's dictionary (left out when nil), lists of links as arrays of dictionaries, and
/// lists of plain values as arrays of their values. A record met again below itself is left out, so a
/// cyclic graph still ends. Reads only; call on the thread of the record's connection.
Json toDictionary(const db::Object& record);

/// The stored property names of the record, in schema order (computed backlinks excluded).
std::vector<std::string> properties(const db::Object& record);

}  // namespace kartova
