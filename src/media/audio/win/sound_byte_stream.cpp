/*
 * Presents a Stream to Media Foundation as a byte stream that can be read and sought but not
 * written. Read serves its caller at once, while BeginRead leaves a request for the worker thread,
 * which fills the buffer and queues the callback; EndRead then collects the count. One mutex
 * guards the position, the request and the use of the Stream. A begun read bars others until its
 * EndRead.
 */
#include "media/audio/win/sound_byte_stream.h"

#include <algorithm>

namespace varur {

ComPtr<SoundByteStream> SoundByteStream::Create(const MediaFoundation& api, Stream& stream) {
  ComPtr<SoundByteStream> bytes = MakeComObject<SoundByteStream>(api, stream);
  if (FAILED(api.createAttributes(&bytes->attributes_, 0))) return nullptr;
  // The thread gets a plain pointer, since a counted reference would keep the object alive for as
  // long as its own thread runs.
  return bytes->worker_.Start([self = bytes.Get()] { self->ServeBegunReads(); }) ? bytes : nullptr;
}

HRESULT SoundByteStream::QueryInterface(REFIID id, void** object) {
  if (!object) return E_INVALIDARG;
  return id == __uuidof(IMFAttributes) ? HandOut(attributes_.Get(), object) : ComObject::QueryInterface(id, object);
}

HRESULT SoundByteStream::GetCapabilities(DWORD* capabilities) {
  *capabilities = MFBYTESTREAM_IS_READABLE | MFBYTESTREAM_IS_SEEKABLE;
  return S_OK;
}

HRESULT SoundByteStream::GetLength(QWORD* length) {
  *length = length_;
  return S_OK;
}

HRESULT SoundByteStream::GetCurrentPosition(QWORD* position) { return Seek(msoCurrent, 0, 0, position); }

HRESULT SoundByteStream::SetCurrentPosition(QWORD position) {
  // Cutting the position to the length first also keeps the cast from turning a huge value
  // negative.
  return Seek(msoBegin, static_cast<LONGLONG>(std::min(position, length_)), 0, nullptr);
}

HRESULT SoundByteStream::IsEndOfStream(BOOL* atEnd) {
  const std::scoped_lock lock(mutex_);
  *atEnd = position_ >= length_;
  return S_OK;
}

HRESULT SoundByteStream::Seek(MFBYTESTREAM_SEEK_ORIGIN origin, LONGLONG offset, DWORD, QWORD* position) {
  if (origin != msoBegin && origin != msoCurrent) return E_INVALIDARG;
  const std::scoped_lock lock(mutex_);
  const auto from = static_cast<LONGLONG>(origin == msoBegin ? 0 : position_);
  // The offset is clamped, not the sum, so nothing can overflow. At 30 of 100 bytes it is held
  // between -30 and 70: an offset of 90 leads to 100, and one of -50 to 0.
  position_ = from + std::clamp(offset, -from, static_cast<LONGLONG>(length_) - from);
  if (position) *position = position_;
  return S_OK;
}

HRESULT SoundByteStream::Read(BYTE* buffer, ULONG size, ULONG* count) {
  const std::scoped_lock lock(mutex_);
  if (pending_ || closed_) return E_FAIL;
  *count = Serve(Reserve(buffer, size));
  return S_OK;
}

HRESULT SoundByteStream::BeginRead(BYTE* buffer, ULONG size, IMFAsyncCallback* callback, IUnknown* state) {
  const std::scoped_lock lock(mutex_);
  if (pending_ || closed_) return E_FAIL;
  // Comes before Reserve, so a failure leaves the position where it was.
  if (const HRESULT result = api_.createAsyncResult(nullptr, callback, state, &pending_); FAILED(result)) return result;
  unserved_ = Reserve(buffer, size);
  changed_.notify_one();
  return S_OK;
}

HRESULT SoundByteStream::EndRead(IMFAsyncResult* result, ULONG* count) {
  const std::scoped_lock lock(mutex_);
  // The worker keeps the mutex from taking the request until the count is stored, so once no
  // request is left the count is ready.
  if (!result || result != pending_.Get() || unserved_) return E_FAIL;
  *count = bytesRead_;
  pending_.Reset();
  return S_OK;
}

HRESULT SoundByteStream::Close() {
  {
    const std::scoped_lock lock(mutex_);
    closed_ = true;
  }
  // The mutex is free again by now, because the worker needs it to finish. The destructor closes
  // too, so the worker is ended only once.
  changed_.notify_one();
  std::call_once(workerEnded_, [this] { worker_.Close(); });
  return S_OK;
}

auto SoundByteStream::Reserve(BYTE* buffer, ULONG size) -> Request {
  // With 1000 bytes left, a request for 4096 is cut to 1000, and at the end to 0.
  const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(size, length_ - position_));
  return {std::exchange(position_, position_ + count), std::as_writable_bytes(std::span(buffer, count))};
}

ULONG SoundByteStream::Serve(const Request& request) {
  stream_.Seek(static_cast<std::int64_t>(request.position));
  return static_cast<ULONG>(stream_.Read(request.buffer));
}

void SoundByteStream::ServeBegunReads() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return unserved_ || closed_; });
    // A waiting request goes ahead of closing, so the thread returns only when none is left.
    if (!unserved_) return;
    bytesRead_ = Serve(*std::exchange(unserved_, std::nullopt));
    api_.invokeCallback(pending_.Get());  // Only queues the call.
  }
}

}  // namespace varur
