/*
 * Caps the size of files the process may write, so that saving fails midway as on a full disk, and
 * checks that each saver reports it and leaves the folder empty.
 */
#include <sys/resource.h>

#include <csignal>

#include "../test_images.h"
#include "media/base/scope_exit.h"
#include "media/image/image_saving.h"

namespace varur {
namespace {

// Runs `save` while no file can grow beyond a few bytes.
bool SaveOnFullDisk(auto save) {
  rlimit usual{};
  getrlimit(RLIMIT_FSIZE, &usual);
  const rlimit tiny = {16, usual.rlim_max};
  // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
  // saver can handle. The guard below restores limit and handler after `save` has returned.
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &tiny);
  const ScopeExit restore([&] {
    setrlimit(RLIMIT_FSIZE, &usual);
    std::signal(SIGXFSZ, handler);
  });
  return save();
}

TEST(FullDisk, SaversFailAndLeaveNoTornFile) {
  const test::ScratchFolder folder;
  const BaseImage image = ImageOf(kFormatRGB24, {4, 4});
  EXPECT_FALSE(SaveOnFullDisk([&] { return WriteBaseImageAsBmp(u"a.bmp", image); }));
  EXPECT_FALSE(SaveOnFullDisk([&] { return WriteBaseImageAsDds(u"a.dds", {&image, 1}, false, 1); }));
  EXPECT_FALSE(SaveOnFullDisk([&] { return WriteBaseImageAsJpeg(u"a.jpg", image, 80); }));
  EXPECT_FALSE(SaveOnFullDisk([&] { return WriteBaseImageAsPng(u"a.png", image, 1); }));
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

}  // namespace
}  // namespace varur
