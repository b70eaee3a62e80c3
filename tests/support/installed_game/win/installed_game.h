// A copy of the real Engine.exe in a scratch folder, played with the desktop's own keyboard.
//
//   test::InstalledGame game;
//   game.Install(builder);
//   game.Start();
//   ASSERT_TRUE(game.HoldUntil("z", [&] { return game.Has("Save/SaveData00.sav"); }));
//   EXPECT_EQ(game.Close(), 0);
//
// Keys have xdotool's names: "z" decides, "x" cancels, "Up", "F12", "alt+Return".
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "support/game_builder/game_builder.h"
#include "support/harness/files.h"
#include "support/harness/win/host.h"
#include "support/harness/win/program.h"

namespace test {

enum class Renderer { kSoftware, kDirect3D11, kDirect3D9 };
enum class Packing { kFolder, kArchive };

class InstalledGame {
 public:
  // It draws in software, which starts the fastest, until `WriteSettings` says otherwise.
  explicit InstalledGame(const std::filesystem::path& folderName = "Game");

  void Install(const GameBuilder& game, Packing packing = Packing::kFolder);
  // `more` are further lines of "Game.ini".
  void WriteSettings(Renderer renderer, std::string_view more = "");

  // Returns at once, for a game that fails before it has drawn a frame.
  void Launch(const std::wstring& arguments = {});
  // Returns once the game plays and has the keyboard, and throws if it does not.
  void Start(const std::wstring& arguments = {});
  // Closes the window as a player would, and returns the exit code.
  std::optional<int> Close();
  Program& Process() { return program_.value(); }

  // The game polls the keyboard, and on a busy machine would miss a tap. So a key is held until it has had its effect.
  bool HoldUntil(std::string_view key, const std::function<bool()>& condition);

  std::string Title();
  Screenshot Look(std::string_view name = "screenshot") { return TakeScreenshot(Process().Window(), name); }
  // By the Direct3D library that the process holds.
  Renderer RendererInUse();

  // Files are named from the folder of Engine.exe.
  const std::filesystem::path& Folder() const { return folder_; }
  bool Has(const std::filesystem::path& file) const { return std::filesystem::exists(folder_ / file); }
  // Empty when there is none. It is read on the host, so it never keeps the game from writing or replacing the file.
  std::string Read(const std::filesystem::path& file) const;
  std::string ErrorLog() const { return Read("Game_ErrorLog.txt"); }

 private:
  ScratchFolder scratch_;
  std::filesystem::path folder_;
  std::optional<Program> program_;
};

}  // namespace test
