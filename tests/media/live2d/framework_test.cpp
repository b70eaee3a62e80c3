/*
 * Covers the support code under Live2D: its string class, its shared JSON values and the shader
 * archives built into the library. The string tests watch the tracked block count to tell when
 * text is stored outside the object, and the JSON tests create the shared values first and release
 * them through a scope guard, so they are gone even if a check ends the test early.
 */
#include <gmock/gmock.h>

#include "media/base/bytes.h"
#include "media/base/memory.h"
#include "media/base/scope_exit.h"
#include "media/live2d/json_value.h"
#include "media/live2d/shader_archive.h"
#include "media/text/current_code.h"
#include "support/harness/files.h"
#include "support/log_capture/log_capture.h"

namespace varur {
namespace {

TEST(Live2DString, HashesSignedBytesFromTheEnd) {
  EXPECT_EQ(Live2DString("").Hash(), 0);
  // The last byte goes in first, and each step multiplies by 31 and adds the byte before: 99, then
  // 3167, then 98274.
  EXPECT_EQ(Live2DString("abc").Hash(), 97 + 98 * 31 + 99 * 31 * 31);
  // The two UTF-8 bytes C3 and A9 count as -61 and -87.
  EXPECT_EQ(Live2DString("é").Hash(), -61 - 87 * 31);
  // The single byte counts as -1, but that value is not returned as a hash; -2 takes its place.
  EXPECT_EQ(Live2DString("\xFF").Hash(), -2);
}

TEST(Live2DString, AllocatesOnlyForLongTextsAndCopiesOwnTheirs) {
  const std::size_t blocks = GetTrackedAllocCount();
  // The longest text kept inside the object: 62 characters take no block, and neither does the
  // wide conversion, while 63 take one.
  Live2DString text(std::string(62, 'a'));
  text.GetWideText();
  EXPECT_EQ(GetTrackedAllocCount(), blocks);

  text = std::string(63, 'b');
  const Live2DString copy = text;
  EXPECT_EQ(GetTrackedAllocCount(), blocks + 2);
  // Assigns three of its own characters. The result fits inside the object again, so its block is
  // given back, while the copy keeps the other one.
  text = text.Text().substr(60);
  EXPECT_EQ(text.Text(), "bbb");
  EXPECT_TRUE(copy == std::string(63, 'b'));
  EXPECT_EQ(GetTrackedAllocCount(), blocks + 1);
}

TEST(Live2DString, SettingNoTextChangesNothingWhileAssigningItEmpties) {
  Live2DString text("abc");
  // Text and hash both stay. Assignment goes another way: it empties the text and the hash returns
  // to 0.
  EXPECT_EQ(text.SetText(""), 0);
  EXPECT_EQ(text.Text(), "abc");
  EXPECT_EQ(text.Hash(), Live2DString("abc").Hash());
  text = "";
  EXPECT_EQ(text.Text(), "");
  EXPECT_EQ(text.Hash(), 0);
}

TEST(Live2DString, KeepsConversionsUntilTheTextChanges) {
  SetCurrentCharCode(CharCodeFormat::kShiftJis);
  Live2DString text("あ");
  EXPECT_STREQ(text.GetCharCodeText(), "\x82\xA0");
  EXPECT_EQ(std::u16string_view(text.GetWideText()), u"あ");

  SetCurrentCharCode(CharCodeFormat::kUtf8);
  // Still the Shift JIS bytes: a finished conversion is kept when the current code changes, and
  // only new text makes it run again with UTF-8.
  EXPECT_STREQ(text.GetCharCodeText(), "\x82\xA0");
  text = "い";
  EXPECT_STREQ(text.GetCharCodeText(), "い");
  EXPECT_EQ(std::u16string_view(text.GetWideText()), u"い");
}

TEST(JsonValue, AWrongQuestionGivesTheSharedError) {
  CreateJsonStatics();
  const ScopeExit release(ReleaseJsonStatics);
  const JsonStatics& json = GetJsonStatics();
  EXPECT_STREQ(json.falseValue->ToUtf8Chars(), "false");
  // The argument is a fallback that a real flag does not use.
  EXPECT_FALSE(json.falseValue->ToFlag(true));
  EXPECT_FALSE(json.nullValue->SameAsChars("JsonNullValue"));

  EXPECT_TRUE(json.trueValue->ItemAt(0)->SameAsChars("ERROR"));
  // The same object and not an equal one, so callers may compare pointers and must not free what
  // they get.
  EXPECT_EQ(json.nullValue->ItemNamed("key"), json.errorValue.get());
  EXPECT_TRUE(json.trueValue->ItemAt(0)->SameAsString(Live2DString("JsonError:type mismatch")));
}

// The framework's objects are tagged with the line that made them, not with their base's header.
TEST(JsonValue, TheSharedValuesAreTaggedWhereTheyAreMade) {
  const test::LogCapture log;
  CreateJsonStatics();
  const ScopeExit release(ReleaseJsonStatics);
  DumpTrackedAllocs();
  EXPECT_THAT(log.Text(), testing::HasSubstr("/json_value.cpp "));
  EXPECT_THAT(log.Text(), testing::Not(testing::HasSubstr("framework_object.h ")));
}

TEST(Live2DShaders, TheEmbeddedArchivesHoldTheCurrentSources) {
  for (const auto& [api, folder] : {std::pair(GraphicsApi::kDirect3D9, "d3d9"), {GraphicsApi::kDirect3D11, "d3d11"}}) {
    const auto archive = SetupLive2DShaderArchive(api);
    ASSERT_TRUE(archive);
    const auto member = archive->ViewMember(u"drawable.hlsl");
    ASSERT_TRUE(member);
    // Compares the full text, so an edit to either source has to be carried into its embedded
    // archive before this passes again.
    EXPECT_EQ(AsText(*member), test::ReadText(test::SourcePath("src/media/live2d/shaders") / folder / "drawable.hlsl"));
  }
}

}  // namespace
}  // namespace varur
