/*
 * Checks how files are replaced, written as text and moved, and how folders are made, all with
 * relative names inside a scratch folder. Most tests compare the full listing from Tree, so a
 * leftover draft or a stray folder fails them as surely as a missing file. Messages meant for the
 * player end up in the recorder, where a test can read them.
 */
#include "runtime/support/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "media/base/bytes.h"
#include "runtime/support/replace_file.h"
#include "support/harness/files.h"
#include "support/runtime_doubles/error_recorder.h"
#include "support/runtime_doubles/scoped_process_state.h"

namespace kest {
namespace {

using Names = std::set<std::string>;

class Files : public testing::Test {
 protected:
  static Names Tree() {
    Names names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
      // Entries come as "./base/a", and dropping two characters leaves "base/a". The UTF-8 bytes
      // are then copied into a plain string to compare with ordinary literals.
      const std::u8string name = entry.path().generic_u8string().substr(2);
      names.emplace(name.begin(), name.end());
    }
    return names;
  }

  test::ScratchFolder folder;
  test::ScopedProcessState state;
  test::ErrorRecorder errors;
};

TEST_F(Files, ReplacingLeavesOnlyTheNewFileEvenAfterACrash) {
  test::WriteText("a.sav", "the longer old content");
  // The name under which a replacement writes its draft, here left behind by an interrupted one.
  // It must neither block the next replacement nor survive it.
  test::WriteText("a.sav.%new", "half a draft");
  EXPECT_EQ(ReplaceWholeFile("a.sav", varur::AsBytes("new")), WriteResult::kWritten);
  EXPECT_EQ(test::ReadText("a.sav"), "new");
  EXPECT_EQ(Tree(), Names{"a.sav"});
}

TEST_F(Files, AFailedReplacementChangesNothing) {
  test::WriteText("a.sav", "old");
  // A folder with something in it occupies the draft's name, so no draft can be written. The other
  // two paths fail because the target is a folder and because the parent does not exist.
  test::WriteText("a.sav.%new/in the way", "");
  test::WriteText("folder/kept", "");
  const Names before = Tree();
  for (const char* path : {"a.sav", "folder", "missing/a.sav"}) {
    EXPECT_EQ(ReplaceWholeFile(path, varur::AsBytes("new")), WriteResult::kFailed) << path;
  }
  EXPECT_EQ(test::ReadText("a.sav"), "old");
  EXPECT_EQ(Tree(), before);
}

TEST_F(Files, TextFilesGetWindowsLineEndsAndReportFailure) {
  EXPECT_TRUE(WriteTextFile("a\nb\r\n", "ログ.txt"));
  // Every \n gains a \r, even one that already has it, so "b\r\n" becomes "b\r\r\n".
  EXPECT_EQ(test::ReadText(u8"ログ.txt"), "a\r\nb\r\r\n");
  EXPECT_FALSE(WriteTextFile("a", "missing/x.txt"));
  EXPECT_EQ(errors.Text(), "Writing Error\nUnable to write to missing/x.txt\r\nPlease check access permissions.\n");
}

TEST_F(Files, FoldersAreCreatedOnlyUnderTheBase) {
  std::filesystem::create_directory("base");
  EXPECT_EQ(CreateFolderPath("a\\게임/c.txt", "base/"), "c.txt");
  // The ".." is dropped rather than followed: the folder becomes base/up, not a neighbour of base.
  EXPECT_EQ(CreateFolderPath("../up/x.txt", "base/"), "x.txt");
  EXPECT_EQ(CreateFolderPath("plain.txt", "base/"), "plain.txt");
  EXPECT_EQ(Tree(), (Names{"base", "base/a", "base/a/게임", "base/up"}));
}

TEST_F(Files, LeftoverDownloadsMoveIntoTheDataFolderInAnyScript) {
  SetGameFolders("ゲーム 게임");
  test::WriteText(u8"ゲーム 게임/Data/a.txt", "old");
  // The same name exists in Data, so the move has to overwrite it, and the emptied download folder
  // has to go.
  test::WriteText(u8"ゲーム 게임/Data/_NetDownloadData/a.txt", "new");
  test::WriteText(u8"ゲーム 게임/Data/_NetDownloadData/絵/b.png", "b");
  CleanUpDownloadFolder();
  EXPECT_EQ(test::ReadText(u8"ゲーム 게임/Data/a.txt"), "new");
  EXPECT_EQ(Tree(), (Names{"ゲーム 게임", "ゲーム 게임/Data", "ゲーム 게임/Data/a.txt", "ゲーム 게임/Data/絵",
                           "ゲーム 게임/Data/絵/b.png"}));
}

TEST_F(Files, WhatCannotOrShouldNotMoveStays) {
  test::WriteText("from/.hidden", "");
  test::WriteText("from/x", "");
  test::WriteText("to/x/in the way", "");
  const Names before = Tree();
  // The same folder on Windows, apart from case and the closing separator.
  EXPECT_FALSE(MoveFolderTree("from", "FROM\\"));
  EXPECT_FALSE(MoveFolderTree("missing", "new"));
  // The file x meets a folder x that is not empty, and .hidden stays behind as well.
  EXPECT_FALSE(MoveFolderTree("from", "to"));
  EXPECT_EQ(Tree(), before);
}

}  // namespace
}  // namespace kest
