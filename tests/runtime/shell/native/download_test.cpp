// Downloads in the running game, from the command to the files and variables.
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "runtime/support/text_encoding.h"
#include "runtime/world/variables.h"
#include "support/event_script/event_script.h"
#include "support/game_builder/game_builder.h"
#include "support/native/shell/web_server.h"
#include "support/played_game/native/played_game.h"

namespace kest {
namespace {

namespace fs = std::filesystem;
using namespace std::literals;
using namespace test::script;
using namespace variable_id;
using test::ReadText;
using test::SetWebAnswer;
using test::WebVisits;
using test::WriteText;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using enum test::WebAnswer::Ending;

constexpr VariableId kReceived = SystemNumber(43), kLength = SystemNumber(44), kRate = SystemNumber(45);
constexpr VariableId kStatus = SystemNumber(48), kHttpStatus = SystemNumber(51);
// kWentOn is set behind a download to show that its event went on; kStarts lets the parallel event
// ask only once.
constexpr VariableId kAnswer = String(0), kWentOn = Number(0), kStarts = Number(1);
constexpr char kUrl[] = "http://localhost/news.txt";

// Plays scripts against prepared web answers. A test may change the builder until its first
// Launch, Play or Begin, which writes the data and starts the game; Play then returns once the
// main event has ended, and so after a download that the event awaits.
class Downloads : public testing::Test, protected test::PlayedGame {
 protected:
  Downloads() {
    builder.AddMap(varur::Size{20, 15});
    builder.AddMap(varur::Size{20, 15});
    builder.StartAt(0, {3, 4});
    SetWebAnswer({"news"});
  }

  void Begin() {
    builder.WriteTo("Data");
    ASSERT_TRUE(Start());
  }

  // The worker runs in real time.
  bool Await(const std::function<bool()>& condition) {
    // Each pass runs one game frame and sleeps a millisecond so that the worker can move on; the
    // 60 seconds only bound a download that never ends.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline || !RunFrames(1)) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  void Launch(const Script& script) {
    if (!runtime) Begin();
    Game().world.mainFrame.Start(script, {});
    RunFrames(1);
  }

  void Play(const Script& script) {
    Launch(script);
    ASSERT_TRUE(Await([&] { return !Game().world.mainFrame.Running(); }));
  }

  // Leaves a parallel event of the first map waiting for an answer that has come only in part.
  void StallParallelEvent() {
    // With no announced length and no end, the four bytes of "news" arrive but the download stays
    // open, which kReceived == 4 confirms below.
    SetWebAnswer({.body = "news", .contentLength = std::nullopt, .ending = kStall});
    // A parallel event runs again after its end, so kStarts keeps it from asking twice.
    const Script script = {
        If({kStarts, Comparison::kEqual, 0}, {Add(kStarts, 1), Download(kUrl, {.result = kAnswer}), Set(kWentOn, 1)})};
    test::AddEvent(builder.maps[0], {0, 0}, {{.trigger = Trigger::kParallel, .commands = script}});
    Begin();
    ASSERT_TRUE(Await([&] { return Value(kReceived) == 4; }));
  }

  int Value(VariableId id) { return GetVariableNumber(runtime->Run()->interpreter.Context(), id); }
  std::string Text(VariableId id) { return GetVariableString(runtime->Run()->interpreter.Context(), id); }

  static std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(".")) {
      const std::string name = entry.path().lexically_normal();
      if (entry.is_regular_file() && name.contains("news")) names.push_back(name);
    }
    return names;
  }

  test::GameBuilder builder;
};

TEST_F(Downloads, TheFileGetsEveryByteAndTheVariableTheTextBeforeTheEventGoesOn) {
  // The s suffix keeps the zero byte that a plain literal would end at. The body is 12 + 10,000
  // bytes; the variable gets only the part before the zero, whose \v[5] turns into 42 when \s[0]
  // is expanded.
  const std::string body = "score \\v[5]\0"s + std::string(10'000, 'x');
  SetWebAnswer({body});
  Play({Set(Number(5), 42), SetText(String(1), "b"), Download(kUrl, {.target = "a/\\s[1]/", .result = kAnswer}),
        SetText(String(2), "\\s[0]!")});
  EXPECT_THAT(Files(), ElementsAre("a/b/news.txt"));
  EXPECT_EQ(ReadText("a/b/news.txt"), body);
  EXPECT_EQ(Text(String(2)), "score 42!");
  EXPECT_THAT((std::array{Value(kStatus), Value(kHttpStatus), Value(kReceived), Value(kLength)}),
              ElementsAre(1, 200, body.size(), body.size()));
  EXPECT_GT(Value(kRate), 0);
}

TEST_F(Downloads, TheResultAndTheFlagsChooseWhatIsKept) {
  builder.basic.dataVersion = 230;  // The older order of updates polls too.
  const int caller = builder.AddCommonEvent(
      {.commands = Download(kUrl, {.result = OwnCommonSelf(305), .flags = kDownloadWithoutFile | kDownloadIsAwaited})});
  Play({Download(kUrl, {.result = -1}), Download(kUrl, {.result = -4})});
  EXPECT_THAT(WebVisits(), IsEmpty());
  EXPECT_EQ(Value(kStatus), -1);

  Play(Call(caller));
  EXPECT_EQ(Text(CommonSelf(caller, 5)), "news");
  EXPECT_THAT(Files(), IsEmpty());

  // A folder occupies the first temporary name, so the next one is taken and the earlier file
  // there is overwritten. With -2 the answer stays under the temporary name.
  fs::create_directory("news.txt_tmp");
  WriteText("news.txt_tmp1", "an earlier answer");
  Play(Download(kUrl, {.result = -2}));
  EXPECT_THAT(Files(), ElementsAre("news.txt_tmp1"));
  EXPECT_EQ(ReadText("news.txt_tmp1"), "news");
}

TEST_F(Downloads, TextsTravelInTheGamesCodePageUnlessUtf8IsAskedForAndAllowed) {
  constexpr int kUtf8 = kDownloadUrlInUtf8 | kDownloadBodyInUtf8 | kDownloadAnswerInUtf8;
  constexpr int kEncoded = kDownloadEncodesQuery | kDownloadEncodesBody;
  // url, body and answer are the bytes expected on the wire: 82 A0 is あ in the game's code page,
  // E3 81 82 in UTF-8. Encoding touches the query and the body but not the path, and turns the
  // space into +. The last row shows that a forbidden UTF-8 falls back to the code page while the
  // encoding stays.
  const struct {
    bool allowed;
    int options;
    std::string url, body, answer;
  } kCases[] = {
      {true, 0, "\x82\xA0?q=\x82\xA0", "n=\x82\xA0 ", "\x82\xA0"},
      {true, kUtf8, "あ?q=あ", "n=あ ", "あ"},
      {true, kUtf8 | kEncoded, "あ?q=%E3%81%82", "n=%E3%81%82+", "あ"},
      {false, kUtf8 | kEncoded, "\x82\xA0?q=%82%A0", "n=%82%A0+", "\x82\xA0"},
  };
  Begin();
  SetTextEncodingIndex(0);
  for (const auto& [allowed, options, url, body, answer] : kCases) {
    Game().data.basic.downloadsMayUseUtf8 = allowed;
    SetWebAnswer({answer});
    Play({SetText(kAnswer, ""),
          Download("http://localhost/あ?q=あ", {.result = kAnswer, .options = options, .body = "n=あ "})});
    EXPECT_EQ(WebVisits().at(0).request.url, "http://localhost/" + url);
    EXPECT_EQ(WebVisits().at(0).request.body, body);
    EXPECT_EQ(Text(kAnswer), "あ");
    // Removing the file proves that its name is あ whatever bytes the URL had, and clears the way
    // for the next case.
    EXPECT_TRUE(fs::remove("あ"));
  }
}

TEST_F(Downloads, ABadAnswerFailsSilentlyAndLeavesTheTargetAndTheVariable) {
  // "short" has 5 bytes, not 6, and "long" has 4, not 3. 4294967300 is 2^32 + 4, so cut to 32 bits
  // it would match the 4 bytes of "huge". The last answer keeps repeating, so the download has to
  // give up by itself.
  const test::WebAnswer kAnswers[] = {
      {.status = std::nullopt},
      {.body = "missing", .status = 404},
      {.body = "part", .status = 206},
      {.body = "short", .contentLength = "6"},
      {.body = "long", .contentLength = "3"},
      {.body = "huge", .contentLength = "4294967300"},
      {.body = "odd", .contentLength = "-1"},
      {.body = "broken", .contentLength = std::nullopt, .ending = kFail},
      {.body = std::string(4096, '\0'), .contentLength = std::nullopt, .ending = kRepeat},
  };
  Play(Download(kUrl, {.result = kAnswer}));
  for (const test::WebAnswer& answer : kAnswers) {
    SCOPED_TRACE(answer.body.c_str());
    SetWebAnswer(answer);
    Play(Download(kUrl, {.result = kAnswer}));
    EXPECT_THAT((std::array{Value(kStatus), Value(kHttpStatus), Value(kReceived), Value(kLength)}),
                ElementsAre(-1, answer.status.value_or(-1), -1, -1));
    EXPECT_THAT(Files(), ElementsAre("news.txt"));
    EXPECT_EQ(ReadText("news.txt"), "news");
    EXPECT_EQ(Text(kAnswer), "news");
  }
}

TEST_F(Downloads, WhatCannotBeStoredIsReported) {
  DismissErrors();
  const auto expectFailure = [&](const Script& script, std::string_view message) {
    Play(script);
    EXPECT_EQ(Value(kStatus), -1) << message;
    EXPECT_THAT(ErrorLog(), HasSubstr(message));
    EXPECT_THAT(Files(), ElementsAre("news.txt")) << message;
    EXPECT_EQ(ReadText("news.txt"), "news") << message;
  };
  Play(Download(kUrl));
  expectFailure(Download("nowhere"), "URL : nowhere");

  fs::create_directory("taken");
  expectFailure(Download(kUrl, {.target = "taken"}), "読み取り専用");
  expectFailure(Download("http://localhost/" + std::string(300, 'n')), "temporary file could not be created");

  // Each of some 800,000 escapes brings in a long text, or a short one.
  std::string escapes;
  while (escapes.size() + 5 <= 4 << 20) escapes += "\\s[1]";
  // 838,860 escapes of 5 bytes make 4,194,300, just under 4 << 20. That answer is short enough
  // itself and becomes too long only when \s[1] is expanded; the other is too long from the start.
  SetVariableString(runtime->Run()->interpreter.Context(), String(1), std::string(4 << 20, 'y'));
  // Only the variable refuses a text too long for it: the file is placed all the same.
  for (const std::string& answer : {std::string(5 << 20, 'x'), escapes}) {
    SetVariableString(runtime->Run()->interpreter.Context(), kAnswer, "kept");
    SetWebAnswer({answer});
    const std::size_t logged = ErrorLog().size();
    Play(Download(kUrl, {.target = "other.txt", .result = kAnswer}));
    EXPECT_EQ(Value(kStatus), 1);
    EXPECT_THAT(ErrorLog().substr(logged), HasSubstr("too long"));
    EXPECT_EQ(Text(kAnswer), "kept");
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes.
    EXPECT_TRUE(ReadText("other.txt") == answer);
  }
  SetVariableString(runtime->Run()->interpreter.Context(), String(1), "y");
  Play(Download(kUrl, {.target = "other.txt", .result = kAnswer}));
  EXPECT_TRUE(Text(kAnswer) == std::string(escapes.size() / 5, 'y'));

  rlimit usual;
  getrlimit(RLIMIT_FSIZE, &usual);
  const rlimit tight{1 << 20, usual.rlim_max};
  // By default SIGXFSZ ends the process. Ignored, it lets the write past 1 MiB fail with an error
  // instead, and the answer, still the 4 MiB of escapes, is long enough to get there.
  std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &tight);
  expectFailure(Download(kUrl), "Failed to download file");
  setrlimit(RLIMIT_FSIZE, &usual);
}

TEST_F(Downloads, ARefusedRequestMakesNoFolderAndHoldsNoEvent) {
  DismissErrors();
  // Both are refused before the folder is made, and neither holds the event, or the second would
  // not be reached.
  Play({Download(kUrl, {.target = "made/../../"}), Download("http://localhost/..\\..\\x", {.target = "made/"})});
  EXPECT_THAT(ErrorLog(), AllOf(HasSubstr("made/../../"), HasSubstr("..\\..\\x")));
  EXPECT_FALSE(fs::exists("made"));
  EXPECT_THAT(WebVisits(), IsEmpty());
}

TEST_F(Downloads, OnlyRequestsToOtherMachinesArePaced) {
  const auto heldMs = [&](const char* url) {
    const std::int64_t before = clock.NowMs();
    Launch(Download(url));
    const std::int64_t held = clock.NowMs() - before;
    EXPECT_TRUE(Await([&] { return Value(kStatus) == 1; }));
    // Rounding down to whole hundreds removes the time of the frame itself: 216 becomes 200.
    return held / 100 * 100;
  };
  Begin();
  // Braces evaluate from left to right, so the requests go out in this order. Only the second one
  // to another machine is held, for 200 ms.
  EXPECT_THAT((std::array{heldMs(kUrl), heldMs("http://h/"), heldMs("http://h/"), heldMs(kUrl)}),
              ElementsAre(0, 0, 200, 0));
  EXPECT_THAT(WebVisits().at(2).pausesMs, ElementsAre(500, 1000));
  EXPECT_THAT(WebVisits().at(3).pausesMs, ElementsAre(500));
}

TEST_F(Downloads, ASecondRequestIsTurnedAwayUntilTheFirstIsAborted) {
  StallParallelEvent();
  DismissErrors();
  Play(Download("http://localhost/second"));
  EXPECT_THAT(ErrorLog(), HasSubstr("http://localhost/second"));
  EXPECT_THAT((std::array{Value(kStatus), Value(kLength), Value(kWentOn)}), ElementsAre(0, -1, 0));
  EXPECT_THAT(Files(), ElementsAre("news.txt_tmp"));

  // Setting the status to -1 aborts the running download; the wait then gives the parallel event
  // time to go on.
  Play({Set(kStatus, -1), Set(Number(2), kStatus), Wait(2)});
  EXPECT_EQ(Value(Number(2)), -1);
  EXPECT_EQ(Value(kWentOn), 1);
  EXPECT_THAT(Files(), IsEmpty());

  SetWebAnswer({"later"});
  Play({Download(kUrl), Set(kStatus, -1)});
  EXPECT_EQ(Value(kStatus), 1);
  EXPECT_EQ(ReadText("news.txt"), "later");
}

TEST_F(Downloads, ItOutlivesItsEventThroughATransferAndALoad) {
  StallParallelEvent();
  // Load brings back Number(2) from before the Set, so a 0 below proves that the load took place.
  Play({Transfer(1, {1, 1}), Wait(2), Save(0), Wait(2), Set(Number(2), 1), Load(0)});
  RunFrames(2);
  ASSERT_EQ(Value(Number(2)), 0);
  test::EndWebStall();
  ASSERT_TRUE(Await([&] { return Value(kStatus) == 1; }));
  EXPECT_EQ(Text(kAnswer), "news");
  // Its event is gone with the first map, so the answer is stored but nothing after the command
  // runs.
  EXPECT_EQ(Value(kWentOn), 0);
}

TEST_F(Downloads, AResetOrTheShutdownDropsIt) {
  SetWebAnswer({.body = "news", .contentLength = std::nullopt, .ending = kStall});
  const auto stall = [&] {
    // With flags 0 the event does not wait for the answer, so the main event is free for the Reset
    // below.
    Launch(Download(kUrl, {.result = kAnswer, .flags = 0}));
    ASSERT_TRUE(Await([&] { return Value(kReceived) == 4; }));
    ASSERT_THAT(Files(), SizeIs(1));
  };
  stall();
  Play(Reset());
  EXPECT_EQ(Value(kStatus), -1);
  EXPECT_THAT(Files(), IsEmpty());

  stall();
  ShutDown();
  EXPECT_THAT(Files(), IsEmpty());
}

}  // namespace
}  // namespace kest
