// Looks up user-visible texts in the current language. Safe on any thread.
//
//   GetMessageText("エラー")
//   FormatMessageText("マップファイル %s がありません", path)
//
// A key that is not in the catalogue, or arguments that do not fit its placeholders, fail to compile.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "runtime/catalogue/entries.h"
#include "runtime/catalogue/placeholders.h"

namespace kest {

enum class Language { kJapanese, kEnglish };

// For the numbers that data files and saves hold: below 1 is Japanese, anything else English.
constexpr Language LanguageFromNumber(int number) { return number < 1 ? Language::kJapanese : Language::kEnglish; }

Language MessageLanguage();
void SetMessageLanguage(Language language);

namespace detail {

// Never defined: reaching one while compiling puts its name into the error.
void ThisKeyIsNotInTheCatalogue();
void TheArgumentsDoNotFitThePlaceholders();

struct MessageArgument {
  MessageArgument(std::integral auto value) : integer(static_cast<std::int64_t>(value)) {}
  MessageArgument(std::floating_point auto value) : real(value) {}
  MessageArgument(std::string_view value) : text(value) {}

  std::int64_t integer = 0;
  double real = 0;
  std::string_view text;
};

std::string FillPlaceholders(std::string_view text, std::initializer_list<MessageArgument> arguments);

}  // namespace detail

// A Japanese literal, turned into its place in the catalogue while compiling. Tables can hold one to look up later.
class MessageKey {
 public:
  consteval MessageKey(const char* japanese) {
    for (const CatalogueEntry& entry : kCatalogue) {
      if (__builtin_strcmp(entry.japanese, japanese) == 0) return;
      ++index_;
    }
    detail::ThisKeyIsNotInTheCatalogue();
  }

  constexpr int Index() const { return index_; }

 private:
  int index_ = 0;
};

// A key whose placeholders take exactly these arguments: integers for %d, reals for %f, any string type for %s.
template <typename... Arguments>
struct MessageFormat {
  consteval MessageFormat(const char* japanese) : key(japanese) {
    auto next = FindPlaceholder(japanese);
    for (const ArgumentKind kind : std::initializer_list<ArgumentKind>{ArgumentKindOf<Arguments>()...}) {
      if (!next || next->kind != kind) detail::TheArgumentsDoNotFitThePlaceholders();
      next = FindPlaceholder(japanese, next->end);
    }
    if (next) detail::TheArgumentsDoNotFitThePlaceholders();
  }

  MessageKey key;
};

// UTF-8, zero-terminated, and valid for the life of the process.
std::string_view GetMessageText(MessageKey key);

template <typename... Arguments>
std::string FormatMessageText(MessageFormat<std::type_identity_t<Arguments>...> format, const Arguments&... arguments) {
  return detail::FillPlaceholders(GetMessageText(format.key), {detail::MessageArgument(arguments)...});
}

}  // namespace kest
