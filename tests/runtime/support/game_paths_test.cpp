/*
 * Checks how a name from a game becomes a full path, and which names are refused for which use.
 * TryResolveGamePath refuses in silence and suits the tables of names, while ResolveGamePath also
 * reports the reason, which the recorder collects. Assets, reads and writes each have their own
 * rule, so a name may pass for one and fail for another.
 */
#include "runtime/support/game_paths.h"

#include <gtest/gtest.h>

#include "support/runtime_doubles/error_recorder.h"
#include "support/runtime_doubles/scoped_process_state.h"

namespace kest {
namespace {

using namespace std::string_view_literals;

class GamePaths : public testing::Test {
 protected:
  GamePaths() { SetGameFolders("C:\\ゲーム\\", "MyData/"); }

  test::ScopedProcessState state;
  test::ErrorRecorder errors;
};

TEST_F(GamePaths, AssetsLieInTheDataFolderAndOtherFilesInTheGameFolder) {
  EXPECT_EQ(ResolveGamePath("Picture\\顔.png", PathUse::kAsset), "C:/ゲーム/MyData/Picture/顔.png");
  EXPECT_EQ(ResolveGamePath("Save/a.sav", PathUse::kWrite), "C:/ゲーム/Save/a.sav");
  EXPECT_EQ(errors.Text(), "");
}

TEST_F(GamePaths, NoUseMayLeaveTheGameFolder) {
  // The literals are string views so that "..\0x" keeps what follows its zero. The last two are
  // not valid UTF-8; \xC0\xAE is an overlong form of the full stop.
  for (const std::string_view name : {".."sv, "../x"sv, "..\\x"sv, "a/../../b"sv, "a/.."sv, ".. /x"sv, "/x"sv, "\\x"sv,
                                      "//a"sv, "\\\\a"sv, "/\\host\\share"sv, "C:x"sv, "a.txt:stream"sv, "NUL"sv,
                                      "a/Com1.txt"sv, "con .png"sv, "..\0x"sv, "..\xFFx"sv, "\xC0\xAE\xC0\xAE/x"sv}) {
    EXPECT_FALSE(IsSafeRelativePath(name)) << name;
    for (const PathUse use : {PathUse::kAsset, PathUse::kRead, PathUse::kWrite}) {
      EXPECT_EQ(TryResolveGamePath(name, use), std::nullopt) << name;
    }
  }
  EXPECT_EQ(errors.Text(), "");
}

TEST_F(GamePaths, CommandsFollowAStricterRuleThanAssets) {
  // Near misses that must pass: "..a" is not "..", com10 is not one of the device names COM1 to
  // COM9, and the last name ends in .txt.
  for (const char* name : {"", "a//b", "..a", ".hidden", "a.b/c", "console.txt", "com10", "dll/x.dll.txt"}) {
    EXPECT_TRUE(TryResolveGamePath(name, PathUse::kWrite)) << name;
  }
  for (const char* name : {"a..b", "...a", "100%.png", "./a", "a/.\\b"}) {
    EXPECT_FALSE(TryResolveGamePath(name, PathUse::kRead)) << name;
    EXPECT_TRUE(TryResolveGamePath(name, PathUse::kAsset)) << name;
  }
}

TEST_F(GamePaths, LibrariesCanBeReadButNotWritten) {
  // Windows drops dots and spaces at the end of a file name, so "x.dll . " would still write
  // x.dll.
  for (const char* name : {"GuruGuruSMF4.dll", "d3d11.DLL", "x.dll.", "x.dll . ", "sub/x.dll"}) {
    EXPECT_TRUE(TryResolveGamePath(name, PathUse::kRead)) << name;
    EXPECT_FALSE(TryResolveGamePath(name, PathUse::kWrite)) << name;
  }
}

TEST_F(GamePaths, ARefusalSaysWhyAndWhere) {
  EXPECT_FALSE(ResolveGamePath("../x", PathUse::kAsset));
  EXPECT_FALSE(ResolveGamePath("x.dll", PathUse::kWrite));
  EXPECT_EQ(errors.Text(),
            "Error: No file output/reading outside the game folder. ([./] also cannot be used)\n<location>\n../x\n"
            "[String manipulation] Files with a dangerous extension cannot be written.\n<location>\nx.dll\n");
}

}  // namespace
}  // namespace kest
