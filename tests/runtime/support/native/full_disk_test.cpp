/*
 * Stands in for a full disk with a limit on file size, and checks that a failed replacement keeps
 * the old file and removes its draft.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "media/base/bytes.h"
#include "runtime/support/replace_file.h"
#include "support/harness/files.h"

namespace kest {
namespace {

TEST(FullDisk, LeavesTheOldFile) {
  test::ScratchFolder folder;
  test::WriteText("a.sav", "old");

  rlimit usual;
  getrlimit(RLIMIT_FSIZE, &usual);
  const rlimit tight{100, usual.rlim_max};
  // By default this signal ends the process; ignored, it lets the write fail with an error
  // instead.
  std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &tight);
  const WriteResult result = ReplaceWholeFile("a.sav", varur::AsBytes(std::string(1000, 'x')));
  setrlimit(RLIMIT_FSIZE, &usual);

  EXPECT_EQ(result, WriteResult::kDiskFull);
  EXPECT_EQ(test::ReadText("a.sav"), "old");
  EXPECT_FALSE(std::filesystem::exists("a.sav.%new"));
}

}  // namespace
}  // namespace kest
