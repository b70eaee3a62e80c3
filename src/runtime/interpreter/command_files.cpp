#include "runtime/interpreter/command_files.h"

#include <algorithm>
#include <initializer_list>

#include "media/base/bytes.h"
#include "media/io/files.h"
#include "runtime/catalogue/messages.h"
#include "runtime/support/errors.h"
#include "runtime/support/files.h"
#include "runtime/support/game_paths.h"
#include "runtime/support/text_encoding.h"
#include "runtime/support/text_operations.h"

namespace kest {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool EndsInAny(std::string_view name, std::initializer_list<std::string_view> endings) {
  return std::ranges::any_of(endings, [&](std::string_view ending) { return name.ends_with(ending); });
}

std::optional<std::string_view> WriteRefusal(std::string_view given) {
  // Windows drops blanks and points from the end of a name.
  const std::string name = ToLowerAscii(given.substr(0, given.find_last_not_of(". ") + 1));
  if (name.empty())
    return GetMessageText("[文字列操作] テスト専用エラー:書き込み先が空欄です。ファイル出力しませんでした。");
  if (EndsInAny(name, {".exe", ".com", ".bat", ".cmd", ".scr", ".vbs", ".js", ".ps1", ".lnk"})) {
    return GetMessageText("【文字列操作】危険な拡張子のファイルを出力することはできません。");
  }
  if (name.contains("basicdata") && EndsInAny(name, {".dat", ".project"})) {
    return GetMessageText(
        "【文字列操作】Basicdataと名の付くフォルダ内に.datや.projectファイルを出力することはできません。");
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadCommandFile(std::string_view name) {
  const auto path = ResolveGamePath(name, PathUse::kRead);
  if (!path) return std::nullopt;
  if (const auto file = varur::ReadWholeFile(Utf8ToWide(*path))) return std::string(varur::AsText(*file));
  ShowErrorWindow(FormatMessageText("%s が見つかりません", name), GetErrorLocationText());
  return std::nullopt;
}

std::optional<std::string> ReadCommandTextFile(std::string_view name) {
  const auto file = ReadCommandFile(name);
  if (!file) return std::nullopt;
  std::string_view text = *file;
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return ReplaceAll(IsValidUtf8(text) ? std::string(text) : LocaleTextToUtf8(text), "\r\n", "\n");
}

void WriteCommandTextFile(std::string_view name, std::string_view text) {
  if (const auto refusal = WriteRefusal(name)) return ShowErrorWindow(*refusal, GetErrorLocationText(), name);
  const auto path = ResolveGamePath(name, PathUse::kWrite);
  if (!path) return;
  CreateFolderPath(name, ExecutableFolder());
  if (TryWriteTextFile(ReplaceAll(text, "\r\n", "\n"), *path)) return;
  ShowErrorWindow(GetMessageText("【テキスト出力】 ファイルを出力できませんでした。"), GetErrorLocationText(), name);
}

}  // namespace kest
