#include "runtime/data/field_buffer.h"

#include <cstring>

namespace kest {

FieldBuffer::FieldBuffer(Pass pass, std::vector<std::byte> bytes, int format)
    : pass_(pass), bytes_(std::move(bytes)), format_(format) {}

FieldBuffer FieldBuffer::Measure(int format) { return {Pass::kMeasure, {}, format}; }

FieldBuffer FieldBuffer::Write(std::size_t measuredSize, int format) {
  return {Pass::kWrite, std::vector<std::byte>(measuredSize), format};
}

FieldBuffer FieldBuffer::Read(std::vector<std::byte> bytes, int format) {
  return {Pass::kRead, std::move(bytes), format};
}

bool FieldBuffer::Fits(std::size_t size) {
  Require(Measuring() || size <= bytes_.size() - position_);
  return !failed_;
}

void FieldBuffer::Raw(void* field, std::size_t size) {
  if (!Fits(size)) return;
  if (pass_ == Pass::kWrite) std::memcpy(bytes_.data() + position_, field, size);
  if (pass_ == Pass::kRead) std::memcpy(field, bytes_.data() + position_, size);
  position_ += size;
}

void FieldBuffer::TextBytes(std::string& text, std::size_t length) {
  if (!Reading()) return Raw(text.data(), length);  // A string keeps a zero after its last byte.
  if (!Fits(length)) return;
  std::string_view stored = varur::AsText(std::span(bytes_).subspan(position_, length));
  position_ += length;
  if (stored.ends_with('\0')) stored.remove_suffix(1);
  text = toUtf8_ ? toUtf8_(stored) : std::string(stored);
}

}  // namespace kest
