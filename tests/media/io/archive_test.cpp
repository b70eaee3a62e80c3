/*
 * Checks the archive reader against an image built byte by byte, so that the layout is tested
 * without the packer, and then against packed archives for damage, name codes and long paths.
 * HandMadeArchive gives the plain image and HandMadeKeyedArchive enciphers the same bytes. The
 * damage tests patch single fields through the offset constants, which therefore have to stay in
 * step with the builder. MemberText turns each way of failing into one text that can be compared.
 */
#include "media/io/archive.h"

#include "fixture.h"

namespace varur {
namespace {

// All ones marks a field that has no value: the LZ and Huffman sizes of an entry that is not
// compressed, and the parent of the root.
constexpr std::uint64_t kAbsent = ~std::uint64_t{0};

// Where the fields of HandMadeArchive lie.
constexpr std::size_t kData = 64, kIndex = kData + 5;
// The offsets follow from each other: the index starts at 69, its file table at 101 and its
// directory table at 245, and the image ends at 309. The index is thus 240 bytes long, the number
// that the header states.
constexpr std::size_t kFolderName = kIndex, kFileName = kFolderName + 12;
constexpr std::size_t kFolderEntry = kFileName + 20, kFileEntry = kFolderEntry + 72;
constexpr std::size_t kRootRecord = kFileEntry + 72, kFolderRecord = kRootRecord + 32;

// "img/a.png" holding "hello", with no key and nothing compressed.
ByteWriter HandMadeArchive() {
  using namespace std::string_view_literals;
  ByteWriter out;
  const auto fields = [&](std::initializer_list<std::uint64_t> values) {
    for (const std::uint64_t value : values) out.Write<std::uint64_t>(value);
  };
  out.Append(ByteValues({0x44, 0x58, 8, 0, 240, 0, 0, 0}));
  // The data and the index are given from the start of the image, but the two tables from the
  // start of the index, here 32 and 176.
  fields({kData, kIndex, kFolderEntry - kIndex, kRootRecord - kIndex});
  out.Append(ByteValues({0xA4, 0x03, 0, 0, 3, 0, 0, 0, 255}));
  // Brings the header from 49 to 64 bytes, where kData says that the data begins.
  out.Pad(15);
  out.Append("hello");
  // A name starts with its length in units of four bytes and the sum of its upper-case letters: I,
  // M and G give 73 + 77 + 71 = 0xDD. The upper-case form and the form as written follow, each
  // filled up with zeros to a multiple of four.
  out.Append("\x01\0\xDD\0IMG\0img\0"sv);
  out.Append(
      "\x02\0\x54\x01"
      "A.PNG\0\0\0a.png\0\0\0"sv);
  // The folder's entry: its name at 0 in the index and, as sixth field, 32, the place of its
  // record in the directory table. In the file's entry below, the same field is the offset of the
  // data and the next one the size, 5.
  fields({0, 0x10, 0, 0, 0, 32, 0, kAbsent, kAbsent});
  fields({12, 0x20, 0, 0, 0, 0, 5, kAbsent, kAbsent});
  // A directory record holds its entry, its parent, the number of its children and the place of
  // the first one. The folder's child is the second entry, 72 bytes into the file table.
  fields({0, kAbsent, 1, 0});
  fields({0, 0, 1, 72});
  return out;
}

// The same with the key string "KEY1", and so with the key text "KEY1A.PNGIMG" for the file.
Bytes HandMadeKeyedArchive() {
  const Bytes indexKey = ByteValues({0x61, 0x6D, 0xE3, 0x40, 0x85, 0xA9, 0x09});
  const Bytes fileKey = ByteValues({0xB1, 0x03, 0x1F, 0x19, 0xF2, 0xF3, 0xFC});
  Bytes image = HandMadeArchive().Release();
  image[44] = std::byte{2};
  // The key starts at phase 5, the length of "hello", so the first byte meets fileKey[5] and the
  // third one fileKey[0]. The index, next, starts at phase 0.
  for (std::size_t i = 0; i < 5; ++i) image[kData + i] ^= fileKey[(5 + i) % 7];
  for (std::size_t i = 0; kIndex + i < image.size(); ++i) image[kIndex + i] ^= indexKey[i % 7];
  return image;
}

std::string MemberText(const std::shared_ptr<Archive>& archive, std::u16string_view path) {
  // A null archive is allowed, so callers can pass on the result of a failed opening and get
  // "(none)", the same as for a missing member.
  const auto member = archive ? archive->OpenMember(path) : nullptr;
  return TextOf(member ? ReadToEnd(*member) : std::nullopt);
}

TEST(Archive, FindsFilesButNotFolders) {
  const Bytes image = HandMadeArchive().Release();
  const auto archive = Archive::OpenReadOnly(image);
  ASSERT_TRUE(archive);
  EXPECT_EQ(MemberText(archive, u"img/a.png"), "hello");
  EXPECT_EQ(MemberText(archive, u"\\IMG\\A.png"), "hello");
  for (const auto path : {u"", u"img", u"img/", u"a.png", u"img/a.pn", u"img//a.png", u"img/a.png/a.png"}) {
    EXPECT_FALSE(archive->OpenMember(path)) << Utf16ToUtf8(path);
  }
}

TEST(Archive, FindsNoNameThatItsCodeCannotHold) {
  const Bytes image = HandMadeArchive().Release();
  const auto archive = Archive::OpenReadOnly(image);
  ASSERT_TRUE(archive);
  // Shift-JIS lacks these characters, and without them the names are those of the folder and the file.
  for (const auto path : {u"img/a\U0001F600.png", u"im\u00E5g/a.png", u"img/\u0100a.png"}) {
    EXPECT_FALSE(archive->OpenMember(path)) << Utf16ToUtf8(path);
  }
  // Nor one that is cut short by a broken character.
  EXPECT_FALSE(archive->OpenMember(std::u16string(u"img/a.png") + char16_t{0xD800} + u"x"));
  // If the path were taken to end at its first zero, this would find img/a.png.
  EXPECT_FALSE(archive->OpenMember(std::u16string(u"img/a.png") + char16_t{0} + u"x"));
}

TEST(Archive, GivesACallersImageBackAsItWas) {
  const Bytes original = HandMadeKeyedArchive();
  Bytes image = original;
  // The wrong key has to leave the image as it was too, which the comparison with the original
  // below also covers.
  EXPECT_FALSE(Archive::OpenInPlace(image, "KEY2"));

  auto archive = Archive::OpenReadOnly(image, "KEY1");
  EXPECT_EQ(MemberText(archive, u"img/a.png"), "hello");
  // The caller's image stays enciphered here, so there are no plain bytes in it to point to.
  EXPECT_FALSE(archive->ViewMember(u"img/a.png"));
  EXPECT_EQ(image, original);

  archive = Archive::OpenInPlace(image, "KEY1");
  EXPECT_EQ(AsText(archive->ViewMember(u"img/a.png").value()), "hello");
  // Opened in place, the archive deciphers the caller's own memory, and a view points straight
  // into it. The image can be compared with the original again only after the reset, which
  // restores the cipher.
  EXPECT_EQ(archive->ViewMember(u"img/a.png")->data(), &image[kData]);
  archive.reset();
  EXPECT_EQ(image, original);

  Buffer copy;
  ASSERT_TRUE(copy.Assign(image));
  EXPECT_EQ(MemberText(Archive::OpenInMemory(std::move(copy), "KEY1"), u"img/a.png"), "hello");
}

TEST(Archive, RefusesADamagedHeaderOrIndex) {
  // Each value replaces eight bytes, so at position 0 it rewrites mark, version and index length
  // together. Several cases miss by little: data of 246 bytes from 64 on ends at 310, one past the
  // image. With 2 to the power of 61 entries of 72 bytes, the product wraps to 0 in 64 bits, so a
  // check of the product alone would let it pass.
  const struct {
    const char* fault;
    std::size_t position;
    std::uint64_t value;
  } cases[] = {
      {"another version", 0, 0xF0'0007'5844},
      {"index longer than the file", 0, 0xF1'0008'5844},
      {"data beyond the end", 8, kAbsent},
      {"index beyond the end", 16, 1000},
      {"file table beyond the index", 24, 241},
      {"directory table cut off", 32, 220},
      {"name longer than the index", kFileName, 0x4E50'2E41'0154'0400},
      {"name beyond the index", kFileEntry, 239},
      {"data offset that wraps", kFileEntry + 40, kAbsent},
      {"data too long", kFileEntry + 48, 246},
      {"LZ block too long", kFileEntry + 56, kAbsent - 1},
      {"Huffman block too long", kFileEntry + 64, kAbsent - 1},
      {"folder that is the root", kFolderEntry + 40, 0},
      {"folder that holds itself", kFolderRecord + 24, 0},
      {"folder that is its own parent", kFolderRecord + 8, 32},
      {"too many entries", kRootRecord + 16, std::uint64_t{1} << 61},
      {"entries beyond the index", kFolderRecord + 24, kAbsent},
  };
  for (const auto& [fault, position, value] : cases) {
    // Each case starts from a fresh image, so one fault cannot hide another.
    ByteWriter image = HandMadeArchive();
    image.Patch<std::uint64_t>(position, value);
    EXPECT_FALSE(Archive::OpenReadOnly(image.Bytes())) << fault;
  }
}

TEST(Archive, NeverFindsANameWhoseCheckValueIsWrong) {
  ByteWriter image = HandMadeArchive();
  image.Patch<std::uint16_t>(kFileName + 2, 0x0155);  // The sum of "A.PNG" is 0x0154.
  const auto archive = Archive::OpenReadOnly(image.Bytes());
  ASSERT_TRUE(archive);
  EXPECT_FALSE(archive->OpenMember(u"img/a.png"));
  // Listing does not go by the sum, so the file still shows up under its name although it cannot
  // be opened.
  const auto listed = archive->Index().List(u"img/*");
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed.front().name, u"a.png");
}

TEST(Archive, ADamagedMemberFailsAlone) {
  Bytes image = test::PackArchive({{"a", ToBytes("first")}, {"b", ToBytes("second")}}, {.storage = test::Storage::kLz});
  // Flipping the lowest bit turns the stated size 5 of "first" into 4. A cipher by XOR passes such
  // a flip through unchanged.
  image[kData] ^= std::byte{1};  // The size that the first LZ block states.
  const auto archive = Archive::OpenReadOnly(image);
  EXPECT_FALSE(archive->OpenMember(u"a"));
  // With true the opening succeeds and the damage shows only when the member is read. Without it,
  // as above, the opening itself fails.
  EXPECT_FALSE(ReadToEnd(*archive->OpenMember(u"a", true)));
  EXPECT_EQ(MemberText(archive, u"b"), "second");
}

using ArchiveOnDisk = IoTest;

TEST_F(ArchiveOnDisk, ReadsNamesInItsStatedCode) {
  for (const int code : {936, 950, 1200, 1201, 32766, 32767, 65001}) {
    WriteArchive("a", {{"中/文a.txt", ToBytes("text")}}, {.nameCode = static_cast<CharCodeFormat>(code)});
    const auto archive = Archive::OpenOnDisk(u"a").value_or(nullptr);
    ASSERT_EQ(MemberText(archive, u"中/文A.TXT"), "text") << code;
    EXPECT_EQ(archive->Index().List(u"中/??.txt").at(0).name, u"文a.txt") << code;
  }
  for (const int code : {0, 32765}) {
    Bytes image = test::PackArchive({{"表.txt", ToBytes("text")}});
    // Patched in after packing, so the name stays in the packer's default code and has to be read
    // in spite of the number stated here.
    StoreLittleEndian(&image[40], code);
    test::WriteBytes("a", image);
    EXPECT_EQ(MemberText(Archive::OpenOnDisk(u"a").value_or(nullptr), u"表.txt"), "text") << code;
  }
}

TEST_F(ArchiveOnDisk, ServesPathsLongerThanAKeyText) {
  std::string path;
  // Twelve folders of 250 letters, each with its slash, and the file name make a path of 3,020
  // characters.
  for (char letter = 'a'; letter < 'm'; ++letter) path += std::string(250, letter) + '/';
  path += "deep.txt";
  WriteArchive("Data.kest", {{path, ToBytes("text")}});
  EXPECT_EQ(TextOf(ReadWholeFile(u"Data/" + Utf8ToUtf16(path))), "text");
}

}  // namespace
}  // namespace varur
