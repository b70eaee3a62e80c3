// Here the tables come from Windows, so the host's iconv is an independent witness.
#include <gtest/gtest.h>

#include <sstream>

#include "media/text/convert.h"
#include "media/text/format.h"
#include "support/harness/files.h"
#include "support/harness/win/host.h"

namespace varur {
namespace {

using enum CharCodeFormat;

bool IsPrivateUse(char32_t value) { return value >= 0xE000 && value <= 0xF8FF; }

TEST(CodePage, AgreesWithIconvWhereBothMapACharacter) {
  const test::ScratchFolder folder;
  // The second number is a floor for the comparisons made, so the test cannot pass by skipping
  // nearly everything.
  for (const auto& [code, least] :
       {std::pair{kShiftJis, 7000}, {kGb2312, 21000}, {kUhc, 17000}, {kBig5, 13000}, {kWindows1252, 200}}) {
    std::u32string characters;
    std::string lines;
    for (char32_t value = ' '; value < 0xFFFE; ++value) {
      // Zero means that the code has no such character.
      if (IsPrivateUse(value) || MapCharCode(value, kUtf8, code) == 0) continue;
      characters += value;
      lines.append(WriteCharCode(value, kUtf8).View()) += '\n';
    }
    test::WriteText("lines", lines);
    // With -c, iconv drops what it cannot convert but keeps the line break, so answers stay in
    // step with the characters. It may still report failure for that, which "|| true" hides.
    std::istringstream answers(
        test::RunOnHost(Format("iconv -c -f UTF-8 -t CP%d %s || true", code, test::HostPath(folder.Path() / "lines"))));

    int compared = 0;
    for (const char32_t value : characters) {
      std::string native;
      std::getline(answers, native);
      const DecodedChar character = ReadCharCode(native, code);
      // An empty line means that iconv has no mapping, so there is nothing to compare.
      if (!character) continue;
      EXPECT_EQ(MapCharCode(character.value, code, kUtf8), value) << static_cast<int>(code);
      ++compared;
    }
    EXPECT_GT(compared, least);
  }
}

}  // namespace
}  // namespace varur
