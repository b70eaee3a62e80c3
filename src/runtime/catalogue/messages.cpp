/*
 * Finds a catalogue text by its key in the current language and fills its placeholders with
 * arguments. The language is one atomic value for the whole process, so a change affects the next
 * lookup and no text already returned.
 */
#include "runtime/catalogue/messages.h"

#include <atomic>
#include <cstdio>

namespace kest {
namespace {

constinit std::atomic<Language> messageLanguage = Language::kEnglish;

template <typename Number>
std::string NumberText(const Placeholder& placeholder, const char* conversion, Number number) {
  const std::string format = '%' + std::string(placeholder.options) + conversion;
  // The first call only measures. The second may write one byte more, for the terminator. Options
  // "03" and the number 7 give "%03lld" and so "007".
  std::string text(std::snprintf(nullptr, 0, format.c_str(), number), '\0');
  std::snprintf(text.data(), text.size() + 1, format.c_str(), number);
  return text;
}

std::string ArgumentText(const Placeholder& placeholder, const detail::MessageArgument& argument) {
  switch (placeholder.kind) {
    case ArgumentKind::kInteger: return NumberText<long long>(placeholder, "lld", argument.integer);
    case ArgumentKind::kReal: return NumberText(placeholder, "f", argument.real);
    case ArgumentKind::kText: break;
  }
  return std::string(argument.text);
}

}  // namespace

Language MessageLanguage() { return messageLanguage; }

void SetMessageLanguage(Language language) { messageLanguage = language; }

std::string_view GetMessageText(MessageKey key) {
  const CatalogueEntry& entry = kCatalogue[key.Index()];
  return MessageLanguage() == Language::kJapanese ? entry.japanese : entry.english;
}

std::string detail::FillPlaceholders(std::string_view text, std::initializer_list<MessageArgument> arguments) {
  std::string filled;
  for (const MessageArgument& argument : arguments) {
    const auto placeholder = FindPlaceholder(text);
    // A translation may have fewer placeholders than the key; the arguments left over are dropped.
    if (!placeholder) break;
    filled += text.substr(0, placeholder->begin);
    filled += ArgumentText(*placeholder, argument);
    // Cutting off what is done keeps later positions relative to the rest. Inserted text is not
    // searched, so a "%d" inside an argument stays.
    text.remove_prefix(placeholder->end);
  }
  return filled += text;
}

}  // namespace kest
