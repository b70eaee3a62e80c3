#include "fixture.h"
#include "media/io/cipher.h"
#include "media/io/huffman.h"
#include "media/io/lz.h"
#include "media/io/resource_text.h"
#include "support/archive_packer/encoders.h"

namespace varur {
namespace {

TEST(Cipher, DerivesKeysFromTheCrcsOfEvenAndOddBytes) {
  EXPECT_EQ(ComputeCrc32(AsBytes("123456789")), 0xCBF43926);
  // The CRC of "KY" is 0x40E36D61, and that of "E1" ends in 0x09A985.
  EXPECT_TRUE(std::ranges::equal(ArchiveDeriveKey("KEY1"), ByteValues({0x61, 0x6D, 0xE3, 0x40, 0x85, 0xA9, 0x09})));
  EXPECT_EQ(ArchiveDeriveKey("abc"), ArchiveDeriveKey("abc" + ArchiveKeyString(std::nullopt)));
  EXPECT_EQ(ArchiveKeyString(std::string(70, 'k')), std::string(63, 'k'));
}

TEST(Cipher, StartsAtThePhase) {
  const ArchiveKey key = ArchiveDeriveKey("KEY1");
  Bytes bytes(300);
  ArchiveXorCrypt(bytes, (std::uint64_t{7} << 40) + 5, key);
  for (std::size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], key[(5 + i) % 7]) << i;
}

Bytes LzBlock(std::uint32_t decodedSize, std::initializer_list<int> tokens) {
  ByteWriter block;
  block.Write<std::uint32_t>(decodedSize);
  block.Write<std::uint32_t>(9 + tokens.size());
  block.Write<std::uint8_t>('!');
  block.Append(ByteValues(tokens));
  return block.Release();
}

TEST(Lz, DecodesEveryKindOfToken) {
  EXPECT_EQ(TextOf(DecompressLz(LzBlock(0, {}))), "");
  EXPECT_EQ(TextOf(DecompressLz(LzBlock(3, {'a', '!', '!', 'b'}))), "a!b");
  // 0x31 lies above the escape byte, so it stands for 0x30: length 6 + 4.
  EXPECT_EQ(TextOf(DecompressLz(LzBlock(11, {'a', '!', 0x31, 0}))), "aaaaaaaaaaa");
  EXPECT_EQ(TextOf(DecompressLz(LzBlock(8, {'a', 'b', 'c', '!', 0x09, 2, 0}))), "abcabcab");
  // Length 1 + (2 << 5) + 4, and three bytes of distance.
  EXPECT_EQ(TextOf(DecompressLz(LzBlock(70, {'z', '!', 0x0E, 2, 0, 0, 0}))), std::string(70, 'z'));
}

TEST(Lz, RefusesDamagedBlocks) {
  Bytes cutOff = LzBlock(1, {'a', 'b'});
  cutOff.pop_back();
  const std::pair<const char*, Bytes> cases[] = {
      {"too little output", LzBlock(2, {'a'})},
      {"literal beyond the end", LzBlock(1, {'a', 'b'})},
      {"match beyond the end", LzBlock(4, {'a', '!', 0, 0})},
      {"match before the start", LzBlock(5, {'a', '!', 0, 1})},
      {"four bytes of distance", LzBlock(5, {'a', '!', 3, 0, 0, 0, 0})},
      {"distance cut off", LzBlock(5, {'a', '!', 1, 0})},
      {"escape cut off", LzBlock(2, {'a', '!'})},
      {"shorter than stated", cutOff},
  };
  for (const auto& [fault, block] : cases) EXPECT_FALSE(DecompressLz(block)) << fault;
  EXPECT_FALSE(LzDecodedSize(LzBlock(0xFFFFFFFF, {'a'})));
}

// The header is given as digits, the highest bit of each byte first.
Bytes HuffmanBlock(std::string header, std::initializer_list<int> coded) {
  std::erase(header, ' ');
  Bytes block((header.size() + 7) / 8);
  for (std::size_t i = 0; i < header.size(); ++i)
    block[i / 8] |= static_cast<std::byte>((header[i] - '0') << (7 - i % 8));
  for (const int byte : coded) block.push_back(static_cast<std::byte>(byte));
  return block;
}

std::string UnchangedWeights(int count) { return std::string(6 * count, '0'); }

TEST(Huffman, BreaksTiesTowardsTheLowerNode) {
  // With no weights at all the tree is balanced, and each value's code is its own bits from the top.
  EXPECT_EQ(TextOf(DecodeHuffmanBlock(HuffmanBlock("000001 10 000000 0" + UnchangedWeights(256), {0x82, 0x5E}))), "Az");

  // "A" and "B" weigh 1. The weightless join "A" first, and "B" is older than that node: "B" is 0 and "A" is 11.
  const std::string weights = UnchangedWeights('A') + "000 0 01  000 0 00  000 1 01" + UnchangedWeights(255 - 'C');
  EXPECT_EQ(TextOf(DecodeHuffmanBlock(HuffmanBlock("000010 101 000000 1" + weights, {0b0'11'0'0'11'0}))), "BABBA");
}

TEST(Huffman, RefusesBlocksThatEndEarly) {
  const Bytes block = test::EncodeHuffman(MixedBytes(500));
  for (std::size_t size = 0; size < block.size(); ++size) {
    ASSERT_FALSE(DecodeHuffmanBlock(std::span(block).first(size))) << size;
  }
  EXPECT_FALSE(DecodeHuffmanBlock(HuffmanBlock(std::string(70, '1') + "000000 0" + UnchangedWeights(256), {0})));
}

TEST(ResourceText, DecodesItsStatedSize) {
  EXPECT_EQ(TextOf(DecodeBase64Resource("AAAAAA")), "");
  EXPECT_EQ(TextOf(DecodeBase64Resource("AQAAAAQQ")), "A");
  EXPECT_EQ(TextOf(DecodeBase64Resource("BQAAAAaGVsbG8")), "hello");
  EXPECT_FALSE(DecodeBase64Resource("BQAAAAaGVsbG"));
  EXPECT_FALSE(DecodeBase64Resource("AAA"));
}

TEST(Codecs, UndoTheirEncoders) {
  for (const Bytes& bytes : {Bytes(), MixedBytes(1), MixedBytes(17), MixedBytes(300'000), Bytes(100'000)}) {
    EXPECT_TRUE(TextOf(DecompressLz(test::EncodeLz(bytes))) == AsText(bytes)) << bytes.size();
    EXPECT_TRUE(TextOf(DecodeHuffmanBlock(test::EncodeHuffman(bytes))) == AsText(bytes)) << bytes.size();
    EXPECT_TRUE(TextOf(DecodeBase64Resource(test::EncodeResourceText(bytes))) == AsText(bytes)) << bytes.size();
  }
}

}  // namespace
}  // namespace varur
