// The game's save files. Saving takes the snapshot at once and writes it after the frame's logic; loading reads and
// checks the whole file before anything of the running game is replaced.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kest {

struct Game;
struct SaveSnapshot;

// Relative to the game folder.
std::string SaveSlotFileName(int slot);

class SaveSlotManager {
 public:
  explicit SaveSlotManager(Game& game);
  ~SaveSlotManager();

  void Save(int slot, SaveSnapshot snapshot);

  // A failure is reported, and leaves the earlier file as it was.
  void FlushPendingSaveWrites();

  // Null for an empty slot, and for a file that cannot be used: that is reported, and set aside under another name.
  std::unique_ptr<SaveSnapshot> Read(int slot);

  // Reads a slot for ApplyLoadedSave, which must wait until no event is running.
  bool Load(int slot);
  void ApplyLoadedSave();

 private:
  Game& game_;
  std::map<int, std::vector<std::byte>> pendingWrites_;
  std::unique_ptr<SaveSnapshot> loaded_;
};

}  // namespace kest
