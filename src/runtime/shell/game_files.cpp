#include "runtime/shell/game_files.h"

#include <algorithm>
#include <expected>

#include "media/io/archives.h"
#include "media/io/disk.h"
#include "media/library/library.h"
#include "runtime/catalogue/messages.h"
#include "runtime/data/game_archive.h"
#include "runtime/shell/host.h"
#include "runtime/support/game_paths.h"
#include "runtime/support/text_encoding.h"

namespace kest {
namespace {

constexpr std::uint64_t kLargestPreloadBudget = 3000ULL << 20;
constexpr std::uint64_t kPreloadSizeLimit = 128 << 20;
constexpr double kPreloadShareOfMemory = 0.6;

std::vector<std::string> FileNamesIn(const std::string& folder, std::string_view extension) {
  std::vector<std::string> names;
  if (const auto search = varur::disk::Search(Utf8ToWide(folder + "*" + std::string(extension))))
    while (const auto file = search->Next()) names.push_back(WideToUtf8(file->name));
  return names;
}

// The archive that stands for the whole data folder.
std::string WholeGameArchive() { return GameDataPath().substr(0, GameDataPath().size() - 1).append(kArchiveExtension); }

// The kind of the game's archives, kFolder when it has none, or else the message for the player.
using Classification = std::expected<ArchiveProbe, std::string>;

Classification ClassifyArchivesInDataFolder() {
  ArchiveProbe kind = ArchiveProbe::kFolder;
  std::string firstName;
  for (const std::string& name : FileNamesIn(GameDataPath(), kArchiveExtension)) {
    const ArchiveProbe probe = ProbeArchiveVersion(GameDataPath() + name);
    if (probe == ArchiveProbe::kUnknownVersion) {
      return std::unexpected(
          FormatMessageText("以下の暗号化データは、現在の Engine.exe では\r\n"
                            "動作させられない未知のバージョンのため読み込めません。\r\n起動を中断します。\r\n\r\n %s",
                            name));
    }
    if (probe == ArchiveProbe::kTooOld) {
      return std::unexpected(
          FormatMessageText("以下の暗号化データは、古すぎるフォーマットのため\r\n"
                            "読み込むことができませんでした。\r\n起動を中断します。\r\n\r\n %s",
                            name));
    }
    if (!IsReadableArchive(probe) || probe == kind) continue;
    if (kind != ArchiveProbe::kFolder) {
      return std::unexpected(
          FormatMessageText("以下の2つの暗号化データの種類が異なります。\r\n"
                            "暗号化のバージョンが統一されていなければデータを読み込むことはできません。\r\n"
                            "起動を中断します。\r\n\r\n %s\r\n\r\n %s",
                            firstName, name));
    }
    kind = probe;
    firstName = name;
  }
  return kind;
}

Classification ClassifyGame(ArchiveProbe wholeGame) {
  switch (wholeGame) {
    case ArchiveProbe::kFolder: return ClassifyArchivesInDataFolder();
    case ArchiveProbe::kNothing:
      return std::unexpected(FormatMessageText(
          "以下のゲームデータのフォルダが見つかりませんでした、起動を中止します。\r\n\r\n %s", GameDataPath()));
    case ArchiveProbe::kUnknownVersion:
      return std::unexpected(FormatMessageText(
          "以下のゲームデータの読み込みに失敗しました。起動を中止します。\r\n\r\n %s", WholeGameArchive()));
    case ArchiveProbe::kNotAnArchive:
    case ArchiveProbe::kTooOld:
      return std::unexpected(
          FormatMessageText("以下のゲームデータが古すぎるバージョンで読み込めないか、\r\n"
                            "ゲームデータと認識できませんでした。起動を中止します。\r\n\r\n %s",
                            WholeGameArchive()));
    default: return wholeGame;
  }
}

// Only archives of the first kind may bring a key of their own.
void SetArchiveKey(ArchiveProbe kind, const std::string& keyFolder) {
  std::string key = kind == ArchiveProbe::kKindB || kind == ArchiveProbe::kKindC ? "" : FindGameArchive(keyFolder);
  if (key.empty() && IsReadableArchive(kind)) key = BuiltInArchiveKey(kind);
  varur::SetArchiveKeyText(key.empty() ? std::nullopt : std::optional<std::string_view>(key));
  for (volatile char& byte : key) byte = 0;
}

// The archives that the classification found: the path to open and the name to show.
std::vector<std::pair<std::string, std::string>> GameArchives(ArchiveProbe wholeGame) {
  if (IsReadableArchive(wholeGame)) return {{WholeGameArchive(), WholeGameArchive()}};
  std::vector<std::pair<std::string, std::string>> archives;
  for (const std::string& name : FileNamesIn(GameDataPath(), kArchiveExtension)) {
    if (IsReadableArchive(ProbeArchiveVersion(GameDataPath() + name)))
      archives.emplace_back(GameDataPath() + name, DataFolderName() + name);
  }
  return archives;
}

std::string UnreadableArchiveMessage(varur::ArchiveFault fault, const std::string& name) {
  switch (fault) {
    case varur::ArchiveFault::kDamaged:
      return FormatMessageText(
          "以下のアーカイブファイルは破損しているため読み込めません。起動を中止します。\r\n\r\n %s", name);
    case varur::ArchiveFault::kOtherKey:
      return FormatMessageText(
          "以下のアーカイブファイルは、このゲームの暗号キーでは読み込めません。起動を中止します。\r\n\r\n %s", name);
    default:
      return FormatMessageText("以下のゲームデータの読み込みに失敗しました。起動を中止します。\r\n\r\n %s", name);
  }
}

// Each archive is opened now, so that one that cannot be read stops the start under its own name, before its files are
// looked for one by one and each is reported missing.
std::optional<std::string> FindUnreadableArchive(ArchiveProbe wholeGame) {
  for (const auto& [path, name] : GameArchives(wholeGame)) {
    if (const auto read = varur::CheckArchive(path); !read) return UnreadableArchiveMessage(read.error(), name);
  }
  return std::nullopt;
}

}  // namespace

bool OpenGameArchives() {
  const ArchiveProbe wholeGame = ProbeArchiveVersion(WholeGameArchive());
  const Classification kind = ClassifyGame(wholeGame);
  if (!kind) {
    ShowMessageBox(kind.error(), "Error!");
    return false;
  }
  varur::SetArchiveFileExtension(kArchiveExtension.substr(1));
  SetArchiveKey(*kind, wholeGame == ArchiveProbe::kFolder ? GameDataPath() : ExecutableFolder());
  varur::SetArchiveLookupOrder(varur::ArchiveLookupOrder::kArchiveFirst);
  if (const auto unreadable = FindUnreadableArchive(wholeGame)) {
    ShowMessageBox(*unreadable, "Error!");
    return false;
  }
  return true;
}

PrivateFonts::PrivateFonts() {
  for (const std::string& folder : {ExecutableFolder(), GameDataPath()})
    for (const std::string_view extension : {".ttf", ".ttc"})
      for (const std::string& name : FileNamesIn(folder, extension))
        host::AddPrivateFont(paths_.emplace_back(Utf8ToWide(folder + name)));
}

PrivateFonts::~PrivateFonts() { std::ranges::for_each(paths_, host::RemovePrivateFont); }

PreloadedArchives::PreloadedArchives(std::uint64_t availableMemory) {
  auto budget = std::min(static_cast<std::uint64_t>(availableMemory * kPreloadShareOfMemory), kLargestPreloadBudget);
  // False when there is no such file.
  const auto preload = [&](const std::string& path) {
    auto file = varur::disk::OpenForReading(Utf8ToWide(path));
    if (!file) return false;
    const std::uint64_t size = std::exchange(file, nullptr)->Size();
    if (size == 0 || size >= std::min(budget, kPreloadSizeLimit)) return true;
    budget -= size;
    if (varur::LoadArchiveIntoMemory(path) >= 0) paths_.push_back(path);
    varur::PumpWindowMessages();
    return true;
  };
  if (preload(WholeGameArchive())) return;
  for (const std::string& name : FileNamesIn(GameDataPath(), kArchiveExtension)) preload(GameDataPath() + name);
}

PreloadedArchives::~PreloadedArchives() { std::ranges::for_each(paths_, varur::ReleasePreloadedArchive); }

}  // namespace kest
