// A source filter from which a parser pulls the bytes of a file in memory.
#pragma once

#include "media/audio/win/direct_show/filter.h"
#include "media/base/buffer.h"

namespace varur::direct_show {

// `subtype` says what kind of stream the file is.
ComPtr<Filter> CreateMemorySourceFilter(Buffer file, REFGUID subtype);

}  // namespace varur::direct_show
