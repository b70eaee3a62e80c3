// The Live2D framework's text: UTF-8 with a hash and cached conversions. Short texts need no allocation.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "media/base/buffer.h"
#include "media/live2d/framework_object.h"

namespace varur {

class Live2DString : public FrameworkObject {
 public:
  Live2DString() = default;
  explicit Live2DString(std::string_view text) { SetText(text); }
  Live2DString(const Live2DString& other) : Live2DString(other.Text()) {}
  Live2DString& operator=(const Live2DString& other) { return *this = other.Text(); }
  Live2DString& operator=(std::string_view text);

  // -1 when memory runs out; the string is then empty. An empty text changes nothing, so the way to empty a string
  // is Clear.
  int SetText(std::string_view text);
  void Clear();

  // The view is terminated.
  std::string_view Text() const { return text_.View(); }
  // Never -1.
  std::int32_t Hash() const { return hash_; }

  // Converted once for each text, to the code that is current then. Null when memory runs out.
  const char* GetCharCodeText();
  const char16_t* GetWideText();

  bool operator==(std::string_view text) const;
  bool operator==(const Live2DString& other) const { return hash_ == other.hash_ && *this == other.Text(); }

 private:
  template <typename Char, std::size_t kLongestInline>
  class Storage {
   public:
    // `text` may lie in this storage. On failure it is left empty.
    bool Assign(std::basic_string_view<Char> text) {
      TrackedBuffer<Char> block;
      const bool stored = text.size() <= kLongestInline || block.Allocate(text.size() + 1);
      length_ = stored ? text.size() : 0;
      Char* const units = block.empty() ? inline_ : block.data();
      // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): the length goes with it.
      std::char_traits<Char>::move(units, text.data(), length_);
      units[length_] = 0;
      block_ = std::move(block);
      return stored;
    }

    std::basic_string_view<Char> View() const { return {block_.empty() ? inline_ : block_.data(), length_}; }

   private:
    TrackedBuffer<Char> block_;
    std::size_t length_ = 0;
    Char inline_[kLongestInline + 1] = {};
  };

  template <typename Char, std::size_t kLongestInline>
  class Cache {
   public:
    const Char* Get(auto convert) {
      if (!filled_) stored_ = storage_.Assign(convert());
      filled_ = true;
      return stored_ ? storage_.View().data() : nullptr;
    }

   private:
    Storage<Char, kLongestInline> storage_;
    bool filled_ = false;
    bool stored_ = false;
  };

  Storage<char, 62> text_;
  std::int32_t hash_ = 0;
  Cache<char, 62> charCodeText_;
  Cache<char16_t, 126> wideText_;
};

}  // namespace varur
