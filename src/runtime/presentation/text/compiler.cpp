#include "runtime/presentation/text/compiler.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "runtime/presentation/text/scanner.h"
#include "runtime/support/errors.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/text_chunks.h"
#include "runtime/support/text_operations.h"
#include "runtime/world/variables.h"

namespace kest {
namespace {

constexpr std::size_t kNowhere = std::string_view::npos;

constexpr VariableId kFaceGraphic = variable_id::SystemNumber(0);
constexpr VariableId kMessagePrefix = variable_id::SystemString(26);
constexpr VariableId kMessageSuffix = variable_id::SystemString(27);

// The author's numbers can be anything, and a sum that wrapped around might name a real variable.
VariableId Offset(VariableId first, std::int64_t offset) {
  using Limits = std::numeric_limits<VariableId>;
  return static_cast<VariableId>(std::clamp<std::int64_t>(first + offset, Limits::min(), Limits::max()));
}

std::optional<DatabaseKind> DatabaseOf(const Escape& escape) {
  switch (escape.value) {
    case TextValue::kUserDatabase: return DatabaseKind::kUser;
    case TextValue::kChangeableDatabase: return DatabaseKind::kChangeable;
    case TextValue::kSystemDatabase: return DatabaseKind::kSystem;
    default: return std::nullopt;
  }
}

// Most numbers are brought into range without a word.
void ReportOutOfRange(const Escape& escape, int number) {
  if (escape.code == TextCode::kColor && number > 0) {
    ShowErrorWindow(GetMessageText("エラー：\\cの[]内は9999以下までしか受け付けません"),
                    FormatMessageText("指定色 > %d", number), GetErrorLocationText());
  } else if (escape.code == TextCode::kFace) {
    ShowErrorWindow(GetMessageText("エラー：\\fontの[ ]内の値が0～3の範囲を超えています"));
  } else if (escape.code == TextCode::kLetterSpacing && TestPlayMode()) {
    ShowErrorWindow(GetMessageText("エラー：\\-の数値が-100～100の範囲を超えています"), IntToText(number),
                    GetErrorLocationText());
  }
}

int NumberToStore(const Escape& escape, int number) {
  if (escape.code == TextCode::kSpeed && number <= 0) return kPictureSpeedArgument;
  if (escape.code == TextCode::kLineHeight) number = std::min(number, ScreenWidth());
  if (!escape.number.Holds(number)) ReportOutOfRange(escape, number);
  return std::clamp(number, escape.number.lowest, escape.number.highest);
}

// The text while its escapes are replaced, from the last to the first. It is kept as the untouched start and the
// replaced rest with a gap between them where the next replacement goes, so that each byte moves only a few times
// however many escapes there are.
class TextUnderReplacement {
 public:
  explicit TextUnderReplacement(std::string text)
      : buffer_(std::move(text)), startEnd_(buffer_.size()), restBegin_(buffer_.size()) {}

  std::size_t Size() const { return startEnd_ + buffer_.size() - restBegin_; }

  // The text from `at` to its end. `at` lies within the untouched start.
  std::string_view From(std::size_t at) {
    const std::size_t moved = startEnd_ - at;
    restBegin_ -= moved;
    std::char_traits<char>::move(buffer_.data() + restBegin_, buffer_.data() + at, moved);
    startEnd_ = at;
    return std::string_view(buffer_).substr(restBegin_);
  }

  // In place of the first `count` bytes of what From gave.
  void Replace(std::size_t count, std::string_view replacement) {
    restBegin_ += count;
    if (replacement.size() > restBegin_ - startEnd_) Widen(replacement.size());
    restBegin_ -= replacement.size();
    replacement.copy(buffer_.data() + restBegin_, replacement.size());
  }

  std::string Take() && {
    buffer_.erase(startEnd_, restBegin_ - startEnd_);
    return std::move(buffer_);
  }

 private:
  void Widen(std::size_t needed) {
    const std::size_t gap = std::max(needed, Size());
    std::string wider(startEnd_ + gap + (buffer_.size() - restBegin_), '\0');
    std::ranges::copy(std::string_view(buffer_).substr(0, startEnd_), wider.begin());
    std::ranges::copy(std::string_view(buffer_).substr(restBegin_), wider.begin() + startEnd_ + gap);
    restBegin_ = startEnd_ + gap;
    buffer_ = std::move(wider);
  }

  std::string buffer_;
  std::size_t startEnd_;
  std::size_t restBegin_;
};

class Compiler {
 public:
  Compiler(std::string_view text, const TextValues& values) : text_(text), values_(values) {}

  std::string Run(ScanFor wanted) && {
    ReplaceEscapes(wanted);
    if (tookDatabaseText_) ReplaceEscapes(wanted);  // It may hold escapes of its own; what those bring in stays raw.
    return std::move(text_);
  }

 private:
  // From the last to the first: the positions still to come stay true, and an escape finds those in its argument
  // already replaced.
  void ReplaceEscapes(ScanFor wanted) {
    const std::vector<ScannedEscape> found = ScanTextControlCodes(text_, wanted);
    TextUnderReplacement text(std::move(text_));
    for (auto scanned = found.rbegin(); scanned != found.rend() && text.Size() <= values_.longestText; ++scanned)
      Replace(text, *scanned->escape, scanned->position);
    text_ = std::move(text).Take();
  }

  void Replace(TextUnderReplacement& text, const Escape& escape, std::size_t at) {
    const std::string_view rest = text.From(at);
    if (!escape.unclosed) return text.Replace(escape.spelling.size(), EncodeTextCode(escape.code));

    const std::size_t start = escape.spelling.size();
    const std::size_t close = FindInCompiledText(rest, "]", start);
    if (close == kNowhere) {
      ShowErrorWindow(GetMessageText(*escape.unclosed), GetErrorLocationText());
      if (DatabaseOf(escape)) return;
    }
    constexpr std::size_t kUnclosedSize = 2;  // The backslash and one letter; the rest is left to be seen.
    const std::string replacement = Evaluate(escape, rest.substr(start, close - start));
    text.Replace(close == kNowhere ? kUnclosedSize : close + 1, replacement);
  }

  std::string Evaluate(const Escape& escape, std::string_view argument) {
    if (const auto database = DatabaseOf(escape)) return DatabaseText(*database, argument);

    using namespace variable_id;
    const int n = TextToInt(argument);
    switch (escape.value) {
      case TextValue::kNumber: return NumberAt(Offset(Number(0, escape.variableSet), n));
      case TextValue::kString: return StringAt(Offset(String(0), n));
      case TextValue::kMapSelf: return NumberAt(Offset(MapSelf(values_.scope.mapEventId, 0), n));
      case TextValue::kCommonSelf: {
        const VariableId id = Offset(CommonSelf(values_.scope.commonEventId, 0), n);
        return IsCommonSelfText(n) ? StringAt(id) : NumberAt(id);
      }
      case TextValue::kSystemNumber: return NumberAt(Offset(SystemNumber(0), n));
      case TextValue::kSystemString: return StringAt(Offset(SystemString(0), n));
      case TextValue::kPictureName: return values_.pictureFileName ? values_.pictureFileName(n) : std::string();
      default: return EncodeTextCode(escape.code, NumberToStore(escape, n));
    }
  }

  // "type" gives the name of a type, "type:row" that of a row, and "type:row:item" a cell.
  std::string DatabaseText(DatabaseKind kind, std::string_view argument) {
    const Databases& databases = values_.context.data.databases;
    const int type = TextToInt(argument);
    const std::size_t rowColon = FindInCompiledText(argument, ":");
    if (rowColon == kNowhere) return databases[kind].GetTypeName(type);

    const int row = TextToInt(argument.substr(rowColon + 1));
    const std::size_t itemColon = FindInCompiledText(argument, ":", rowColon + 1);
    if (itemColon == kNowhere) {
      tookDatabaseText_ = true;
      return databases.GetRowName(kind, type, row);
    }

    const int item = TextToInt(argument.substr(itemColon + 1));
    const std::int64_t place = std::int64_t{type} * Database::kMaxCellsOfType + std::int64_t{row} * Database::kMaxItems;
    const VariableId cell = Offset(variable_id::Cell(kind, 0, 0, 0), place + item);
    // A cell that holds a number reads as the error text; so does a string that is that text.
    std::string text = StringAt(cell);
    if (text == kErrorText) return NumberAt(cell);
    tookDatabaseText_ = true;
    return text;
  }

  std::string NumberAt(VariableId id) const { return IntToText(GetVariableNumber(values_.context, id, values_.scope)); }
  std::string StringAt(VariableId id) const { return GetVariableString(values_.context, id, values_.scope); }

  std::string text_;
  const TextValues& values_;
  bool tookDatabaseText_ = false;
};

// Returns the text that follows the line.
std::string_view ApplyFaceLine(std::string_view text, const WorldContext& context) {
  constexpr std::size_t kLongestFaceLine = 10;
  const std::size_t end = text.find('\n');
  if (end == kNowhere) return {};

  const bool plausible = end <= kLongestFaceLine;
  if (!plausible) ShowErrorWindow(GetMessageText("＠後に数字だけでなく、文字が入っている可能性があります"));
  SetVariableNumber(context, kFaceGraphic, plausible ? TextToInt(text.substr(1, end - 1)) : 0);
  return text.substr(end + 1);
}

}  // namespace

std::string CompileTextControlCodes(std::string_view text, const TextValues& values) {
  return Compiler(text, values).Run(ScanFor::kEverything);
}

std::string SubstituteTextValues(std::string_view text, const TextValues& values) {
  return Compiler(text, values).Run(ScanFor::kVariables);
}

std::string CompileMessageText(std::string_view text, const TextValues& values) {
  if (text.starts_with('@')) text = ApplyFaceLine(text, values.context);
  std::string wrapped = GetVariableString(values.context, kMessagePrefix);
  wrapped += text;
  wrapped += GetVariableString(values.context, kMessageSuffix);
  return CompileTextControlCodes(wrapped, values);
}

}  // namespace kest
