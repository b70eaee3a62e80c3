// The real Engine.exe under random keys for a while on each way of drawing: resets, saves, loads, changes of map, of
// window size and to and from full screen. Its memory, handles and window objects may not grow, and when it ends
// the tracked allocator must report nothing left. The figures are taken at the end of every turn of actions, back at
// the title in a window of the size the game started with, so that a large screen or a loaded map is never held
// against a small one.
//
// Memory is judged by two figures. The private memory committed in the process's address space is, under Wine, all
// that the Windows side holds: ours, the tracked allocator's and the graphics libraries' system-memory copies, and it
// stays level to within a megabyte. The working set also counts what the host's libraries hold, the textures and
// buffers of the graphics driver among them, and so the device memory of a leaked texture, but it also counts the
// pools of the host: the driver's grow now and then in a step of tens of megabytes, the more often on a busy machine.
// The host's C library by itself keeps in its heap every block smaller than the largest it has freed (here soon a
// 16 MiB texture), so the tests run the game with it held to map each block over 128 KiB apart and give it back when
// it is freed, as Windows' heap does with large blocks (GLIBC_TUNABLES, set where the tests are declared and in
// scripts/endure).
//
// Both are judged third by third: the lowest figure of each third of the turns against the lowest of the third
// before, as a rise a turn. What the game keeps of every turn raises each third, since every turn changes the screen
// five times. A pool that grows once in a while raises one third but not the next; a pool that fills over a few turns
// and is emptied at once, and a turn that ends before the old buffers of its last change have gone, leave the lowest
// figures where they were. The committed memory may rise a megabyte a turn, the working set, whose steps can come in
// two thirds, eight. The figures are taken after a warm-up that lasts until the working set of the last few turns,
// judged in the same way, is within what a turn may add. Handles, threads and window objects, which no pool of the
// host holds, are held against the whole run.
//
// KEST_ENDURANCE_SECONDS sets the least length after the warm-up (a short run by default) and KEST_ENDURANCE_SEED the
// keys.
#include <gtest/gtest.h>
#include <windows.h>

#include <psapi.h>
#include <winternl.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include "e2e/gauges.h"
#include "watched_sample.h"

namespace test {
namespace {

using namespace kest;
using namespace sample;
using Clock = std::chrono::steady_clock;

constexpr auto kLongRun = std::chrono::minutes(5);
constexpr std::int64_t kMiB = 1 << 20;
// What a turn may add to the memory that only the Windows side holds, which no pool of the host moves.
constexpr std::int64_t kCommittedRiseInATurn = kMiB;
// And to the working set, where the graphics driver's pools on the host grow now and then by a few full screens. A
// texture of the client's size kept at every change of a turn, round all the window sizes, adds some 28 MiB.
constexpr std::int64_t kWorkingSetRiseInATurn = 8 * kMiB;
// However short the run, it is judged over this many turns at least.
constexpr std::size_t kLeastSamples = 12;

// Wine hands the host's variables to the programs it runs, and so to the game this test starts.
bool HostLibraryGivesBackLargeBlocks() {
  if (!GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")) return true;  // Windows
  const char* const tunables = std::getenv("GLIBC_TUNABLES");
  return tunables && std::string_view(tunables).contains("glibc.malloc.mmap_threshold=");
}

std::uint64_t Setting(const char* name, std::uint64_t otherwise) {
  const char* const text = std::getenv(name);
  return text && *text ? std::strtoull(text, nullptr, 10) : otherwise;
}

// What the process holds, as Windows counts it.
struct Holdings {
  std::int64_t workingSet = 0, peakWorkingSet = 0, privateBytes = 0, committedPrivateBytes = 0, handles = 0,
               threads = 0, gdiObjects = 0, userObjects = 0;
};

// The kernel's list of processes is the one place where Wine counts another process's handles.
void CountHandlesAndThreads(DWORD processId, Holdings& held) {
  std::vector<std::byte> list(1 << 20);
  ULONG size = 0;
  while (NtQuerySystemInformation(SystemProcessInformation, list.data(), static_cast<ULONG>(list.size()), &size) ==
         static_cast<NTSTATUS>(0xC0000004L))  // The list is longer than the buffer.
    list.resize(std::max<std::size_t>(size, 2 * list.size()));
  for (std::size_t at = 0;;) {
    const auto* const entry = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(list.data() + at);
    if (reinterpret_cast<ULONG_PTR>(entry->UniqueProcessId) == processId) {
      held.handles = entry->HandleCount;
      held.threads = entry->NumberOfThreads;
      return;
    }
    if (entry->NextEntryOffset == 0) return;
    at += entry->NextEntryOffset;
  }
}

// The private memory committed in the process's address space, region by region. Under Wine that is what the Windows
// side of the process allocates (our heaps, the tracked allocator, the system-memory copies of the graphics
// libraries), and none of what the host's libraries take from the host.
std::int64_t CommittedPrivateBytes(HANDLE process) {
  std::int64_t committed = 0;
  MEMORY_BASIC_INFORMATION region{};
  for (const char* at = nullptr; VirtualQueryEx(process, at, &region, sizeof region) == sizeof region;
       at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
      committed += static_cast<std::int64_t>(region.RegionSize);
  }
  return committed;
}

Holdings Measure(HANDLE process, DWORD processId) {
  Holdings held;
  PROCESS_MEMORY_COUNTERS memory = {.cb = sizeof memory};
  if (GetProcessMemoryInfo(process, &memory, sizeof memory)) {
    held.workingSet = static_cast<std::int64_t>(memory.WorkingSetSize);
    held.peakWorkingSet = static_cast<std::int64_t>(memory.PeakWorkingSetSize);
    held.privateBytes = static_cast<std::int64_t>(memory.PagefileUsage);
  }
  held.committedPrivateBytes = CommittedPrivateBytes(process);
  CountHandlesAndThreads(processId, held);
  // Wine answers these with nothing but zeros; Windows counts them.
  held.gdiObjects = GetGuiResources(process, GR_GDIOBJECTS);
  held.userObjects = GetGuiResources(process, GR_USEROBJECTS);
  return held;
}

struct Tally {
  int resets = 0, saves = 0, loads = 0, mapChanges = 0, windowSizes = 0, fullScreens = 0, actions = 0;
};

enum class Line { kSave, kLoad, kQuit };

// How large the window is and how it is framed: full screen and each window size differ in one or the other. Where
// it is does not count, since the window manager may place a window that comes back to its size a little apart.
struct WindowShape {
  SIZE size;
  LONG_PTR style;

  explicit WindowShape(HWND window) : size{}, style(GetWindowLongPtrW(window, GWL_STYLE)) {
    RECT rect{};
    GetWindowRect(window, &rect);
    size = {rect.right - rect.left, rect.bottom - rect.top};
  }
  bool operator==(const WindowShape& other) const {
    return size.cx == other.size.cx && size.cy == other.size.cy && style == other.style;
  }
};

class RandomPlayer {
  static constexpr int kTurn = 12;  // actions
  // F4 steps through the window sizes that fit the desktop and comes round again well before this.
  static constexpr int kMostWindowSizes = 8;

 public:
  RandomPlayer(WatchedSample& game, std::uint64_t seed)
      : game_(game),
        window_(static_cast<HWND>(game.Process().Window())),
        startShape_(window_),
        random_(seed),
        last_(game.State()) {}

  // Every so often a reset and each change of screen mode come in turn, so that even a short run has them all: every
  // window size once round, and full screen. A turn ends with a reset and the window back as it started.
  void Act() {
    turnEnded_ = false;
    switch (++tally_.actions % kTurn) {
      case kTurn / 4: return GoRoundTheWindowSizes();
      // In test play F11 alone reloads the data.
      case kTurn / 2: return Press("shift+F11", tally_.fullScreens);
      case 0: return EndTurn();
    }
    const int roll = Roll(100);
    if (roll < 30) return Decide();
    if (roll < 45) return Tap(kButtonCancel);
    Walk();
  }

  // Back at the title in the starting window, as at the end of a turn.
  void EndTurn() {
    Reset();
    Settle();
    turnEnded_ = true;
  }

  const Tally& Counts() const { return tally_; }
  bool TurnEnded() const { return turnEnded_; }

 private:
  int Roll(int below) { return std::uniform_int_distribution(0, below - 1)(random_); }

  // Notes what changed since the last look.
  SampleState Look() {
    const SampleState now = game_.State();
    tally_.mapChanges += now.map != last_.map && now.map != kTitleMap && last_.map != kTitleMap;
    last_ = now;
    return now;
  }

  // Down until the game has seen it, or a moment has passed: not every key shows in the state.
  void Hold(std::string_view key, const std::function<bool()>& seen) {
    const auto until = Clock::now() + std::chrono::milliseconds(150);
    game_.HoldUntil(key, [&] { return seen() || Clock::now() > until; });
  }

  void Press(std::string_view key, int& count) {
    ++count;
    Hold(key, [] { return false; });
    Look();
  }

  void Reset() {
    ++tally_.resets;
    Hold("F12", [&] { return Look().map == kTitleMap; });
  }

  // Out of full screen, then through the window sizes until the window is as it started.
  void Settle() {
    if (tally_.fullScreens % 2) Reshape("shift+F11", tally_.fullScreens);
    BackToTheStartingSize();
    // The old buffers of a change go with the frame after it.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }

  void GoRoundTheWindowSizes() {
    Reshape("F4", tally_.windowSizes);
    BackToTheStartingSize();
  }

  void BackToTheStartingSize() {
    for (int step = 0; step < kMostWindowSizes && WindowShape(window_) != startShape_; ++step)
      Reshape("F4", tally_.windowSizes);
  }

  void Reshape(std::string_view key, int& count) {
    const WindowShape before(window_);
    Press(key, count);
    WaitUntil([&] { return WindowShape(window_) != before; }, std::chrono::seconds(2));
  }

  void Tap(ButtonBit button) {
    Hold(button == kButtonDecide ? "z" : "x", [&] { return Look().heldButtons == button; });
    WaitUntil([&] { return Look().heldButtons == 0; }, std::chrono::seconds(2));
  }

  std::optional<Line> LineToDecide() {
    const SampleState s = Look();
    if ((s.mode != kAtTitle && s.mode != kInMenu) || s.choiceLine < 0 || s.choiceLine > 2) return std::nullopt;
    return static_cast<Line>(s.choiceLine);
  }

  void Decide() {
    const int mode = Look().mode;
    switch (LineToDecide().value_or(Line::kSave)) {
      case Line::kQuit: return Tap(kButtonCancel);  // The run is to stay in one program.
      case Line::kLoad: tally_.loads += game_.Has("Save/SaveData00.sav"); break;
      case Line::kSave: tally_.saves += mode == kInMenu; break;
    }
    Tap(kButtonDecide);
  }

  // Mostly on in the same direction, so that the player gets from one map to the other now and then.
  void Walk() {
    // Along the road more than across it: a map ends only where the road does.
    static constexpr const char* kKeys[] = {"Left", "Left", "Left", "Right", "Right", "Right", "Up", "Down"};
    if (Roll(10) < 3) walkKey_ = kKeys[Roll(static_cast<int>(std::size(kKeys)))];
    const auto until = Clock::now() + std::chrono::milliseconds(50 + Roll(1000));
    game_.HoldUntil(walkKey_, [&] { return Clock::now() > until; });
    Look();
  }

  WatchedSample& game_;
  HWND window_;
  WindowShape startShape_;
  std::mt19937_64 random_;
  SampleState last_;
  const char* walkKey_ = "Left";
  Tally tally_;
  bool turnEnded_ = false;
};

// Lasts until the game's caches are full: until the working set of the last few turns, judged as the run is, is
// within what a turn may add. One that keeps growing ends after the most turns, and its figures show the growth.
class WarmUp {
  static constexpr std::size_t kRecentTurns = 6;
  static constexpr std::size_t kMostTurns = 16;

 public:
  // At the end of each turn; true once the warm-up is over.
  bool Over(std::int64_t workingSet) {
    turns_.push_back(workingSet);
    if (turns_.size() >= kMostTurns) return true;
    if (turns_.size() < kRecentTurns) return false;
    Gauge recent("working set bytes", kWorkingSetRiseInATurn, Gauge::Judged::kThirdByThird);
    for (std::size_t turn = turns_.size() - kRecentTurns; turn < turns_.size(); ++turn) recent.Sample(turns_[turn]);
    return !recent.Grew();
  }
  std::size_t Turns() const { return turns_.size(); }

 private:
  std::vector<std::int64_t> turns_;
};

struct Way {
  const char* name;
  Renderer renderer;

  friend void PrintTo(const Way& way, std::ostream* out) { *out << way.name; }
};

class Endurance : public testing::TestWithParam<Way> {};

// The blocks that the tracked allocator still held when the program ended, as its log lists them: empty when there
// were none. Each line of the log begins with a time stamp.
std::string LeftInTheAllocator(const std::string& log) {
  const std::size_t dump = log.rfind("Alloc memory dump");
  if (dump == std::string::npos) return "the log has no report of the allocator";
  std::istringstream report(log.substr(dump));
  static const std::regex kStamp(R"(^\d+:)");
  std::string left;
  for (std::string line; std::getline(report, line);) {
    line = std::regex_replace(line, kStamp, "");
    std::erase_if(line, [](char c) { return c == '\r' || c == '\t'; });
    if (!line.empty() && line != "Alloc memory dump" && line != "Total size:0(0.000kb)  Alloc num:0")
      left += line + "\n";
  }
  return left;
}

TEST_P(Endurance, HoldsNoMoreAfterResetsLoadsAndScreenChanges) {
  const auto length = std::chrono::seconds(Setting("KEST_ENDURANCE_SECONDS", 60));
  const std::uint64_t seed = Setting("KEST_ENDURANCE_SEED", 21);
  ASSERT_TRUE(HostLibraryGivesBackLargeBlocks())
      << "run under Wine with GLIBC_TUNABLES=glibc.malloc.mmap_threshold=131072, as ctest and scripts/endure do";

  Gauge committed("committed private bytes", kCommittedRiseInATurn, Gauge::Judged::kThirdByThird),
      workingSet("working set bytes", kWorkingSetRiseInATurn, Gauge::Judged::kThirdByThird), handles("handles", 40),
      threads("threads", 4), gdiObjects("GDI objects", 40), userObjects("USER objects", 20);
  WatchedSample game("Game", Packing::kFolder);
  game.WriteSettings(GetParam().renderer);
  std::filesystem::remove(game.Folder() / "state.txt");
  game.Start(L"Test_Of_Main");  // Test play writes the log, and with it the allocator's last report.
  game.Await([](const SampleState& s) { return s.map == kTitleMap && s.choiceLine == 0; });
  ASSERT_EQ(game.RendererInUse(), GetParam().renderer);

  DWORD processId = 0;
  GetWindowThreadProcessId(static_cast<HWND>(game.Process().Window()), &processId);
  const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
  ASSERT_TRUE(process);
  const auto sample = [&](const Holdings& held) {
    committed.Sample(held.committedPrivateBytes);
    workingSet.Sample(held.workingSet);
    handles.Sample(held.handles);
    threads.Sample(held.threads);
    gdiObjects.Sample(held.gdiObjects);
    userObjects.Sample(held.userObjects);
  };

  RandomPlayer player(game, seed);
  WarmUp warmUp;
  const auto start = Clock::now();
  std::optional<Clock::time_point> warm;
  while (game.Process().Running() &&
         (!warm || Clock::now() - *warm < length || workingSet.SampleCount() < kLeastSamples)) {
    player.Act();
    if (!player.TurnEnded()) continue;
    const Holdings held = Measure(process, processId);
    // For a failure to be read turn by turn.
    std::cout << (warm ? "Turn " : "Warm-up turn ") << player.Counts().resets << ": " << held.workingSet
              << " working set bytes, " << held.committedPrivateBytes << " committed private bytes, "
              << held.privateBytes << " private bytes, " << held.peakWorkingSet << " peak working set bytes"
              << std::endl;
    if (warm) {
      sample(held);
    } else if (warmUp.Over(held.workingSet)) {
      warm = Clock::now();
      sample(held);
    }
  }
  const auto seconds = [](Clock::duration span) { return std::chrono::duration<double>(span).count(); };
  const double warmUpSeconds = seconds(warm.value_or(Clock::now()) - start);
  const double measured = seconds(Clock::now() - warm.value_or(Clock::now()));
  const Tally& t = player.Counts();
  std::cout << GetParam().name << ", seed " << seed << ": " << warmUpSeconds << " seconds and " << warmUp.Turns()
            << " turns of warm-up, then " << measured << " seconds, " << t.actions << " actions, " << t.resets
            << " resets, " << t.saves << " saves, " << t.loads << " loads, " << t.mapChanges << " changes of map, "
            << t.windowSizes << " window sizes, " << t.fullScreens << " switches to and from full screen\n";
  ASSERT_TRUE(game.Process().Running()) << game.ErrorLog();
  EXPECT_GE(measured, seconds(length));
  EXPECT_GT(t.resets, 0);
  EXPECT_GT(t.fullScreens, 0);
  EXPECT_GT(t.windowSizes, 0);
  // Only a long run is sure to have found its way through the menus and along the road.
  if (length >= kLongRun) {
    EXPECT_GT(t.saves, 0);
    EXPECT_GT(t.loads, 0);
    EXPECT_GT(t.mapChanges, 0);
  }
  EXPECT_EQ(game.ErrorLog(), "");

  EXPECT_EQ(game.Close(), 0);
  CloseHandle(process);
  EXPECT_GE(workingSet.SampleCount(), kLeastSamples);
  for (const Gauge* gauge : {&committed, &workingSet, &handles, &threads, &gdiObjects, &userObjects}) {
    std::cout << gauge->Describe() << "\n";
    EXPECT_FALSE(gauge->Grew()) << gauge->Describe();
  }
  EXPECT_EQ(LeftInTheAllocator(game.Read("Log.txt")), "");
}

const Way kWays[] = {
    {"Software", Renderer::kSoftware},
    {"Direct3D11", Renderer::kDirect3D11},
    {"Direct3D9", Renderer::kDirect3D9},
};
INSTANTIATE_TEST_SUITE_P(Sample, Endurance, testing::ValuesIn(kWays), testing::PrintToStringParamName());

}  // namespace
}  // namespace test
