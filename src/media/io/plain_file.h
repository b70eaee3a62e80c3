// Streams over real files.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "media/io/disk.h"
#include "media/io/stream.h"

namespace varur {

// With either option the file gets a thread of its own. Null when it cannot be opened.
std::unique_ptr<Stream> OpenPlainFile(std::u16string_view path, OpenOptions options = {});

// How a file is opened for reading. The threaded form opens it twice: once for its size, then on its thread.
using DiskOpener = std::function<std::unique_ptr<DiskFile>(std::u16string_view path)>;
std::unique_ptr<Stream> OpenThreadedFile(std::u16string_view path, OpenOptions options, const DiskOpener& open);

}  // namespace varur
