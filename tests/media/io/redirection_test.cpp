/*
 * Checks how a path such as Data/a is led to a real file or into an archive beside the folder:
 * which one wins, what a search lists, how long a preload lasts and what a damaged archive
 * reports. The helpers read one tree of files through streams on several threads, so the same
 * expectation serves for the folder and for each form of archive. The archive table, the key, the
 * extension and the lookup order are shared by the whole process. Tests that reuse a file name
 * therefore clear the table before they write the file again.
 */
#include <gmock/gmock.h>

#include <span>
#include <string>
#include <thread>

#include "fixture.h"
#include "media/base/memory.h"
#include "media/io/path.h"
#include "media/text/string_functions.h"

namespace varur {
namespace {

using test::Storage;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// In Shift-JIS "表" and "ソ" end in a backslash, and "ヂ" in a lower-case letter.
const test::FileTree& GameTree() {
  // Built once and then only read, so the reader threads can share it without a lock.
  static const test::FileTree tree = {
      {"empty.dat", {}},
      {"BasicData/Game.dat", MixedBytes(2048)},
      {"BasicData/ソ表.dat", MixedBytes(2049)},
      {"画像/表/ヂa.png", MixedBytes(300'000)},
      {"画像/ABCD", MixedBytes(1)},
  };
  return tree;
}

void ExpectReadsAs(const std::u16string& path, const Bytes& content, OpenOptions options) {
  const auto stream = OpenStreamByPath(path, options);
  ASSERT_TRUE(stream);
  EXPECT_TRUE(TextOf(ReadToEnd(*stream)) == AsText(content));

  // After the full read come twenty reads at random places, with a fixed seed so that a failure
  // can be repeated.
  std::mt19937 random(1);
  for (int i = 0; i < 20; ++i) {
    // One time in three the read goes on from where the last one ended. The added 1 lets a seek
    // reach the end itself and keeps the division valid for the empty file.
    if (random() % 3 != 0) stream->Seek(random() % (content.size() + 1));
    const auto rest = std::span(content).subspan(stream->Tell());
    Bytes piece(random() % 5000);
    const std::size_t count = stream->Read(piece);
    // With asynchronous reading the bytes may still be on their way when Read returns, so the
    // piece is compared only after this call.
    ASSERT_TRUE(stream->FinishRead());
    ASSERT_TRUE(std::ranges::equal(std::span(piece).first(count), rest.first(std::min(rest.size(), piece.size()))));
  }
}

// On several threads at once, each opening in another way.
void ExpectGameTreeInData() {
  // The threads are joined when the vector goes, so the callers may delete or replace the files as
  // soon as this function returns.
  std::vector<std::jthread> readers;
  for (const OpenOptions options : {OpenOptions{}, {.cache = true}, {.asyncRead = true}}) {
    // The options are copied, because the loop's variable is gone before the thread has finished.
    readers.emplace_back([options] {
      for (const auto& [path, content] : GameTree()) {
        SCOPED_TRACE(path);
        // Written in lower case, while the folder and the archive are called "Data", so each read
        // also tests that case does not matter.
        ExpectReadsAs(u"data/" + Utf8ToUtf16(path), content, options);
      }
    });
  }
}

using Redirection = IoTest;

TEST_F(Redirection, ATreeReadsTheSameFromAFolderAndFromEveryKindOfArchive) {
  for (const auto& [path, content] : GameTree()) test::WriteBytes(u"Data/" + Utf8ToUtf16(path), content);
  ExpectGameTreeInData();
  // Read back from the disk before the folder goes. From then on, the archive is the one place
  // that the content can come from.
  const test::FileTree files = test::ReadFileTree("Data");
  std::filesystem::remove_all("Data");

  // The forms vary storage, index, cipher, key, Huffman limit and name code. The key of 70 letters
  // is longer than the 63 that ArchiveKeyString keeps.
  const test::PackOptions forms[] = {
      {.storage = Storage::kStored, .compressIndex = false, .encipher = false},
      {.storage = Storage::kStored, .key = "a key of the game"},
      {.storage = Storage::kLz, .compressIndex = false, .key = "ab"},
      {.storage = Storage::kHuffman, .encipher = false},
      {.storage = Storage::kHuffman, .huffmanKibibytes = 1},
      {.storage = Storage::kHuffman, .huffmanKibibytes = 0, .key = ""},
      {.storage = Storage::kLzAndHuffman, .key = std::string(70, 'k')},
      {.storage = Storage::kLzAndHuffman, .huffmanKibibytes = 4, .nameCode = CharCodeFormat::kUtf8},
  };
  for (const test::PackOptions& form : forms) {
    WriteArchive("Data.kest", files, form);
    SetArchiveKeyText(form.key);
    ExpectGameTreeInData();
    for (const bool async : {false, true}) {
      // Drops the archive that the reads before had opened, so that each load starts with an empty
      // table.
      TermArchiveLayer();
      ASSERT_EQ(LoadArchiveIntoMemory("Data.kest", async), 0);
      ExpectGameTreeInData();
    }
    TermArchiveLayer();
    // Stops at the first form that fails and gives its position in the table. Failures inside the
    // helpers would not end the loop by themselves.
    ASSERT_FALSE(HasFailure()) << "in form " << &form - forms;
  }
}

// A wrong key spoils the index from its first byte on, a cut only its end; so the two can be told apart.
TEST_F(Redirection, AnArchiveThatCannotBeReadSaysWhy) {
  const test::FileTree files = {{"BasicData/Game.dat", MixedBytes(5000)}, {"a.png", MixedBytes(3000)}};
  const struct {
    bool compressIndex;
    const char* key;
    std::size_t cut;
    std::optional<ArchiveFault> fault;
  } cases[] = {
      {true, "this game", 0, std::nullopt},
      {false, "this game", 0, std::nullopt},
      {true, "another game", 0, ArchiveFault::kOtherKey},
      {false, "another game", 0, ArchiveFault::kOtherKey},
      {true, "this game", 16, ArchiveFault::kDamaged},
      {false, "this game", 16, ArchiveFault::kDamaged},
      {true, "this game", 3000, ArchiveFault::kDamaged},
  };
  for (const auto& [compressIndex, key, cut, fault] : cases) {
    SCOPED_TRACE(testing::Message() << compressIndex << " " << key << " " << cut);
    Bytes archive = test::PackArchive(files, {.compressIndex = compressIndex, .key = "this game"});
    // The index lies at the end of the archive, so a cut of 16 bytes already reaches it.
    archive.resize(archive.size() - cut);
    test::WriteBytes("Data.kest", archive);
    SetArchiveKeyText(key);
    const auto read = CheckArchive("Data.kest");
    EXPECT_EQ(read ? std::nullopt : std::optional(read.error()), fault);
    const char* const logged = fault == ArchiveFault::kOtherKey  ? "DATA.KEST は設定されたキーでは読み込めません"
                               : fault == ArchiveFault::kDamaged ? "DATA.KEST は破損しています"
                                                                 : "";
    EXPECT_THAT(log_.Text(), HasSubstr(logged));
    // The check and the normal way in have to agree: the file opens exactly when no fault was
    // expected.
    EXPECT_EQ(OpenStreamByPath(u"Data/a.png") != nullptr, !fault);
    // The next case writes another Data.kest, which must not be answered from the one still open.
    TermArchiveLayer();
  }
}

TEST_F(Redirection, TheLookupOrderDecidesOnlyBetweenTwins) {
  WriteArchive("Data.kest", {{"both", ToBytes("packed")}, {"packed", {}}});
  test::WriteText("Data/both", "real");
  test::WriteText("Data/real", "");
  for (const auto order : {ArchiveLookupOrder::kArchiveFirst, ArchiveLookupOrder::kRealFileFirst}) {
    SetArchiveLookupOrder(order);
    EXPECT_EQ(TextOf(ReadWholeFile(u"Data/both")), order == ArchiveLookupOrder::kArchiveFirst ? "packed" : "real");
    // With one copy to be found, its place alone counts, in either order.
    EXPECT_TRUE(OpenStreamByPath(u"Data/packed")->IsInArchive());
    EXPECT_FALSE(OpenStreamByPath(u"Data/real")->IsInArchive());
    EXPECT_FALSE(OpenStreamByPath(u"Data/neither"));
  }
  // Not finding a file is an ordinary result, so even the missing one leaves nothing in the log.
  EXPECT_THAT(log_.Text(), IsEmpty());
}

TEST_F(Redirection, TheOutermostArchiveWins) {
  WriteArchive("G.kest", {{"Data/a", ToBytes("outer")}});
  WriteArchive("G/Data.kest", {{"a", ToBytes("inner")}, {"b", {}}});
  WriteArchive("G2/Data.kest", {{"a", ToBytes("other")}});
  EXPECT_EQ(TextOf(ReadWholeFile(u"G/Data/a")), "outer");
  // G.kest exists, so the search ends there. The inner archive does hold "b", but it is not asked.
  EXPECT_FALSE(OpenStreamByPath(u"G/Data/b"));
  // The ".." is resolved before any archive is looked for, so G.kest plays no part. There is no
  // G2.kest, and the search goes on to the one inside G2.
  EXPECT_EQ(TextOf(ReadWholeFile(u"G/../G2/Data/a")), "other");
}

TEST_F(Redirection, AnUnusableExtensionMeansTheDefault) {
  WriteArchive("Data.kest", {{"a", ToBytes("kest")}});
  WriteArchive("Data.vra", {{"a", ToBytes("default")}});
  // An extension of 64 characters is refused. The default takes its place and not the "kest" set
  // before, whose archive lies ready to give another text.
  SetArchiveFileExtension(std::string(64, 'x'));
  EXPECT_EQ(TextOf(ReadWholeFile(u"Data/a")), "default");
}

// The archive that a path was last found in keeps serving its folder, whatever the extension has become since.
TEST_F(Redirection, TheLastArchiveFoundOutlivesAChangeOfExtension) {
  WriteArchive("G.kest", {{"Data/a.png", ToBytes("kest a")}, {"Data/b.png", ToBytes("kest b")}});
  WriteArchive("G.pak", {{"Data/b.png", ToBytes("pak b")}});
  WriteArchive("H.pak", {{"c", ToBytes("pak c")}});
  EXPECT_EQ(TextOf(ReadWholeFile(u"G/Data/a.png")), "kest a");
  SetArchiveFileExtension("pak");
  // G.kest still answers, as it was the last one found, although G.pak also has this file.
  EXPECT_EQ(TextOf(ReadWholeFile(u"G/Data/b.png")), "kest b");
  // Makes H.pak the last one found. The next path in G is therefore looked up with the new
  // extension and ends in G.pak.
  EXPECT_EQ(TextOf(ReadWholeFile(u"H/c")), "pak c");
  EXPECT_EQ(TextOf(ReadWholeFile(u"G/Data/b.png")), "pak b");
}

TEST_F(Redirection, SearchesListEveryMatch) {
  // Both count steps of 100 nanoseconds, the first from the year 1601. Noon in the middle of a
  // month keeps the year and month the same in each time zone, and 365 days later it is June 2001.
  constexpr std::uint64_t kMid2000 = 126'055'440'000'000'000, kYear = 315'360'000'000'000;  // 15 June, noon.
  WriteArchive("Data.kest", {{"Pic/a.b.png", Bytes(3)}, {"Pic/c.PNG", {}}, {"Pic/d.txt", {}}, {"Pic/表.png", {}}},
               {.creationTime = kMid2000, .writeTime = kMid2000 + kYear});
  // The star stops at the first point of "a.b.png".
  EXPECT_THAT(NamesFound(u"Data/pic/*.png"), ElementsAre("c.PNG", "表.png"));
  // Inside an archive the entries come in a fixed order, with the two point names last. The root,
  // in the next line, has no parent and so lists no "..".
  EXPECT_THAT(NamesFound(u"Data/Pic/*"), ElementsAre("a.b.png", "c.PNG", "d.txt", "表.png", ".", ".."));
  EXPECT_THAT(NamesFound(u"Data/*"), ElementsAre("Pic", "."));
  EXPECT_FALSE(SearchFiles(u"Data/Pic/*.ogg"));
  EXPECT_FALSE(SearchFiles(u"Data/Sound/*"));
  // Without a star the pattern names the folder itself, not what is in it.
  EXPECT_TRUE(SearchFilesFirst("Data/Pic").value().isFolder);

  const FileInfo info = SearchFilesFirst("Data/Pic/A*").value();
  EXPECT_EQ(std::tuple(info.isFolder, info.size, info.created.year, info.lastWritten.year, info.lastWritten.month),
            std::tuple(false, 3u, 2000, 2001, 6));

  test::WriteText("Save/a.b.sav", "12");
  test::WriteText(u"Save/表.SAV", "");
  // In a real folder the star does get past the first point, so "a.b.sav" is found. The order is
  // up to the file system and is not checked.
  EXPECT_THAT(NamesFound(u"save\\*.sav"), UnorderedElementsAre("a.b.sav", "表.SAV"));
  EXPECT_EQ(SearchFilesFirst("Save/a*").value().size, 2u);
  EXPECT_FALSE(SearchFilesFirst("Save/*.txt"));
}

TEST_F(Redirection, APreloadLastsUntilItsLastReleaseAndItsLastReader) {
  WriteArchive("Data.kest", {{"a", ToBytes("text")}}, {.storage = Storage::kStored});
  // The table of archives keeps its buckets once it has had an entry.
  EXPECT_EQ(LoadArchiveIntoMemory("Data.kest"), 0);
  ReleasePreloadedArchive("Data.kest");
  const std::size_t blocksBefore = GetTrackedAllocCount();
  // A load that fails must leave no block behind, or the count at the end would be too high.
  EXPECT_EQ(LoadArchiveIntoMemory("Other.kest"), -1);
  EXPECT_EQ(LoadArchiveIntoMemory("Data.kest"), 0);
  // Another spelling of the same path, so it adds a second use to the first load and two releases
  // are needed.
  EXPECT_EQ(LoadArchiveIntoMemory("./data.KEST"), 0);
  // With the file gone, whatever still opens is served from memory.
  std::filesystem::remove("Data.kest");

  ReleasePreloadedArchive("Data.kest");
  auto reader = OpenStreamByPath(u"Data/a");
  ASSERT_TRUE(reader);
  // The last release. The reader opened before it keeps the image alive until it is reset.
  ReleasePreloadedArchive("Data.kest");
  EXPECT_EQ(TextOf(ReadToEnd(*reader)), "text");

  reader.reset();
  // One release more than there were loads, which has to pass without effect.
  ReleasePreloadedArchive("Data.kest");
  EXPECT_FALSE(OpenStreamByPath(u"Data/a"));
  // All that stays is the path of the last archive that a path was found in.
  EXPECT_EQ(GetTrackedAllocCount(), blocksBefore + 1);
}

// A check opens the archive only to see that it reads, so a pre-load after it still takes the whole file in.
TEST_F(Redirection, ACheckedArchiveIsStillPreloadedWhole) {
  WriteArchive("Data.kest", {{"a", ToBytes("before")}});
  ASSERT_TRUE(CheckArchive("Data.kest"));
  ASSERT_EQ(LoadArchiveIntoMemory("Data.kest"), 0);
  // The new text is as long as the old one, so a reader that still went to the disk would give
  // "after!" and not just fail.
  WriteArchive("Data.kest", {{"a", ToBytes("after!")}});
  EXPECT_EQ(TextOf(ReadWholeFile(u"Data/a")), "before");
  ReleasePreloadedArchive("Data.kest");
}

// The table of open archives, the archive it found last and what a search has still to give live in tracked memory.
TEST_F(Redirection, TheArchiveTableAndASearchAreInTrackedMemory) {
  // A short name would fit into the string object itself and take no block of its own for the dump
  // to show.
  WriteArchive("Data.kest", {{"a name longer than a string holds by itself.txt", Bytes(3)}}, {});
  const auto search = SearchFiles(u"Data/*.txt");
  ASSERT_TRUE(search);
  DumpTrackedAllocs();
  // The dump keeps the last 17 characters of a file's path, which is why this name and the one
  // below start in the middle.
  EXPECT_THAT(log_.Text(), HasSubstr("file:/io/file_search.h "));

  // The table knows the archive by its upper-case absolute path, which the dump shows in its first bytes.
  const std::u16string path = StrUprW(MakeAbsolutePath(u"Data.kest"));
  EXPECT_TRUE(log_.HasDumpLine("file:a/io/archives.cpp ", std::as_bytes(std::span(path).first(7)))) << log_.Text();
}

TEST_F(Redirection, OpenFilesAreLimited) {
  WriteArchive("Data.kest", {{"a", {}}});
  // Loaded beforehand, so the thousands of streams share one image in memory.
  LoadArchiveIntoMemory("Data.kest");
  std::vector<std::unique_ptr<Stream>> streams(32768);
  for (auto& stream : streams) ASSERT_TRUE(stream = OpenStreamByPath(u"Data/a"));
  EXPECT_FALSE(OpenStreamByPath(u"Data/a"));
  EXPECT_THAT(log_.Text(), HasSubstr("同時に開けるファイルの数が限界を超えました"));
  // Closing one stream frees its place, so the limit counts the streams open now and not those
  // opened so far.
  streams.pop_back();
  EXPECT_TRUE(OpenStreamByPath(u"Data/a"));
}

}  // namespace
}  // namespace varur
