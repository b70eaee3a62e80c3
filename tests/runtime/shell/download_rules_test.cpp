// What is decided about a download without a server.
#include <gmock/gmock.h>

#include "runtime/shell/download/download_plan.h"
#include "runtime/shell/download/download_worker.h"
#include "runtime/shell/download/request_history.h"
#include "runtime/support/game_paths.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/settings.h"
#include "support/runtime_doubles/scoped_process_state.h"

namespace kest {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

class DownloadPlanning : public testing::Test {
 protected:
  DownloadPlanning() { SetGameFolders("C:/Game/"); }

  test::ScopedProcessState processState_;
};

TEST_F(DownloadPlanning, NamesTheFilesAfterTheTargetOrTheUrl) {
  // A target that ends in either slash is a folder and takes the name from the URL; otherwise it
  // names the file. The temporary file lies in the game folder itself and is named after the URL,
  // or after the target where the URL gives no usable name, as with h:8080. The query is cut off
  // before the last slash is sought, so ?to=/b yields index.htm.
  const struct {
    std::string url, target, file, temporary;
  } kCases[] = {
      {"http://h/a/b.png", "", "b.png", "b.png_tmp"},
      {"http://h/a/b.png", "x/y\\", "x/y/b.png", "b.png_tmp"},
      {"http://h/a/b.png", "x/c.png", "x/c.png", "b.png_tmp"},
      {"http://h/a/?to=/b", "", "index.htm", "index.htm_tmp"},
      {"http://h/rank.cgi?page=2", "", "rank.cgi", "rank.cgi_tmp"},
      {"http://host", "", "host", "host_tmp"},
      {"http://h/two%20words.png", "", "two%20words.png", "two%20words.png_tmp"},
      {"http://h:8080", "x/c.txt", "x/c.txt", "c.txt_tmp"},
      {"http://h/..\\..\\x", "c.txt", "c.txt", "c.txt_tmp"},
  };
  for (const auto& [url, target, file, temporary] : kCases) {
    const auto plan = PlanDownload({.url = url, .target = target});
    ASSERT_TRUE(plan) << url;
    EXPECT_THAT(*plan->files, FieldsAre("C:/Game/" + temporary, "C:/Game/" + file)) << url;
  }
}

TEST_F(DownloadPlanning, RefusesANameThatLeavesTheFolderOrWouldBeRun) {
  // Each name is tried as the end of the URL and as the target. With noFile the same URLs pass,
  // since nothing is stored under the name. Windows drops trailing dots and spaces, so "A.DLL. "
  // counts as a DLL.
  for (const std::string name : {"..\\..\\x", "..", "\\x", "C:x", "x:stream", "nul.txt", "a.dll", "A.DLL. "}) {
    EXPECT_FALSE(PlanDownload({.url = "http://h/" + name, .target = "folder/"})) << name;
    EXPECT_FALSE(PlanDownload({.url = "http://h/a", .target = name})) << name;
    EXPECT_TRUE(PlanDownload({.url = "http://h/" + name, .noFile = true})) << name;
  }
  for (const std::string url : {"host", "/file", "host?a/b"})
    EXPECT_EQ(PlanDownload({.url = url, .noFile = true}).error().location, "URL : " + url);

  // The refusal itself does not depend on the mode; only in test play does it carry a message.
  EXPECT_EQ(PlanDownload({.url = "http://h/a", .target = "..a"}).error().message, "");
  SetGameProfile({.testPlayMode = true});
  EXPECT_NE(PlanDownload({.url = "http://h/a", .target = "..a"}).error().message, "");
}

TEST_F(DownloadPlanning, APostMayNameItsTypeButNoFurtherHeader) {
  const auto post = [](std::string body) { return PlanDownload({.url = "http://h/", .body = body}); };
  const std::string form = "Content-Type: application/x-www-form-urlencoded";
  // Without both marks in the right order the body is sent whole under the form type, and even an
  // empty one makes a POST.
  for (const std::string whole : {"", "a=1\r\n", "<<CONTENT>>a", "a<<CONTENT_END>>b<<CONTENT>>c"})
    EXPECT_THAT(post(whole)->http, FieldsAre("", "POST", form, whole, ProxyUse::kSystem, ""));

  const HttpRequest typed = post("lost<<CONTENT>>text/csv<<CONTENT_END>>1,2\r\n")->http;
  EXPECT_EQ(typed.header, "Content-Type: text/csv");
  EXPECT_EQ(typed.body, "1,2\r\n");
  // A lone CR or LF inside the type would begin another header line, so either one refuses the
  // request.
  EXPECT_FALSE(post("<<CONTENT>>a\nCookie: b<<CONTENT_END>>"));
  EXPECT_FALSE(post("<<CONTENT>>a\rCookie: b<<CONTENT_END>>"));
}

TEST_F(DownloadPlanning, FollowsTheProxySettingAndKnowsTheLocalMachine) {
  const auto through = [](std::string proxy) {
    PlayerSettings() = {.proxy = proxy, .proxyPort = "8080"};
    const HttpRequest http = PlanDownload({.url = "http://h/"})->http;
    return std::pair(http.proxyUse, http.proxy);
  };
  EXPECT_THAT(through(""), FieldsAre(ProxyUse::kSystem, ""));
  EXPECT_THAT(through("NO"), FieldsAre(ProxyUse::kNone, ""));
  EXPECT_THAT(through("no"), FieldsAre(ProxyUse::kNamed, "no:8080"));

  for (const char* url : {"http://localhost/", "https://localhost:1/"}) EXPECT_TRUE(PlanDownload({.url = url})->local);
  for (const char* url : {"http://LOCALHOST/", "http://localhost.test/"})
    EXPECT_FALSE(PlanDownload({.url = url})->local);
}

TEST(RequestHistory, HoldsUpABurstForHalfAMinute) {
  RequestHistory history;
  std::vector<int> opening, closing;
  // Times are in seconds. At 30 the two requests from 0 still count; at 61 the last three are 31
  // seconds old, so the pauses fall back to those of a lone request.
  for (const int now : {0, 0, 10, 20, 30, 30, 30, 61}) {
    history.Add(now);
    opening.push_back(history.OpeningPauseMs(now));
    closing.push_back(history.ClosingPauseMs(now));
  }
  EXPECT_THAT(opening, ElementsAre(0, 200, 400, 400, 1400, 2400, 2400, 0));
  EXPECT_THAT(closing, ElementsAre(900, 1000, 1100, 1100, 1400, 1800, 1800, 900));
}

TEST(DownloadProgress, EstimatesTheRestOnlyOfAnAnnouncedLength) {
  DownloadProgress progress = {.announcedLength = 10'000};
  const auto after = [&](int count, int seconds) {
    CountReceived(progress, count, seconds);
    return std::tuple(progress.received, progress.bytesPerSecond, progress.remainingSeconds);
  };
  // Zero seconds count as one, hence 2 bytes per second and 9998 / 2 = 4999 seconds left. Then 2 /
  // 3 rounds down to 0, and the estimate divides by 1 instead.
  EXPECT_THAT(after(2, 0), FieldsAre(2, 2, 4999));
  EXPECT_THAT(after(0, 3), FieldsAre(2, 0, 9998));
  EXPECT_THAT(after(3998, 4), FieldsAre(4000, 1000, 6));
  // Without an announced length the rate goes on, 8000 / 5 = 1600, but the last estimate of 6
  // stays.
  progress.announcedLength = DownloadProgress::kUnknown;
  EXPECT_THAT(after(4000, 5), FieldsAre(8000, 1600, 6));
}

}  // namespace
}  // namespace kest
