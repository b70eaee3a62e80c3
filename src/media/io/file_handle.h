// File handles: how the game reads a file, whether it lies in a folder or in an archive.
#pragma once

#include <cstdint>
#include <string_view>

namespace varur {

// The first open sets the type up if start-up has not. Each returns -1 when there is nothing to do.
int InitFileHandleType();
int TermFileHandleType();

// Both return 0, not -1, when the file cannot be opened. DeleteHandleObject closes the file.
int OpenFileReadHandle(std::string_view path, bool asyncRead = false);
int CreateFileReadHandle(std::u16string_view path, bool asyncRead, bool asyncLoad);

// Returns the number of bytes read, or -1 for a bad handle. While asynchronous loading is on it queues the read
// and returns 0: the buffer must then stay valid until the handle has no load pending.
int ReadFromFileHandle(void* buffer, int byteCount, int handle);

// Logs the file's size and position, for debugging.
int DumpFileHandleInfo(int handle);

// -1 when the file cannot be opened.
std::int64_t GetFileSizeByName(std::string_view path);

}  // namespace varur
