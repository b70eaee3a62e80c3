/*
 * Makes a second save fail through file size limits, permissions or a killed process, and checks
 * that the first one still loads. The fixture saves slot 0 with kA at 1, SaveAgain tries to
 * replace it with kA at 2, and ExpectItLoads zeroes kA before loading. A 2 there would mean that
 * the failed save took effect, a 0 that nothing was loaded.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "../events.h"

namespace kest {
namespace {

namespace fs = std::filesystem;

class EarlierSave : public testing::Test {
 protected:
  EarlierSave() { stage.Run({Set(kA, 1), Save(0)}); }

  void SaveAgain() { stage.Run({Set(kA, 2), Save(0)}); }

  void ExpectItLoads() {
    stage.Run({Set(kA, 0), Load(0)});
    EXPECT_EQ(stage.Number(kA), 1);
    EXPECT_EQ(TakeErrors(stage), "");
    stage.Step();
  }

  // Changes only the soft limit, which a process may raise again up to the hard one; RLIM_INFINITY
  // therefore restores as much as is allowed.
  static void LimitFileSize(rlim_t bytes) {
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = std::min(bytes, limit.rlim_max);
    setrlimit(RLIMIT_FSIZE, &limit);
  }

  EventStage stage;
};

TEST_F(EarlierSave, SurvivesAFullDisk) {
  // By default this signal ends the process; ignored, it lets the write fail with an error that
  // the game can report.
  std::signal(SIGXFSZ, SIG_IGN);
  LimitFileSize(100);
  SaveAgain();
  LimitFileSize(RLIM_INFINITY);
  EXPECT_THAT(TakeErrors(stage), HasSubstr("not enough disk space"));
  ExpectItLoads();
}

TEST_F(EarlierSave, SurvivesAReadOnlyFolder) {
  // Permissions do not bind the superuser.
  constexpr uid_t kNobody = 65534;
  const uid_t user = geteuid();
  fs::permissions(".", fs::perms::others_exec | fs::perms::others_read, fs::perm_options::add);
  fs::permissions("Save", fs::perms::owner_write, fs::perm_options::remove);
  ASSERT_EQ(seteuid(user == 0 ? kNobody : user), 0);
  SaveAgain();
  // The first user must be back before the folder's mode is restored, as only the owner or the
  // superuser may change it.
  ASSERT_EQ(seteuid(user), 0);
  fs::permissions("Save", fs::perms::owner_write, fs::perm_options::add);
  EXPECT_THAT(TakeErrors(stage), HasSubstr("access permissions"));
  ExpectItLoads();
}

TEST_F(EarlierSave, SurvivesBeingMadeReadOnly) {
  fs::permissions("Save/SaveData00.sav", fs::perms::owner_write, fs::perm_options::remove);
  SaveAgain();
  EXPECT_THAT(TakeErrors(stage), HasSubstr("access permissions"));
  ExpectItLoads();
  EXPECT_EQ(std::distance(fs::directory_iterator("Save"), {}), 1) << "no draft is left behind";
  fs::permissions("Save/SaveData00.sav", fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(EarlierSave, SurvivesAProgramThatDiesWhileWriting) {
  const auto size = fs::file_size("Save/SaveData00.sav");
  for (const rlim_t written : {rlim_t{0}, rlim_t{10}, size / 2, size - 1}) {
    // Taken here and written in the child, which must not touch the library's threads.
    stage.Game().world.mainFrame.Start(Script{Set(kA, 2), Save(0)}, {});
    stage.run->interpreter.RunMainFrame();
    const pid_t child = fork();
    if (child == 0) {
      std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
      LimitFileSize(written);
      stage.run->interpreter.Saves().FlushPendingSaveWrites();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A normal exit would mean that the whole save fitted under the limit, and the case would
    // prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << written;
    stage.Restart();
    ExpectItLoads();
  }
  SaveAgain();
  EXPECT_EQ(std::distance(fs::directory_iterator("Save"), {}), 1) << "the next save clears the remains away";
}

}  // namespace
}  // namespace kest
