/*
 * Compares the project's conversion from UTF-8 to UTF-16 with iconv's on the same 64 KiB of text,
 * which mixes sequences of one to four bytes.
 */
#include <iconv.h>

#include "harness/compare.h"
#include "media/text/convert.h"

namespace {

std::string Script() {
  std::string text;
  while (text.size() < 64 * 1024)
    text += "\\c[2]村人\\c[0]「ようこそ、旅の方。」 Welcome to the café! Data/MapChip/町.png 😀\n";
  return text;
}

void WithOurs(benchmark::State& state) {
  const std::string text = Script();
  for (auto _ : state) benchmark::DoNotOptimize(varur::Utf8ToUtf16(text));
}

void WithIconv(benchmark::State& state) {
  std::string text = Script();
  // Two bytes out for each byte in is the worst case, reached by ASCII.
  std::string result(text.size() * 2, 0);
  const iconv_t converter = iconv_open("UTF-16LE", "UTF-8");
  for (auto _ : state) {
    // iconv moves these along, so each iteration has to reset them.
    char* in = text.data();
    char* out = result.data();
    std::size_t inLeft = text.size();
    std::size_t outLeft = result.size();
    benchmark::DoNotOptimize(iconv(converter, &in, &inLeft, &out, &outLeft));
  }
  iconv_close(converter);
}

const bench::Comparison kConvert("text/utf8-to-utf16", WithOurs, "iconv", WithIconv);

}  // namespace
