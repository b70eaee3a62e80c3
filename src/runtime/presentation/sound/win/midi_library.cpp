// Binds the MIDI library by name. A call whose name is missing is skipped.
#include <array>
#include <cstdint>

#include "media/base/win/dynamic_library.h"
#include "runtime/presentation/sound/midi_player.h"

namespace kest {
namespace {

// One function of the library, looked up when the object is built. The template arguments must
// match the library's own signature, since nothing checks them. The int that the function returns
// is dropped.
template <typename... Parameters>
class EntryPoint {
 public:
  EntryPoint(const varur::DynamicLibrary& library, const char* name) { library.Bind(function_, name); }

  void operator()(Parameters... arguments) const {
    if (function_) function_(arguments...);
  }

 private:
  int(WINAPI* function_)(Parameters...) = nullptr;
};

// Turns each call of the interface into one library call. Failures are not passed on to the
// caller.
class MidiLibrary final : public MidiPlayer {
 public:
  explicit MidiLibrary(const varur::DynamicLibrary& library) : library_(library) {}

  void OpenDevice(int device) override { openDevice_(device, nullptr); }

  void AddToList(int listId, std::span<const std::byte> file) override {
    addListFromMemory_(file.data(), static_cast<int>(file.size()), 1, listId);
  }
  void RemoveFromList(int listId) override { deleteListItem_(listId); }
  void ClearMidiPlayList() override { clearList_(); }

  void Play(int listId, int positionMs, int keyShift) override { play_(1, listId, positionMs, 0, keyShift); }
  void Stop() override { stop_(0); }
  void Pause() override { pause_(); }
  void Restart() override { restart_(); }
  void SetVolume(int volume) override { setMasterVolume_(volume); }
  // The library takes a factor, so 150 percent becomes 1.5.
  void SetTempo(int percent) override { setMasterTempo_(static_cast<float>(percent * 0.01)); }

  int PositionMs() const override {
    // Zeroed first, so that the position is 0 when the call is skipped. The library is told the
    // size in bytes, 5 * 4 = 20, and the position is the third value.
    std::array<std::int32_t, 5> status{};
    getPlayerStatus_(status.data(), sizeof status);
    return status[2];
  }

  int LengthMs(int listId) const override {
    // Works like PositionMs with 9 * 4 = 36 bytes, and the length is the second value.
    std::array<std::int32_t, 9> information{};
    getSmfInformation_(information.data(), sizeof information, listId);
    return information[1];
  }

 private:
  // Must stay above the entry points: members are initialised in the order of their declaration,
  // and each entry point binds through this reference.
  const varur::DynamicLibrary& library_;
  EntryPoint<int, void*> openDevice_{library_, "GGS4OpenDevice"};
  EntryPoint<int, int, int, int, int> play_{library_, "GGS4Play"};
  EntryPoint<int> stop_{library_, "GGS4Stop"};
  EntryPoint<> pause_{library_, "GGS4Pause"};
  EntryPoint<> restart_{library_, "GGS4Restart"};
  EntryPoint<float> setMasterTempo_{library_, "GGS4SetMasterTempo"};
  EntryPoint<int> setMasterVolume_{library_, "GGS4SetMasterVolume"};
  EntryPoint<void*, int> getPlayerStatus_{library_, "GGS4GetPlayerStatus"};
  EntryPoint<const void*, int, int, int> addListFromMemory_{library_, "GGS4AddListFromMemory"};
  EntryPoint<int> deleteListItem_{library_, "GGS4DeleteListItem"};
  EntryPoint<> clearList_{library_, "GGS4ClearList"};
  EntryPoint<void*, int, int> getSmfInformation_{library_, "GGS4GetSmfInformation"};
};

}  // namespace

std::unique_ptr<MidiPlayer> LoadMidiLibrary() {
  // Never unloaded: its device stays open, and may have threads running, until the process ends.
  static const auto& library = *new auto(varur::DynamicLibrary::BesideExecutable(u"GuruGuruSMF4.dll"));
  // Null when the library could not be loaded, so the result must be tested before use. Further
  // calls share the one library but make a new player.
  return library ? std::make_unique<MidiLibrary>(library) : nullptr;
}

}  // namespace kest
