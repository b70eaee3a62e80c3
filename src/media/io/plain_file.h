// Streams over real files.
#pragma once

#include <memory>
#include <string_view>

#include "media/io/stream.h"

namespace varur {

// With either option the file gets a thread of its own. Null when it cannot be opened.
std::unique_ptr<Stream> OpenPlainFile(std::u16string_view path, OpenOptions options = {});

}  // namespace varur
