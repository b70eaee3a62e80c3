// What the tests of streams and archives share.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "media/base/bytes.h"
#include "media/io/archives.h"
#include "media/io/file_handle.h"
#include "media/io/files.h"
#include "media/text/convert.h"
#include "support/archive_packer/packer.h"
#include "support/harness/files.h"
#include "support/log_capture/log_capture.h"

namespace varur {

using Bytes = std::vector<std::byte>;

inline Bytes ToBytes(std::string_view text) { return {AsBytes(text).begin(), AsBytes(text).end()}; }

inline Bytes ByteValues(std::initializer_list<int> values) {
  Bytes bytes;
  for (const int value : values) bytes.push_back(static_cast<std::byte>(value));
  return bytes;
}

// A failure gives "(none)" and an empty buffer gives "", so a test can tell them apart.
inline std::string TextOf(const std::optional<Buffer>& bytes) { return bytes ? std::string(AsText(*bytes)) : "(none)"; }

// Noise mixed with repeats from near and far, short and long.
inline Bytes MixedBytes(std::size_t size) {
  // The size is the seed, so a failure with some size can be repeated with the same bytes.
  std::mt19937 random(size);
  Bytes bytes;
  while (bytes.size() < size) {
    // Adds at least one byte, since the loop runs down to 0 inclusive. The distance below needs
    // that, as it divides by a number that must not be 0.
    for (int left = random() % 60; left >= 0; --left) bytes.push_back(static_cast<std::byte>(random()));
    const std::size_t distance = 1 + random() % std::min<std::size_t>(bytes.size(), 1 << random() % 20);
    // The source is worked out anew for each byte, so a run longer than its distance repeats its
    // own output: with distance 1 it is one byte over and over.
    for (int left = random() % (1 << random() % 9); left > 0; --left) bytes.push_back(bytes[bytes.size() - distance]);
  }
  bytes.resize(size);
  return bytes;
}

inline std::vector<std::string> NamesFound(std::u16string_view pattern) {
  std::vector<std::string> names;
  // A search without a match is empty itself, which gives an empty list here.
  if (const auto search = SearchFiles(pattern)) {
    while (const auto info = search->Next()) names.push_back(Utf16ToUtf8(info->name));
  }
  return names;
}

// An empty current folder, and the settings that a game makes.
class IoTest : public testing::Test {
 protected:
  // These settings belong to the whole process, so each test sets them anew and does not inherit
  // what another one changed.
  IoTest() {
    SetCurrentCharCode(CharCodeFormat::kUtf8);
    SetArchiveFileExtension("kest");
    SetArchiveKeyText(std::nullopt);
    SetArchiveLookupOrder(ArchiveLookupOrder::kArchiveFirst);
    EnableArchiveRedirect(true);
  }

  ~IoTest() override {
    // The handles go before the archives, since an open file may still be reading from one. The
    // folder and the log are members, so they outlast this body.
    TermFileHandleType();
    TermArchiveLayer();
    InstallStreamFunctionsW(nullptr);
  }

  static void WriteArchive(const std::filesystem::path& path, const test::FileTree& files,
                           const test::PackOptions& options = {}) {
    test::WriteBytes(path, test::PackArchive(files, options));
  }

  test::ScratchFolder folder_;
  test::LogCapture log_;
};

}  // namespace varur
