// The game's save files. Saving takes the snapshot at once and writes it after the frame's logic; loading reads and
// checks the whole file before anything of the running game is replaced.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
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

  // A failure is reported, and leaves the earlier file as it was.
  void FlushPendingSaveWrites();

  // Puts what the last successful load read in the place of the game's state. False when there is nothing to apply.
  bool ApplyLoadedSave();

 private:
  Game& game_;
  std::map<std::string, std::vector<std::byte>> pendingWrites_;  // By full path.
  std::unique_ptr<SaveSnapshot> loaded_;
};

}  // namespace kest
