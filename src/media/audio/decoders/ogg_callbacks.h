// Lets the Ogg libraries move about in a Stream.
#pragma once

#include <cstdint>

#include "media/io/stream.h"

namespace varur {

inline Stream& CallbackStream(void* stream) { return *static_cast<Stream*>(stream); }

template <typename Offset>
int SeekCallback(void* stream, Offset offset, int whence) {
  return CallbackStream(stream).Seek(offset, static_cast<SeekOrigin>(whence)) ? 0 : -1;
}

template <typename Offset>
Offset TellCallback(void* stream) {
  return static_cast<Offset>(CallbackStream(stream).Tell());
}

}  // namespace varur
