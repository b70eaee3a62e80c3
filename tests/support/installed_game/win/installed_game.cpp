/*
 * Sets up the engine's executable with a built game and a settings file in a scratch folder, then
 * runs it as a separate process. Install and WriteSettings prepare the folder, and Launch or Start
 * runs the program. After that the game is observed from outside, through its window, its loaded
 * libraries and the files it writes, and is driven by key presses sent from the host.
 */
#include "support/installed_game/win/installed_game.h"

#include <windows.h>

#include <psapi.h>

#include <array>
#include <span>
#include <stdexcept>

#include "media/base/win/wide.h"
#include "runtime/support/text_encoding.h"

namespace test {
namespace {

namespace fs = std::filesystem;

// Looks through the modules loaded in the process that owns the window, comparing names without
// regard to case.
bool HoldsLibrary(HWND window, const wchar_t* library) {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
  std::array<HMODULE, 512> modules;
  DWORD size = 0;
  if (!EnumProcessModules(process, modules.data(), sizeof modules, &size))
    throw std::runtime_error("cannot list the game's libraries");

  bool found = false;
  // The size is in bytes: 800 bytes of 8-byte handles are 100 modules.
  for (const HMODULE module : std::span(modules).first(size / sizeof(HMODULE))) {
    wchar_t name[MAX_PATH];
    found |= GetModuleBaseNameW(process, module, name, MAX_PATH) > 0 && lstrcmpiW(name, library) == 0;
  }
  CloseHandle(process);
  return found;
}

}  // namespace

InstalledGame::InstalledGame(const fs::path& folderName) : folder_(scratch_.Path() / folderName) {
  WriteBytes(folder_ / "Engine.exe", ReadBytes("Z:" KEST_ENGINE));
  WriteSettings(Renderer::kSoftware);
}

void InstalledGame::Install(const GameBuilder& game, Packing packing) {
  if (packing == Packing::kFolder) return game.WriteTo(folder_ / "Data");
  WriteBytes(folder_ / "Data.kest", game.Pack());
}

void InstalledGame::WriteSettings(Renderer renderer, std::string_view more) {
  // The comparisons print as 1 or 0. Direct3D 11 has no line of its own and is chosen by both
  // being 0.
  WriteText(folder_ / "Game.ini", "SoftModeFlag=" + std::to_string(renderer == Renderer::kSoftware) +
                                      "\r\nOld_DirectX_Use=" + std::to_string(renderer == Renderer::kDirect3D9) +
                                      "\r\n" + std::string(more));
}

// Launching again destroys the Program of an earlier launch, which kills it if it still runs.
void InstalledGame::Launch(const std::wstring& arguments) { program_.emplace(folder_ / "Engine.exe", arguments); }

void InstalledGame::Start(const std::wstring& arguments) {
  // The game's title shows before and after the start-up's gauge. In between, the settings are written without the
  // start marker.
  const fs::path settings = folder_ / "Game.ini";
  // Moving the file's time back an hour makes sure that the game's own write gives it a different
  // one.
  fs::last_write_time(settings, fs::last_write_time(settings) - std::chrono::hours(1));  // The times are coarse.
  // The time is read back, since the file system may have rounded the one just set.
  const auto writtenBefore = fs::last_write_time(settings);
  const auto isPlaying = [&] {
    std::error_code beingReplaced;
    // While the file is being replaced it may be missing for a moment. The error code keeps that
    // from throwing, and Read then returns an empty text, so the game counts as not yet playing.
    if (fs::last_write_time(settings, beingReplaced) == writtenBefore || !Read("Game.ini").contains("Start=0"))
      return false;
    const std::string title = Title();
    return (title.contains("F4") || title.contains("FPS")) && GetForegroundWindow() == Process().Window();
  };
  Launch(arguments);
  // Also ends when the process does, so a game that fails early is told apart from one that never
  // gets to play.
  if (!WaitUntil([&] { return !Process().Running() || isPlaying(); }))
    throw std::runtime_error("the game did not begin: " + Title() + "\n" + Read("Game.ini") + ErrorLog());
  if (!Process().Running()) throw std::runtime_error("the game ended at once\n" + ErrorLog());
}

std::optional<int> InstalledGame::Close() {
  // This is the command that the window's close button sends. It is posted, so the wait for the
  // end happens in ExitCode, which returns nothing if the game stays open.
  PostMessageW(static_cast<HWND>(Process().Window()), WM_SYSCOMMAND, SC_CLOSE, 0);
  return Process().ExitCode();
}

bool InstalledGame::HoldUntil(std::string_view key, const std::function<bool()>& condition) {
  RunOnHost("xdotool keydown " + std::string(key));
  const bool held = WaitUntil(condition);
  // The key is released even if the condition was never met, as it would otherwise stay down on
  // the desktop for later tests.
  RunOnHost("xdotool keyup " + std::string(key));
  return held;
}

std::string InstalledGame::Title() {
  char16_t title[512] = {};
  GetWindowTextW(static_cast<HWND>(Process().Window()), varur::AsWide(title), std::ssize(title));
  return kest::WideToUtf8(title);
}

Renderer InstalledGame::RendererInUse() {
  const auto window = static_cast<HWND>(Process().Window());
  // Direct3D 11 is tested first, so a process that holds both libraries counts as using that.
  if (HoldsLibrary(window, L"d3d11.dll")) return Renderer::kDirect3D11;
  return HoldsLibrary(window, L"d3d9.dll") ? Renderer::kDirect3D9 : Renderer::kSoftware;
}

std::string InstalledGame::Read(const fs::path& file) const {
  return Has(file) ? RunOnHost("cat " + HostPath(folder_ / file)) : "";
}

}  // namespace test
