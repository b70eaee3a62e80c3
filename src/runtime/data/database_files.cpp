#include <utility>

#include "runtime/catalogue/messages.h"
#include "runtime/data/data_file.h"
#include "runtime/data/database.h"
#include "runtime/support/errors.h"

namespace kest {
namespace {

bool ReportFault(FileFault fault, std::string_view file) {
  ShowMessageBox(
      fault == FileFault::kMissing
          ? FormatMessageText("データベースファイル\n%sが\nありませんでした", file)
          : FormatMessageText("データベースファイル\n%sが\n破損しているか、バージョンが古い可能性があります。", file),
      GetMessageText("読み込み失敗"));
  return false;
}

void AddSpareSoundRows(Database& system) {
  for (const int type : {system_type::kMusic, system_type::kBackgroundSounds, system_type::kSoundEffects}) {
    if (system.FindType(type)) system.SetRowCount(type, system.GetRowCount(type) + kSpareSoundRows);
  }
}

}  // namespace

std::string_view DatabaseBaseName(DatabaseKind kind) {
  if (kind == DatabaseKind::kUser) return "BasicData/DataBase";
  if (kind == DatabaseKind::kChangeable) return "BasicData/CDataBase";
  return "BasicData/SysDataBase";
}

bool Database::Load(std::string_view baseName) {
  const std::string typeFile = std::string(baseName) + ".project";
  auto types = ReadRecord<std::vector<DatabaseTypeDef>>(OpenGameDataFile(FileKind::kDatabaseTypes, typeFile));
  if (!types) return ReportFault(types.error(), typeFile);

  const std::string rowFile = std::string(baseName) + ".dat";
  auto rows = ReadRecord<std::vector<DatabaseTypeData>>(OpenGameDataFile(FileKind::kDatabaseRows, rowFile));
  if (!rows) return ReportFault(rows.error(), rowFile);

  auto loaded = From(kind_, std::move(*types), std::move(*rows));
  if (!loaded) return ReportFault(FileFault::kDamaged, rowFile);
  *this = std::move(*loaded);
  return true;
}

bool LoadDatabases(Databases& databases) {
  Databases loaded;
  for (const DatabaseKind kind : {DatabaseKind::kSystem, DatabaseKind::kUser, DatabaseKind::kChangeable}) {
    if (!loaded[kind].Load(DatabaseBaseName(kind))) return false;
  }
  AddSpareSoundRows(loaded.system);
  databases = std::move(loaded);
  return true;
}

}  // namespace kest
