/*
 * Checks the Windows side of folders, text conversion and whole-file replacement. The replacement
 * tests keep a.sav from being overwritten, expect kFailed, and then read the old contents back.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "media/base/bytes.h"
#include "runtime/support/files.h"
#include "runtime/support/replace_file.h"
#include "runtime/support/text_encoding.h"
#include "support/harness/files.h"

namespace kest {
namespace {

TEST(System, TheExecutableFolderHoldsThisProgram) {
  const test::ScratchFolder elsewhere;
  // The file name is appended directly, so the folder must end in a backslash.
  EXPECT_TRUE(GetExecutableFolderUtf8().ends_with('\\'));
  EXPECT_TRUE(std::filesystem::exists(GetExecutableFolder() + u"support_desktop_test.exe"));
}

TEST(System, WhatCannotBeConvertedIsReplacedNotDropped) {
  EXPECT_EQ(Utf8ToLocaleText("aあb", "ENU_USA.1252"), "a?b");
  EXPECT_EQ(Utf8ToWide("a\xFFz"), u"a\uFFFDz");
}

TEST(System, AFileThatAnotherProgramHoldsIsNotReplaced) {
  const test::ScratchFolder folder;
  test::WriteText("a.sav", "old");
  // Sharing only reads denies other opens for writing or deletion until the handle is closed.
  const HANDLE held = CreateFileW(L"a.sav", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(ReplaceWholeFile("a.sav", varur::AsBytes("new")), WriteResult::kFailed);
  CloseHandle(held);
  EXPECT_EQ(test::ReadText("a.sav"), "old");
}

TEST(System, AReadOnlyFileIsNotReplaced) {
  const test::ScratchFolder folder;
  test::WriteText("a.sav", "old");
  ASSERT_TRUE(SetFileAttributesW(L"a.sav", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(ReplaceWholeFile("a.sav", varur::AsBytes("new")), WriteResult::kFailed);
  EXPECT_EQ(test::ReadText("a.sav"), "old");
  EXPECT_FALSE(std::filesystem::exists("a.sav.%new"));
  // Windows refuses to delete a read-only file, so the attribute is removed before the scratch
  // folder goes out of scope.
  SetFileAttributesW(L"a.sav", FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace kest
