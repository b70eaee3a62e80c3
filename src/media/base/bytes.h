// Little-endian reading and writing of file fields.
#pragma once

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace varur {

static_assert(std::endian::native == std::endian::little);

template <typename T>
concept Scalar = std::is_arithmetic_v<T> && !std::same_as<T, bool>;

// Unchecked and unaligned, for pixels and samples whose bounds the caller has established.
template <Scalar T>
T LoadLittleEndian(const void* source) {
  T value;
  std::memcpy(&value, source, sizeof value);
  return value;
}

template <Scalar T>
void StoreLittleEndian(void* destination, T value) {
  std::memcpy(destination, &value, sizeof value);
}

inline std::span<const std::byte> AsBytes(std::string_view text) { return std::as_bytes(std::span(text)); }

inline std::string_view AsText(std::span<const std::byte> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Reads little-endian fields from untrusted bytes. Past the end it yields zeros and stays failed,
// so a parser checks once per record instead of once per field.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::byte> bytes) : bytes_(bytes) {}

  template <Scalar T>
  T Read() {
    const auto field = Take(sizeof(T));
    return field.empty() ? T{} : LoadLittleEndian<T>(field.data());
  }

  // The next `count` bytes, or none when fewer are left.
  std::span<const std::byte> Take(std::size_t count) {
    if (count > Remaining()) Fail();
    if (failed_) return {};
    position_ += count;
    return bytes_.subspan(position_ - count, count);
  }

  void Skip(std::size_t count) { Take(count); }

  void Seek(std::size_t position) {
    if (position > bytes_.size()) Fail();
    if (!failed_) position_ = position;
  }

  // Lets a parser reject a value the same way as a cut-off file.
  void Fail() {
    failed_ = true;
    position_ = bytes_.size();
  }

  std::size_t Position() const { return position_; }
  std::size_t Remaining() const { return bytes_.size() - position_; }
  [[nodiscard]] bool Failed() const { return failed_; }

 private:
  std::span<const std::byte> bytes_;
  std::size_t position_ = 0;
  bool failed_ = false;
};

// Appends little-endian fields to a growing buffer. Name the field's type: `Write<std::uint16_t>(count)`.
class ByteWriter {
 public:
  template <Scalar T>
  void Write(std::type_identity_t<T> value) {
    Pad(sizeof value);
    Patch<T>(bytes_.size() - sizeof value, value);
  }

  // Overwrites a field that was written before its value was known.
  template <Scalar T>
  void Patch(std::size_t position, std::type_identity_t<T> value) {
    StoreLittleEndian(&bytes_[position], value);
  }

  void Append(std::span<const std::byte> bytes) {
    Pad(bytes.size());
    std::ranges::copy(bytes, std::span(bytes_).last(bytes.size()).begin());
  }
  void Append(std::string_view text) { Append(AsBytes(text)); }
  void Pad(std::size_t count) { bytes_.resize(bytes_.size() + count); }

  std::size_t Position() const { return bytes_.size(); }
  std::span<const std::byte> Bytes() const { return bytes_; }
  std::vector<std::byte> Release() { return std::exchange(bytes_, {}); }

 private:
  std::vector<std::byte> bytes_;
};

}  // namespace varur
