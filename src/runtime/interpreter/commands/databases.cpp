// The databases. Any can be read; only the changeable one, which saves hold, is written.
#include <utility>
#include <variant>

#include "runtime/catalogue/messages.h"
#include "runtime/interpreter/command_call.h"
#include "runtime/interpreter/command_files.h"
#include "runtime/interpreter/commands/handlers.h"
#include "runtime/interpreter/csv.h"

namespace kest::commands {
namespace {

// Carries out the commands that read, write, resize, export and import database tables. A handler
// takes its arguments from the call one by one, and each take moves on to the next, so the order
// of the takes must match the order of the command's numbers. Reads and the CSV export choose a
// database by an option that may come back empty, in which case nothing is done. Writes go to the
// changeable database, addressed like the reads by type, row and item.
struct CellPlace {
  int type;
  int row;
  int item;
};

// Braces evaluate their parts from left to right, so the numbers are taken as type, row, item.
// Plain function arguments would give no such promise.
CellPlace TakePlace(CommandCall& call) { return {call.Number(), call.Number(), call.Number()}; }

Database& Changeable(CommandCall& call) { return call.game.data.databases.changeable; }

// Reports a missing type by its number. Callers leave on false, before they size the type or turn
// it into CSV.
bool CheckType(const CommandCall& call, const Database& database, int type) {
  if (database.FindType(type)) return true;
  call.Report(FormatMessageText("このDBにタイプ%dは存在しません、対象DBを間違えていないかご確認下さい", type));
  return false;
}

}  // namespace

void ReadCell(CommandCall& call) {
  const VariableId target = call.Literal();
  const auto kind = call.Option(DatabaseKind::kChangeable);
  const auto [type, row, item] = TakePlace(call);
  // With an unknown database the target keeps its old value.
  if (!kind) return;
  const Database& database = call.game.data.databases[*kind];
  // A cell holds a number or a text, so the store has to accept either one.
  if (const DatabaseCell* cell = database.FindCell(type, row, item)) return call.StoreEither(target, *cell);
  database.GetInt(type, row, item);  // Says which of the three is wrong.
}

void ReadRowName(CommandCall& call) {
  const VariableId target = call.Literal();
  const auto kind = call.Option(DatabaseKind::kChangeable);
  // Taken on its own line because the row is taken inside the argument list below, where the order
  // of evaluation is not fixed.
  const int type = call.Number();
  if (kind) call.Store(target, call.game.data.databases.GetRowName(*kind, type, call.Number()));
}

void CountRows(CommandCall& call) {
  const VariableId target = call.Literal();
  const auto kind = call.Option(DatabaseKind::kChangeable);
  if (kind) call.Store(target, call.game.data.databases[*kind].GetRowCount(call.Number()));
}

void WriteCell(CommandCall& call) {
  const auto [type, row, item] = TakePlace(call);
  // The value comes from a variable, and what that variable holds decides whether a text or a
  // number is written.
  DatabaseCell value = call.Fetch(call.Literal());
  if (auto* text = std::get_if<std::string>(&value)) {
    Changeable(call).SetString(type, row, item, std::move(*text));
  } else {
    Changeable(call).SetInt(type, row, item, std::get<int>(value));
  }
}

void WriteTextCell(CommandCall& call) {
  const auto [type, row, item] = TakePlace(call);
  std::string text = call.Text();
  // A text that does not fit leaves the cell as it was. The test has to come before the move,
  // which gives the text away.
  if (call.FitsInVariable(text)) Changeable(call).SetString(type, row, item, std::move(text));
}

void SetRowCount(CommandCall& call) {
  Database& database = Changeable(call);
  const int type = call.Number();
  if (!CheckType(call, database, type)) return;
  // The limit is on cells, so more items mean fewer rows: with 10 items, a tenth of the cell
  // limit. A type without items counts as having one, which avoids a division by zero.
  const int mostRows = Database::kMaxCellsOfType / std::max(database.GetItemCount(type), 1);
  if (const auto count = call.InRange(call.Number(), 0, mostRows)) database.SetRowCount(type, *count);
}

void ExportCsv(CommandCall& call) {
  const auto kind = call.Option(DatabaseKind::kChangeable);
  const int type = call.Number();
  if (!kind) return;
  const Database& database = call.game.data.databases[*kind];
  if (CheckType(call, database, type)) WriteCommandTextFile(call.Name(), DatabaseToCsv(database, type));
}

void ImportCsv(CommandCall& call) {
  const int type = call.Number();
  if (!CheckType(call, Changeable(call), type)) return;
  const std::string name = call.Name();
  const auto text = ReadCommandTextFile(name);
  // Without a text there is nothing to import, and this handler adds no report. The report below
  // is for a text that was read but does not match the type.
  if (text && !DatabaseFromCsv(Changeable(call), type, *text)) {
    call.Report(FormatMessageText("CSVファイルの内容がタイプ%dの項目と一致しません", type), name);
  }
}

}  // namespace kest::commands
