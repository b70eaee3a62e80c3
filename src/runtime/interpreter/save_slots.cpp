/*
 * Moves saves between the game and the disk. Save encodes a snapshot into memory and
 * FlushPendingSaveWrites puts it on disk; Read decodes a slot, or reports why it cannot. Loading
 * has two stages: Load keeps the checked snapshot in loaded_, and ApplyLoadedSave later moves it
 * into the game and rebuilds what depends on it. Until that second stage the running game keeps
 * its own state.
 */
#include "runtime/interpreter/save_slots.h"

#include <algorithm>
#include <utility>

#include "media/io/disk.h"
#include "runtime/catalogue/messages.h"
#include "runtime/data/envelope.h"
#include "runtime/interpreter/save_snapshot.h"
#include "runtime/support/errors.h"
#include "runtime/support/files.h"
#include "runtime/support/game_paths.h"
#include "runtime/support/random.h"
#include "runtime/support/replace_file.h"
#include "runtime/support/text_encoding.h"

namespace kest {
namespace {

namespace disk = varur::disk;

bool Exists(const std::string& name) { return disk::Search(Utf8ToWide(ExecutableFolder() + name)) != nullptr; }

// From the disk itself: an archive named like the folder must not stand in for the player's saves. Of a file that is
// too large for a save, enough is read to have it refused.
std::optional<std::vector<std::byte>> ReadSaveFile(const std::string& name) {
  const auto file = disk::OpenForReading(Utf8ToWide(ExecutableFolder() + name));
  if (!file) return std::nullopt;
  std::vector<std::byte> bytes(std::min<std::uint64_t>(file->Size(), kMaxDataFileSize + 1));
  // A short read counts as no access and not as a broken file, so the file is not renamed.
  if (file->ReadAt(0, bytes) != bytes.size()) return std::nullopt;
  return bytes;
}

// A file that was set aside earlier may be the one that can be rescued, so each gets a name of its own.
bool SetAside(const std::string& name, const std::string& suffix) {
  std::string aside = name + suffix;
  // For SaveData01.sav and .broken the names tried are SaveData01.sav.broken,
  // SaveData01.sav.2.broken, SaveData01.sav.3.broken and so on until one is free.
  for (int copy = 2; Exists(aside); ++copy) aside.assign(name).append(".").append(std::to_string(copy)).append(suffix);
  return disk::RenameOver(Utf8ToWide(ExecutableFolder() + name), Utf8ToWide(ExecutableFolder() + aside));
}

std::string Explain(const SaveRefusal& refusal) {
  switch (refusal.reason) {
    case SaveRefusal::Reason::kAnotherGame:
      return FormatMessageText("異なるゲーム「%s」のセーブデータをロードしようとしました。セーブファイル名を変更します",
                               refusal.gameTitle);
    case SaveRefusal::Reason::kNewerFormat:
      return std::string(
          GetMessageText("新しい実行ファイルで生成されたセーブデータをロードしようとしました。\n読み込めないためセーブ"
                         "ファイル名を変更します。"));
    case SaveRefusal::Reason::kBroken: break;
  }
  return std::string(GetMessageText("セーブデータが破損しています、.brokenファイルに置き換えました"));
}

void Refuse(const std::string& name, const SaveRefusal& refusal) {
  // A save from a newer format also gets the second suffix. If the renaming fails, the window asks
  // the player to delete the file.
  const bool moved = SetAside(name, refusal.reason == SaveRefusal::Reason::kBroken ? ".broken" : ".anotherGame");
  ShowErrorWindow(Explain(refusal), GetMessageText("【セーブエラー】"),
                  moved ? name : FormatMessageText("ファイル 「%s」 を削除して下さい", name));
}

void WriteSaveFile(const std::string& name, std::span<const std::byte> bytes) {
  CreateFolderPath(name, ExecutableFolder());
  const WriteResult result = ReplaceWholeFile(ExecutableFolder() + name, bytes);
  if (result == WriteResult::kDiskFull) {
    // No flush from this window, because the write is itself part of one.
    ShowErrorWindow(GetMessageText("セーブ処理エラー：ハードディスク容量が足りませんでした"),
                    GetMessageText("不要なデータを削除して、ファイル容量を増やしてください"), name, FlushSaves::kNo);
  } else if (result == WriteResult::kFailed) {
    ShowErrorWindow(
        GetMessageText("エラー：セーブデータが保存できませんでした、ファイルのアクセス権限を確認してください"),
        GetMessageText("【セーブエラー】"), name, FlushSaves::kNo);
  }
}

// What the abandoned game had begun must not reach into the loaded one.
void DropPendingWork(Game& game) {
  SystemState& system = game.system;
  system.messageWaiter = system.choiceWaiter = std::nullopt;
  system.choiceResultSlot = -1;
  system.transferPending = system.drawingSuppressed = system.sceneHidden = false;
  game.screen.mapVisible = true;
  game.session.input.enabled = {};
}

}  // namespace

std::string SaveSlotFileName(int slot) {
  // Slot 7 gives Save/SaveData07.sav, and slot 100 gives Save/SaveData100.sav.
  return std::string("Save/SaveData") + (slot < 10 ? "0" : "") + std::to_string(slot) + ".sav";
}

SaveSlotManager::SaveSlotManager(Game& game) : game_(game) {}

// Defined here, where SaveSnapshot is complete, because the unique_ptr member must be able to
// delete it.
SaveSlotManager::~SaveSlotManager() = default;

void SaveSlotManager::Save(int slot, SaveSnapshot snapshot) {
  if (auto bytes = EncodeSave(std::move(snapshot), game_.data)) {
    // A second save to the slot before the flush replaces the first. If encoding fails, an earlier
    // pending save stays.
    pendingWrites_[slot] = std::move(*bytes);
  } else {
    ShowErrorWindow(GetMessageText("データが大きすぎるためセーブできませんでした"), GetErrorLocationText(),
                    SaveSlotFileName(slot));
  }
}

void SaveSlotManager::FlushPendingSaveWrites() {
  // The map is emptied before the first write, so a flush that starts meanwhile finds nothing to
  // write twice, and a failed write is not tried again.
  for (const auto& [slot, bytes] : std::exchange(pendingWrites_, {})) WriteSaveFile(SaveSlotFileName(slot), bytes);
}

std::unique_ptr<SaveSnapshot> SaveSlotManager::Read(int slot) {
  // A save made earlier in this frame must be on disk before the slot is read.
  FlushPendingSaveWrites();
  const std::string name = SaveSlotFileName(slot);
  const auto file = ReadSaveFile(name);
  if (!file) {
    // Another program may be holding a sound file, so it stays where it is.
    if (Exists(name)) ShowErrorWindow(GetMessageText("【アクセスエラー】ファイルにアクセスできませんでした。 "), name);
    return nullptr;
  }
  auto snapshot = DecodeSave(*file, game_);
  if (snapshot) return std::make_unique<SaveSnapshot>(std::move(*snapshot));
  Refuse(name, snapshot.error());
  return nullptr;
}

bool SaveSlotManager::Load(int slot) {
  auto snapshot = Read(slot);
  if (!snapshot || !snapshot->world.map.ReloadTileLayers(game_.data)) return false;
  snapshot->screen.currentSaveNumber = slot;
  // Set in the snapshot, because the game's own screen state is replaced when the load is applied.
  snapshot->screen.saveLoadResult = 1;
  loaded_ = std::move(snapshot);
  return true;
}

void SaveSlotManager::ApplyLoadedSave() {
  const std::unique_ptr<SaveSnapshot> snapshot = std::move(loaded_);
  if (!snapshot) return;

  game_.world = std::move(snapshot->world);
  // The main frame came with the saved world; emptied, it does not go on with the event it held.
  game_.world.mainFrame.Reset();
  game_.data.databases.changeable = std::move(snapshot->changeable);
  game_.screen = std::move(snapshot->screen);
  game_.pictures = std::move(snapshot->pictures);
  SetEngineRandomState(snapshot->randomState);
  if (InputReplay& replay = game_.session.replay; !replay.Playing()) replay.Log() = std::move(snapshot->replayLog);
  // Must follow the move of the screen state, since it also sets a field of that.
  DropPendingWork(game_);

  ApplyLoadedSettings(game_.screen);
  game_.fonts.RestoreRequestedFaces(game_.data.basic, game_.screen);
  game_.icons.LoadIconImages();
  game_.system.transition.CreateTransitionBuffers();
  game_.pictures.RestoreAfterLoad(game_.ContextForPictures());
  // Keeps MayRun false, so no further command runs against the new state while it is set.
  game_.system.resetInProgress = true;
}

}  // namespace kest
