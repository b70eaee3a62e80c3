// The control codes of game text: how the author spells them, and the bytes that they are compiled to.
//
// A compiled code is a chunk (runtime/support/text_chunks.h) that holds the code byte and perhaps a number. Compiled
// texts are kept in variables and saves, so these bytes are a file format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/catalogue/messages.h"

namespace kest {

enum class TextCode : std::uint8_t {
  kNone = 0x00,  // Compiles to nothing; also what a damaged chunk reads as.
  kBackslash = 0x01,
  kColor = 0x02,
  kSize = 0x03,
  kLineHeight = 0x04,
  kEdgeOn = 0x05,
  kEdgeOff = 0x06,
  kLetterSpacing = 0x07,
  kRuby = 0x09,  // Followed by "base,reading]" as plain text.
  kInstantOff = 0x0B,
  kSpeed = 0x0C,
  kPause = 0x0E,
  kWaitForKey = 0x0F,
  kAutoClose = 0x10,
  kFace = 0x11,
  kLineSpacing = 0x12,
  kAlignLeft = 0x13,
  kAlignCenter = 0x14,
  kAlignRight = 0x15,
  kIcon = 0x16,
  kImage = 0x17,  // Followed by "name]" as plain text.
  kMoveX = 0x18,
  kMoveY = 0x19,
  kAntialiasOn = 0x1A,
  kAntialiasOff = 0x1B,
  kSetX = 0x1D,
  kSetY = 0x1E,
  kSharpIcon = 0x1F,
  kInstantOn = 0x20,
  kEdgeColor = 0x21,
  kSharpImage = 0x22,
  kEdgeWidth = 0x23,
  kShadowColor = 0x24,
  kImageSize = 0x25,
  kLineStart = 0x26,
  kSizeChange = 0x27,
  kShadowOn = 0x28,
  kShadowOff = 0x29,
};

// What an escape stands for when it is replaced by text instead of being compiled.
enum class TextValue : std::uint8_t {
  kNone,
  kNumber,
  kString,
  kMapSelf,
  kCommonSelf,
  kSystemNumber,
  kSystemString,
  kUserDatabase,
  kChangeableDatabase,
  kSystemDatabase,
  kPictureName,
};

// The number of a kSpeed code that asks for the speed of string pictures.
inline constexpr int kPictureSpeedArgument = 65535;

// A number is stored as `bias` more than it is, in base-64 digits of which the first may be larger.
struct NumberForm {
  int digits = 0;
  bool closingMark = false;
  int lowest = 0;
  int highest = 0;
  int bias = 0;

  constexpr bool Holds(int number) const { return number >= lowest && number <= highest; }
};

struct Escape {
  // Of the compiled code, in bytes.
  constexpr std::size_t CompiledSize() const { return 3 + number.digits + number.closingMark; }

  std::string_view spelling;  // Up to and including the "[" of an argument.
  TextCode code = TextCode::kNone;
  NumberForm number{};
  std::optional<MessageKey> unclosed{};  // The complaint when the "]" is missing; only for those that need one.
  TextValue value = TextValue::kNone;
  int variableSet = 0;
};

std::span<const Escape> AllEscapes();

// Null for a byte that is no code.
const Escape* FindEscape(TextCode code);

// The number is stored as it is given, in or out of the escape's range.
std::string EncodeTextCode(TextCode code, int number = 0);

struct CompiledCode {
  TextCode code = TextCode::kNone;
  int number = 0;
  std::size_t size = 0;  // In bytes; at least 1, and never past the end of the text.
};

// `text` begins with the chunk mark.
CompiledCode ReadTextCode(std::string_view text);

// The bytes of the UTF-8 character that a non-empty text begins with: at least 1, and never past its end.
std::size_t LeadingCharacterSize(std::string_view text);

}  // namespace kest
