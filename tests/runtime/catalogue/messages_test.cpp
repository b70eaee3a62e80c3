/*
 * Checks the message catalogue, in which a Japanese text is the key to its English counterpart.
 * Compile-time assertions cover which keys and argument types a format accepts; the tests then
 * walk the table, look texts up and fill placeholders. The current language is shared by the whole
 * process, so the fixture puts English back after each test, and the last test changes it while
 * another thread formats.
 */
#include "runtime/catalogue/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

namespace kest {
namespace {

// Lets a string literal be a template argument: the characters, terminating zero included, are
// copied into a public array, which such a class type needs in order to be allowed there.
template <std::size_t N>
struct Literal {
  constexpr Literal(const char (&source)[N]) { std::copy_n(source, N, text); }
  char text[N];
};

// A call that would not compile shows here as a template argument that cannot be formed.
template <Literal kKey, typename... Arguments>
concept Accepted =
    requires { typename std::integral_constant<int, MessageFormat<Arguments...>(kKey.text).key.Index()>; };

static_assert(Accepted<"エラー">);
// A key must match to the last character, so one trailing space is enough to reject it.
static_assert(!Accepted<"エラー ">);
static_assert(Accepted<"コモンイベント %d [%s]", int, std::string>);
// Kinds are checked by position, and the number of arguments must match the key exactly, as the
// two assertions after this one show.
static_assert(!Accepted<"コモンイベント %d [%s]", std::string, int>);
static_assert(!Accepted<"コモンイベント %d [%s]", int>);
static_assert(!Accepted<"コモンイベント %d [%s]", int, std::string, int>);

class Catalogue : public testing::Test {
  void TearDown() override { SetMessageLanguage(Language::kEnglish); }
};

std::vector<ArgumentKind> PlaceholderKinds(std::string_view text) {
  std::vector<ArgumentKind> kinds;
  // Each search resumes at the end of the previous placeholder, so the kinds come out in the order
  // in which arguments are consumed.
  for (auto next = FindPlaceholder(text); next; next = FindPlaceholder(text, next->end)) kinds.push_back(next->kind);
  return kinds;
}

TEST_F(Catalogue, HoldsEveryKeyOnce) {
  std::set<std::string_view> keys;
  for (const auto& entry : kCatalogue) EXPECT_TRUE(keys.insert(entry.japanese).second) << entry.japanese;
  EXPECT_EQ(keys.size(), 730u);
}

TEST_F(Catalogue, BothLanguagesTakeTheSamePlaceholders) {
  std::vector<std::string_view> shortened;
  for (const auto& entry : kCatalogue) {
    auto japanese = PlaceholderKinds(entry.japanese);
    const auto english = PlaceholderKinds(entry.english);
    // English may drop placeholders only from the end, because arguments are matched by position.
    // The Japanese list is cut to the same length before comparing; an English text with more
    // placeholders than the Japanese still fails.
    if (english.size() < japanese.size()) {
      shortened.push_back(entry.english);
      japanese.resize(english.size());
    }
    EXPECT_EQ(japanese, english) << entry.japanese;
  }
  // The shortened texts are pinned by content and catalogue order, so a further one fails here
  // until it is added.
  const std::vector<std::string_view> known = {"Exception : \"%s\" is broken.\r\nIt restored the common event to %dth.",
                                               "File Read Error"};
  EXPECT_EQ(shortened, known);
}

TEST_F(Catalogue, FollowsTheLanguage) {
  const auto english = GetMessageText("左Shift");
  EXPECT_EQ(GetMessageText("←"), "←");
  EXPECT_EQ(GetMessageText("＼"), "\\");

  SetMessageLanguage(LanguageFromNumber(0));
  EXPECT_EQ(GetMessageText("左Shift"), "左Shift");
  // A text obtained earlier keeps its wording after the language changes.
  EXPECT_EQ(english, "Left Shift");

  SetMessageLanguage(LanguageFromNumber(200));
  EXPECT_EQ(GetMessageText("Meiryo"), "MS Gothic");
}

TEST_F(Catalogue, FillsPlaceholdersAsPrintfDoes) {
  // The precision in %.2i pads 7 to 07, and the width in %5d pads -42 to five characters. The %s
  // inside the argument is copied as it is, not taken for another placeholder.
  EXPECT_EQ(FormatMessageText("■V%d-%.2i:%5d(%s)", 1, 7, -42, std::string("100%s")), "* V1-07:  -42(100%s)");
  EXPECT_EQ(FormatMessageText("【エラー】ﾋﾟｸﾁｬ %d の分割数が10000個以上です！ > 横%d 縦%d", 3, 200, std::size_t{50}),
            "[ERROR] Number of divisions of the pictures 3 is greater than or equal to 10,000!  > W200 H50 ");
  EXPECT_EQ(FormatMessageText("位置 %d %d  Screen(%d,%d) Tag%d Chip %d/%d/%d 描画FPS(%.2f %2dms) (内部Fps %d)", 1, 2, 3,
                              4, 5, 6, 7, 8, 59.946, 9, 60),
            "Pos 1 2  Screen(3,4) Tag5 Chip 6/7/8 Screen FPS(59.95  9ms) (Inner Fps 60)");
  EXPECT_EQ(FormatMessageText("FPS[描画%d=%I64d.%I64dms<%s>/内部%d]ﾏｳｽX%d Y%d/ｽﾌﾟﾗｲﾄ%d枚 [(%d.%dk)Ev処理]=%s", 60,
                              5'000'000'000, 2, "a", 3, 4, 5, 6, 7, 8, "b"),
            "FPS[Screen60=5000000000.2ms<a>/Inner3]MouseX4 Y5/Sprite6 [(7.8k)Ev time]=b");
  // The English text has no placeholders, so all three arguments are accepted and ignored.
  EXPECT_EQ(FormatMessageText("■ファイル %s (分割 %d,%d)が見つかりません\n", "a.png", 1, 2), "File Read Error");
  EXPECT_EQ(FormatMessageText("BGM音量補正[%]"), "BGM Vol % [%]");
}

TEST_F(Catalogue, AnswersAnotherThreadWhileTheLanguageChanges) {
  std::thread worker([] {
    for (int i = 0; i < 1000; ++i) {
      const auto text = FormatMessageText("指定色 > %d", 7);
      // Either language may be seen, but never a mixture of key and translation.
      ASSERT_TRUE(text == "指定色 > 7" || text == "Specified color  > 7") << text;
    }
  });
  for (int i = 0; i < 1000; ++i) SetMessageLanguage(LanguageFromNumber(i % 2));
  worker.join();
}

}  // namespace
}  // namespace kest
