/*
 * Checks the path functions on tables of short cases: making a path absolute, splitting it, and
 * matching names against the two kinds of wildcard. They work on the text alone, so the drives and
 * hosts named here need not exist. The two wildcard tests share several names on purpose, as the
 * results differ there.
 */
#include "media/io/path.h"

#include <gtest/gtest.h>

#include "media/text/convert.h"

namespace varur {
namespace {

TEST(Path, BecomesAbsolute) {
  // In "data/./x/..//b.png" the point and the empty part are dropped and ".." takes "x" away
  // again, which leaves data\b.png under the base. Going up stops at the drive, and "C:x" counts
  // from the root of C, whatever the base is.
  const struct {
    const char *path, *base, *absolute;
  } cases[] = {
      {R"(data\a.png)", R"(C:\play)", R"(C:\play\data\a.png)"},
      {R"(data\a.png)", R"(C:\)", R"(C:\data\a.png)"},
      {"data/./x/..//b.png", R"(C:\play)", R"(C:\play\data\b.png)"},
      {"/data/a.png", R"(D:\work\play)", R"(D:\data\a.png)"},
      {"/a.png", R"(\\host\share\play)", R"(\\host\share\a.png)"},
      {"C:x", R"(D:\y)", R"(C:\x)"},
      {R"(C:\)", R"(D:\y)", "C:"},
      {R"(C:\x\)", R"(D:\y)", R"(C:\x)"},
      {R"(C:\a\..\..\b)", R"(D:\y)", R"(C:\b)"},
      {"//host/share/f", R"(D:\y)", R"(\\host\share\f)"},
      {"//host/../../../f", R"(D:\y)", R"(\\f)"},
      {"a/..", R"(C:\play)", R"(C:\play)"},
      {".", R"(C:\play)", R"(C:\play)"},
  };
  for (const auto& [path, base, absolute] : cases) {
    EXPECT_EQ(Utf16ToUtf8(MakeAbsolutePath(Utf8ToUtf16(path), Utf8ToUtf16(base))), absolute) << path;
  }
  // Without a path the base comes back untouched. An empty path is still a path, so the result is
  // cleaned up and loses its last backslash.
  EXPECT_EQ(MakeAbsolutePath(std::nullopt, u"C:\\play\\"), u"C:\\play\\");
  EXPECT_EQ(MakeAbsolutePath(u"", u"C:\\play\\"), u"C:\\play");
  const std::u16string longName(5000, u'あ');
  EXPECT_EQ(MakeAbsolutePath(longName, u"C:"), u"C:\\" + longName);
}

TEST(Path, SplitsIntoParts) {
  const struct {
    // The colon separates like a slash, so "C:c.txt" has the folder "C". A point in a folder's
    // name starts no extension.
    std::u16string_view path, folder, fileName, baseName, extension;
  } cases[] = {
      {u"a/b\\x.tar.gz", u"a/b", u"x.tar.gz", u"x.tar", u"gz"},
      {u"c.txt", u"", u"c.txt", u"c", u"txt"},
      {u"C:c.txt", u"C", u"c.txt", u"c", u"txt"},
      {u"dir.d\\README", u"dir.d", u"README", u"README", u""},
  };
  for (const auto& expected : cases) {
    const auto [folder, fileName] = SplitPathAtLastSeparator(expected.path);
    const auto [baseName, extension] = SplitFileNameAndExtension(expected.path);
    EXPECT_TRUE(folder == expected.folder && fileName == expected.fileName && baseName == expected.baseName &&
                extension == expected.extension)
        << Utf16ToUtf8(expected.path);
  }
}

TEST(Path, MatchesWildcards) {
  EXPECT_TRUE(MatchWildcard(u"A.B.PNG", u"*.PNG"));
  EXPECT_TRUE(MatchWildcard(u"AB", u"AB**"));
  // The star has to try again: from the first A the pattern wants B where the name has its second
  // A, and from that second A it fits.
  EXPECT_TRUE(MatchWildcard(u"XAYAZB", u"*A?B"));
  // 𠮷 takes two UTF-16 units but counts as one character for a question mark.
  EXPECT_TRUE(MatchWildcard(u"𠮷野", u"??"));
  EXPECT_FALSE(MatchWildcard(u"𠮷", u"*??"));
  EXPECT_FALSE(MatchWildcard(u"A.PNG.BAK", u"*.PNG"));
  EXPECT_FALSE(MatchWildcard(u"AB", u"A"));
}

// Inside an archive a star goes on from the first place of the character after it, and from nowhere else.
TEST(Path, MatchesArchiveWildcards) {
  // In "XAYAZB" the star stops at the first A, and no second try follows, so the match fails.
  // "A.B.PNG" fails in the same way at its first point.
  const struct {
    std::u16string_view name, pattern;
    bool matches;
  } cases[] = {
      {u"A.B.PNG", u"*.PNG", false},   {u"A.PNG", u"*.PNG", true}, {u"AB", u"A*", true},   {u"AB", u"AB**", true},
      {u"XAYAZB", u"*A?B", false},     {u"XAYB", u"*A?B", true},   {u"𠮷野", u"??", true}, {u"𠮷", u"*??", false},
      {u"A.PNG.BAK", u"*.PNG", false}, {u"AB", u"A", false},       {u"..", u"*", true},    {u"", u"?", false},
  };
  for (const auto& [name, pattern, matches] : cases)
    EXPECT_EQ(MatchArchiveWildcard(name, pattern), matches) << Utf16ToUtf8(name) << " " << Utf16ToUtf8(pattern);
}

}  // namespace
}  // namespace varur
