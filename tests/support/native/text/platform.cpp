// Code pages from iconv, on a system that is set up for Western Europe.
#include "media/text/platform.h"

#include <iconv.h>

#include <map>
#include <memory>
#include <string>

namespace varur::platform {

int OemCodePage() { return 437; }

// Gives the first UTF-16 unit of the result, or 0 when iconv could not consume all the bytes.
char16_t DecodeCodePageChar(int codePage, std::string_view bytes) {
  using Closer = decltype([](iconv_t converter) { iconv_close(converter); });
  // An iconv converter carries state between calls and must not be used by two threads at once, so
  // each thread keeps its own per code page.
  thread_local std::map<int, std::unique_ptr<void, Closer>> converters;
  auto& converter = converters[codePage];
  // Naming the byte order keeps iconv from writing a byte order mark, which would land in
  // units[0].
  if (!converter) converter.reset(iconv_open("UTF-16LE", ("CP" + std::to_string(codePage)).c_str()));

  char16_t units[8] = {};
  char* in = const_cast<char*>(bytes.data());
  char* out = reinterpret_cast<char*>(units);
  std::size_t inLeft = bytes.size();
  std::size_t outLeft = sizeof units;
  iconv(converter.get(), &in, &inLeft, &out, &outLeft);
  return inLeft == 0 ? units[0] : 0;
}

}  // namespace varur::platform
