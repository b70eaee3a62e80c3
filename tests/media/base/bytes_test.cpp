/*
 * Checks that numbers are laid out low byte first, and that running past the end is remembered.
 */
#include "media/base/bytes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace varur {
namespace {

TEST(ByteWriter, WritesTheLowByteFirst) {
  ByteWriter writer;
  writer.Write<std::uint16_t>(0);
  writer.Write<std::int32_t>(-2);
  writer.Append("ok");
  // Overwrites the placeholder in place: 0x4241 becomes 41 42, or "AB".
  writer.Patch<std::uint16_t>(0, 0x4241);
  EXPECT_EQ(AsText(writer.Bytes()), "AB\xFE\xFF\xFF\xFFok");
}

TEST(ByteReader, YieldsZerosAndStaysFailedPastTheEnd) {
  ByteReader reader(AsBytes("ABC"));
  EXPECT_EQ(reader.Read<std::uint16_t>(), 0x4241);
  EXPECT_FALSE(reader.Failed());
  // One byte is left where two are needed; the seek back does not undo the failure.
  EXPECT_EQ(reader.Read<std::uint16_t>(), 0);
  reader.Seek(0);
  EXPECT_EQ(reader.Read<std::uint8_t>(), 0);
  EXPECT_TRUE(reader.Failed());
}

}  // namespace
}  // namespace varur
