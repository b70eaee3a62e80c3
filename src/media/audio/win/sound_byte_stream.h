// Lets Media Foundation read a Stream, and so archive members and memory as well as files.
#pragma once

#include <condition_variable>
#include <mutex>

#include "media/audio/win/media_foundation.h"
#include "media/base/thread.h"
#include "media/base/win/com_object.h"
#include "media/io/stream.h"

namespace varur {

// Any thread may call it. Media Foundation may keep it for longer than the stream lives, so its maker closes it first.
class SoundByteStream final : public ComObject<IMFByteStream> {
 public:
  // Null when its thread cannot be started.
  static ComPtr<SoundByteStream> Create(const MediaFoundation& api, Stream& stream);
  SoundByteStream(const MediaFoundation& api, Stream& stream) : api_(api), stream_(stream), length_(stream.Size()) {}

  STDMETHODIMP QueryInterface(REFIID id, void** object) override;

  STDMETHODIMP GetCapabilities(DWORD* capabilities) override;
  STDMETHODIMP GetLength(QWORD* length) override;
  STDMETHODIMP GetCurrentPosition(QWORD* position) override;
  STDMETHODIMP SetCurrentPosition(QWORD position) override;
  STDMETHODIMP IsEndOfStream(BOOL* atEnd) override;
  STDMETHODIMP Seek(MFBYTESTREAM_SEEK_ORIGIN origin, LONGLONG offset, DWORD flags, QWORD* position) override;

  // One read at a time.
  STDMETHODIMP Read(BYTE* buffer, ULONG size, ULONG* count) override;
  STDMETHODIMP BeginRead(BYTE* buffer, ULONG size, IMFAsyncCallback* callback, IUnknown* state) override;
  STDMETHODIMP EndRead(IMFAsyncResult* result, ULONG* count) override;

  // Completes a read that has begun. The stream is never touched afterwards.
  STDMETHODIMP Close() override;

  STDMETHODIMP SetLength(QWORD) override { return E_NOTIMPL; }
  STDMETHODIMP Write(const BYTE*, ULONG, ULONG*) override { return E_NOTIMPL; }
  STDMETHODIMP BeginWrite(const BYTE*, ULONG, IMFAsyncCallback*, IUnknown*) override { return E_NOTIMPL; }
  STDMETHODIMP EndWrite(IMFAsyncResult*, ULONG*) override { return E_NOTIMPL; }
  STDMETHODIMP Flush() override { return E_NOTIMPL; }

 private:
  // A read takes its place in the stream when it is asked for, so a seek need not wait for it.
  struct Request {
    std::uint64_t position = 0;
    std::span<std::byte> buffer;
  };

  ~SoundByteStream() override { Close(); }

  Request Reserve(BYTE* buffer, ULONG size);
  ULONG Serve(const Request& request);
  void ServeBegunReads();

  const MediaFoundation& api_;
  Stream& stream_;
  const std::uint64_t length_;
  ComPtr<IMFAttributes> attributes_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t position_ = 0;
  std::optional<Request> unserved_;
  ComPtr<IMFAsyncResult> pending_;  // From BeginRead to EndRead.
  ULONG bytesRead_ = 0;
  bool closed_ = false;

  std::once_flag workerEnded_;
  LibThread worker_;
};

}  // namespace varur
