// Stands in for the MIDI library: it notes its calls and plays nothing. It lacks GGS4Pause on purpose.
#include <windows.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace {

// Grows by one line for each call and is not cleared here, not even by GGS4ClearList.
std::string calls;

int Note(const char* name, const auto&... arguments) {
  // The fold puts a space before each argument, so Note("stop", 2) adds "stop 2" and a line break.
  std::ostringstream line;
  ((line << name), ..., (line << ' ' << arguments));
  calls += line.str() + '\n';
  return 0;
}

// Each field of a record holds its own byte offset.
int Fill(std::int32_t* record, int size) {
  // The size is in bytes: 12 stores 0, 4 and 8, so a value read from the record tells which offset
  // it came from.
  for (int offset = 0; offset < size; offset += 4) record[offset / 4] = offset;
  return size;
}

}  // namespace

#define EXPORT extern "C" __declspec(dllexport) int WINAPI

// The pointer holds only until the next noted call, which may move the string.
extern "C" __declspec(dllexport) const char* RecordedCalls() { return calls.c_str(); }

// The window is noted as 1 or 0, since its address would differ between runs.
EXPORT GGS4OpenDevice(int device, void* window) { return Note("open", device, window != nullptr); }
EXPORT GGS4Play(int mode, int id, int position, int a, int key) { return Note("play", mode, id, position, a, key); }
EXPORT GGS4Stop(int mode) { return Note("stop", mode); }
EXPORT GGS4Restart() { return Note("restart"); }
EXPORT GGS4SetMasterTempo(float tempo) { return Note("tempo", tempo); }
EXPORT GGS4SetMasterVolume(int volume) { return Note("volume", volume); }
EXPORT GGS4GetPlayerStatus(std::int32_t* status, int size) { return Note("status", Fill(status, size)); }
EXPORT GGS4GetSmfInformation(std::int32_t* record, int size, int id) { return Note("about", Fill(record, size), id); }
// The length is given because a file in memory need not end in a zero.
EXPORT GGS4AddListFromMemory(const char* file, int size, int mode, int id) {
  return Note("add", std::string(file, size), mode, id);
}
EXPORT GGS4DeleteListItem(int id) { return Note("delete", id); }
EXPORT GGS4ClearList() { return Note("clear"); }
