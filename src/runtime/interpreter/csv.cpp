/*
 * Turns the rows of one database type into comma-separated text and back. Names and texts are
 * written in quotation marks and numbers bare, so commas and line breaks inside a text survive the
 * way back. Reading takes one record after another off the front of the text and checks it against
 * the items of the type. The rows are gathered apart from the database and handed over together
 * after the last record, so a misfit halfway leaves the old rows in place.
 */
#include "runtime/interpreter/csv.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/presentation/text/code_conversions.h"
#include "runtime/support/text_operations.h"

namespace kest {
namespace {

std::string Field(int number) { return std::to_string(number); }
// Quotation marks inside the text are doubled, so a"b is written as "a""b".
std::string Field(const std::string& text) { return '"' + ReplaceAll(DecompileTextCodes(text), "\"", "\"\"") + '"'; }

using Record = std::vector<std::string>;

// Takes one record off the text. Nothing when a quotation is left open.
std::optional<Record> TakeRecord(std::string_view& text) {
  // There is one empty field from the start, so an empty line is a record of one field, and a,,b
  // has three.
  Record record(1);
  bool quoted = false;
  while (!text.empty()) {
    const char c = text.front();
    text.remove_prefix(1);
    // Must be tested before the single quotation mark below: inside a quotation two in a row stand
    // for one, and taking them singly would lose it.
    if (c == '"' && quoted && text.starts_with('"')) {
      record.back() += c;
      text.remove_prefix(1);
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      record.emplace_back();
    } else if (c == '\n' && !quoted) {
      break;
    } else {
      record.back() += c;
    }
  }
  return quoted ? std::nullopt : std::optional(record);
}

std::optional<DatabaseRow> ParseRow(const Record& record, const std::vector<DatabaseItem>& items) {
  // The extra field is the name of the row, which comes before the cells.
  if (record.size() != items.size() + 1) return std::nullopt;
  DatabaseRow row = {record.front(), {}};
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string& field = record[i + 1];
    if (items[i].isText) {
      row.cells.emplace_back(field);
      continue;
    }
    int number = 0;
    const char* const end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, number);
    // The whole field has to be a number that fits an int: "12a" stops early and is refused, as is
    // a number that overflows. An empty field counts as 0.
    if (!field.empty() && (error != std::errc{} || stop != end)) return std::nullopt;
    row.cells.emplace_back(number);
  }
  return row;
}

}  // namespace

std::string DatabaseToCsv(const Database& database, int type) {
  const DatabaseTypeDef& definition = *database.FindType(type);
  std::string text = Field(definition.name);
  for (const DatabaseItem& item : definition.items) text += ',' + Field(item.name);
  for (int index = 0; index < database.GetRowCount(type); ++index) {
    const DatabaseRow& row = *database.FindRow(type, index);
    text += '\n' + Field(row.name);
    // The type that the cell holds picks the overload of Field, and with it whether quotation
    // marks are written.
    for (const DatabaseCell& cell : row.cells)
      text += ',' + std::visit([](const auto& held) { return Field(held); }, cell);
  }
  return text + '\n';
}

bool DatabaseFromCsv(Database& database, int type, std::string_view text) {
  const DatabaseTypeDef* definition = database.FindType(type);
  // The headings are taken off but not compared with the items, so columns are matched by position
  // alone.
  if (!definition || text.empty() || !TakeRecord(text)) return false;
  DatabaseTypeData rows;
  // Line breaks at the end of the text do not make rows. An empty line between rows is still
  // parsed as a record.
  while (text.find_first_not_of('\n') != text.npos) {
    const auto record = TakeRecord(text);
    auto row = record ? ParseRow(*record, definition->items) : std::nullopt;
    if (!row) return false;
    rows.push_back(std::move(*row));
  }
  return database.SetRows(type, std::move(rows));
}

}  // namespace kest
