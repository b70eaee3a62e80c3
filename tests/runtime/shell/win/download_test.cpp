// Downloads of the real Engine.exe through the system's HTTP client, from servers that the test runs on the host.
#include <gmock/gmock.h>
#include <windows.h>

#include <map>

#include "runtime/interpreter/command_codes.h"
#include "runtime/world/variable_id.h"
#include "support/event_script/event_script.h"
#include "support/installed_game/win/installed_game.h"
#include "support/loopback_web/win/loopback_web.h"

namespace kest {
namespace {

namespace fs = std::filesystem;
using namespace test::script;
using namespace variable_id;
using test::Site;
using testing::AllOf;
using testing::AnyOf;
using testing::Contains;
using testing::Each;
using testing::HasSubstr;
using testing::Not;

// The system variables through which a download tells its progress: bytes received, length of the
// answer, status, and HTTP status.
constexpr VariableId kReceived = SystemNumber(43), kLength = SystemNumber(44), kStatus = SystemNumber(48),
                     kHttpStatus = SystemNumber(51);
// Ordinary variables, which the \v and \s codes in a report's text can read.
constexpr VariableId kAnswer = String(0), kStatusCopy = Number(1), kHttpStatusCopy = Number(2), kFrames = Number(3);
constexpr int kTextOnly = kDownloadWithoutFile | kDownloadIsAwaited;

// The game runs one case after another, and posts what each left in the variables to the plain server.
class Downloads : public testing::Test {
 protected:
  // Each case's system values and text, as the game reported them.
  std::map<std::string, std::string> Reports() const {
    std::map<std::string, std::string> reports;
    for (const std::string& line : web.Requests()) {
      const std::size_t begin = line.find("\"body\": \"case=");
      if (!line.contains("\"path\": \"/report\"") || begin == line.npos) continue;
      // The marker is 14 characters long, so the body begins with the case's name. From "file
      // status=1 http=200 text=" the first space splits off "file" as the key, and the rest is the
      // report.
      const std::string body = line.substr(begin + 14, line.rfind("\"}") - begin - 14);
      const std::size_t space = body.find(' ');
      reports[body.substr(0, space)] = body.substr(space + 1);
    }
    return reports;
  }

  Script Report(const std::string& name) const {
    // The copies come first because the report is itself a download and sets the same system
    // variables. Clearing the text afterwards keeps one case's answer out of the next case's
    // report.
    return {Set(kStatusCopy, kStatus), Set(kHttpStatusCopy, kHttpStatus),
            Download(web.Url(Site::kPlain, "/report"),
                     {.flags = kTextOnly, .body = "case=" + name + " status=\\v[1] http=\\v[2] text=\\s[0]"}),
            SetText(kAnswer, "")};
  }

  // Leaves a download running, waits for its first bytes, and aborts it as a game does. Until the answer's head has
  // come, the figures are still those of the download before, so the wait is for this answer's length as well.
  Script StallAndAbort(const std::string& url) const {
    // Gives up after 1800 frames, so a server that never answers cannot hold the script in this
    // loop.
    const Script again = If({kFrames, Comparison::kLess, 1800}, Jump("stalled"));
    // Without the flag for waiting, the script goes on while the download runs. It then loops
    // until the length is 1000 and at least 4 bytes are in, and aborts by setting the status to
    // -1.
    return {Download(url, {.target = "stalled.txt", .flags = 0}),
            Label("stalled"),
            Wait(1),
            Add(kFrames, 1),
            If({kLength, Comparison::kNotEqual, 1000}, again),
            If({kReceived, Comparison::kLess, 4}, again),
            Set(kStatus, -1)};
  }

  void Install(const Script& script) {
    test::GameBuilder builder;
    builder.AddMap(varur::Size{20, 15});
    builder.AddCommonEvent({.trigger = CommonTrigger::kAutomatic, .commands = script});
    game.Install(builder);
  }

  bool AwaitReport(const std::string& name) {
    // The cases run in order, so waiting for the last one's report is enough to have them all. The
    // limit is generous because a real program and real connections are involved.
    return test::WaitUntil([&] { return Reports().contains(name); }, std::chrono::seconds(120));
  }

  std::string Read(const fs::path& file) const { return game.Read(file); }

  test::LoopbackWeb web;
  test::InstalledGame game;
};

TEST_F(Downloads, PlainHttpFillsFilesAndVariablesAndKeepsTargetsOnFailure) {
  const auto at = [&](std::string_view path) { return web.Url(Site::kPlain, path); };
  // A target ending in a slash is a folder, and the file takes its name from the address. In the
  // posted body the part between the CONTENT marks is the content type, what follows is sent, and
  // what stands before is dropped.
  Install(
      {Download(web.Url(Site::kPlain, "/news.txt", "127.0.0.1"), {.target = "got/"}), Report("file"),
       Download(at("/var.txt?q=1"), {.result = kAnswer, .flags = kTextOnly}), Report("text"),
       Download(at("/echo"),
                {.result = kAnswer, .flags = kTextOnly, .body = "ignored<<CONTENT>>text/plain<<CONTENT_END>>a=1&b=2"}),
       Report("post"), Download(at("/chunked"), {.target = "chunked.txt"}), Report("chunked"),
       Download(at("/missing"), {.target = "kept.txt", .result = kAnswer}), Report("missing"),
       Download(at("/cut"), {.target = "kept.txt", .result = kAnswer}), Report("cut"), StallAndAbort(at("/stall")),
       Report("stall")});
  // Both failing downloads aim at this file, so its old text shows that a target is not touched
  // until a download is complete.
  test::WriteText(game.Folder() / "kept.txt", "earlier");
  game.Start();
  ASSERT_TRUE(AwaitReport("stall"));

  const auto reports = Reports();
  EXPECT_EQ(reports.at("file"), "status=1 http=200 text=");
  EXPECT_EQ(Read("got/news.txt"), "the text of news.txt");
  EXPECT_EQ(reports.at("text"), "status=1 http=200 text=the text of var.txt");
  EXPECT_EQ(reports.at("post"), "status=1 http=200 text=POST text/plain a=1&b=2");
  EXPECT_EQ(reports.at("chunked"), "status=1 http=200 text=");
  EXPECT_EQ(Read("chunked.txt"), "whole chunk");
  EXPECT_EQ(reports.at("missing"), "status=-1 http=404 text=");
  // The head arrived with 200 and then the connection broke off, so the HTTP status looks fine
  // while the download's own status is a failure.
  EXPECT_EQ(reports.at("cut"), "status=-1 http=200 text=");
  EXPECT_EQ(Read("kept.txt"), "earlier");
  EXPECT_EQ(reports.at("stall"), "status=-1 http=200 text=");
  // The abort must reach the connection, not only the variables. The server notices the end in its
  // own time, hence the wait.
  EXPECT_TRUE(test::WaitUntil([&] {
    return std::ranges::any_of(web.Requests(), [](const std::string& line) { return line.contains("stall ended"); });
  }));
  // Neither the target nor a temporary file may be left over from the aborted download.
  EXPECT_FALSE(game.Has("stalled.txt"));
  EXPECT_FALSE(game.Has("stall_tmp"));
  EXPECT_THAT(web.Requests(), Contains(AllOf(HasSubstr("\"path\": \"/news.txt\""), HasSubstr("KEST RPG EDITOR"))));
  EXPECT_THAT(web.Requests(), Contains(AllOf(HasSubstr("\"path\": \"/echo\""), HasSubstr("\"type\": \"text/plain\""),
                                             HasSubstr("\"body\": \"a=1&b=2\""))));
  EXPECT_EQ(game.Close(), 0);
}

TEST_F(Downloads, HttpsNeedsACurrentCertificateMadeOutToTheHost) {
  const Fetch text = {.result = kAnswer, .flags = kTextOnly};
  Install({Download(web.Url(Site::kTrusted, "/secure.txt"), text), Report("trusted"),
           Download(web.Url(Site::kMisnamed, "/secure.txt"), text), Report("misnamed"),
           Download(web.Url(Site::kExpired, "/secure.txt"), {.target = "kept.txt"}), Report("expired"),
           Download(web.Url(Site::kPlain, "/plain.txt", "127.0.0.1").replace(0, 4, "https"), text), Report("plain")});
  test::WriteText(game.Folder() / "kept.txt", "earlier");
  game.Start();
  ASSERT_TRUE(AwaitReport("plain"));

  const auto reports = Reports();
  EXPECT_EQ(reports.at("trusted"), "status=1 http=200 text=the text of secure.txt");
  // -1 as HTTP status means that no answer came at all, unlike the 404 and the cut answer over
  // plain HTTP.
  for (const char* refused : {"misnamed", "expired", "plain"})
    EXPECT_EQ(reports.at(refused), "status=-1 http=-1 text=") << refused;
  EXPECT_EQ(Read("kept.txt"), "earlier");
  // Neither server with a faulty certificate got as far as a request.
  EXPECT_THAT(web.Requests(),
              Each(Not(AnyOf(HasSubstr("\"server\": \"misnamed\""), HasSubstr("\"server\": \"expired\"")))));
  EXPECT_EQ(game.Close(), 0);
  // A download refused at the connection is told by its status only, without an error message.
  EXPECT_EQ(game.ErrorLog(), "");
}

TEST_F(Downloads, NoFileLandsOutsideTheGameFolderOrOverAReadOnlyOne) {
  const auto at = [&](std::string_view path) { return web.Url(Site::kPlain, path); };
  // The backslashes come from the address: from made/ they would lead to the folder above the
  // game. The second case aims at the same place through its target.
  Install({Download(at("/..\\..\\escaped.txt"), {.target = "made/"}), Report("named-outside"),
           Download(at("/escaped.txt"), {.target = "../"}), Report("target-outside"),
           Download(at("/locked.txt"), {.target = "locked.txt"}), Report("read-only")});
  test::WriteText(game.Folder() / "locked.txt", "earlier");
  // Must come after the file is written and before the game runs.
  ASSERT_TRUE(SetFileAttributesW((game.Folder() / "locked.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  game.Launch();
  // Each refusal with a message holds the game until the player has read it.
  ASSERT_TRUE(game.HoldUntil("z", [&] { return Reports().contains("read-only"); }));

  const auto reports = Reports();
  EXPECT_THAT(reports.at("named-outside"), HasSubstr("status=-1 "));
  // The command refuses a target outside before it asks for anything, so the status stays that of the last request.
  EXPECT_TRUE(reports.contains("target-outside"));
  // The 200 shows that the request was made and that the refusal came only at the file.
  EXPECT_EQ(reports.at("read-only"), "status=-1 http=200 text=");
  EXPECT_EQ(Read("locked.txt"), "earlier");
  // Not even the folder for the refused file is made, so the name is checked before anything is
  // created.
  EXPECT_FALSE(game.Has("made"));
  EXPECT_FALSE(game.Has("locked.txt_tmp"));
  EXPECT_THAT(game.ErrorLog(), AllOf(HasSubstr("..\\..\\escaped.txt"), HasSubstr("読み取り専用"),
                                     HasSubstr("locked.txt"), HasSubstr("../")));
  // Searches from the folder above the game, since that is where both attempts would have landed.
  for (const auto& entry : fs::recursive_directory_iterator(game.Folder().parent_path()))
    EXPECT_THAT(entry.path().filename().string(), Not(HasSubstr("escaped"))) << entry.path();
  EXPECT_THAT(web.Requests(), Each(Not(HasSubstr("escaped"))));
  // Windows does not delete a file marked read-only, so the mark is taken off again for the
  // clearing up.
  SetFileAttributesW((game.Folder() / "locked.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
}  // namespace kest
