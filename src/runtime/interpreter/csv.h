// One type of a database as comma-separated text: a line of headings, then for each row its name and its cells.
#pragma once

#include <string>
#include <string_view>

#include "runtime/data/database.h"

namespace kest {

// The type exists.
std::string DatabaseToCsv(const Database& database, int type);

// Replaces the type's rows. False, with nothing changed, when the text does not fit the type.
bool DatabaseFromCsv(Database& database, int type, std::string_view text);

}  // namespace kest
