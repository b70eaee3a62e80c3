/*
 * Serves a file in memory to a parser that pulls it through IAsyncReader. Connect offers the one
 * stream type, after which the parser agrees on an allocator and reads, either directly or by
 * Request and WaitForNext. Both ways end in CopyOut, which keeps the read inside the file. The
 * file never changes, so direct reads take no lock; the mutex guards only the queue of answers and
 * the flushing flag.
 */
#include "media/audio/win/direct_show/memory_source.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>

namespace varur::direct_show {
namespace {

// The reader's requests give byte positions as times, one second to the byte.
constexpr REFERENCE_TIME kTicksPerByte = 10'000'000;

class ReaderPin final : public WithInterfaces<BasicPin, IAsyncReader> {
 public:
  ReaderPin(Filter& filter, Buffer file, REFGUID subtype)
      : WithInterfaces(filter, PINDIR_OUTPUT, MediaType(MEDIATYPE_Stream, subtype)), file_(std::move(file)) {}

  STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* type) override {
    return type->majortype == MEDIATYPE_Stream && type->subtype == offeredType_->Subtype() ? S_OK : S_FALSE;
  }

  STDMETHODIMP Connect(IPin* receiver, const AM_MEDIA_TYPE*) override {
    // The peer is recorded first, so that the connection is already visible if the receiver
    // queries this pin during ReceiveConnection. A refusal takes it back.
    if (const HRESULT result = Attach(receiver, *offeredType_); FAILED(result)) return result;
    const AM_MEDIA_TYPE type = offeredType_->View();
    const HRESULT result = receiver->ReceiveConnection(this, &type);
    if (FAILED(result)) Disconnect();
    return result;
  }

  STDMETHODIMP RequestAllocator(IMemAllocator* preferred, ALLOCATOR_PROPERTIES* wanted,
                                IMemAllocator** actual) override {
    ALLOCATOR_PROPERTIES properties = *wanted;
    // An alignment of 0 is raised to 1, which any address meets.
    properties.cbAlign = std::max(properties.cbAlign, 1L);
    ALLOCATOR_PROPERTIES granted;
    // The reader's own allocator is preferred. The system's is created only when there is none or
    // it refuses the properties.
    if (preferred && SUCCEEDED(preferred->SetProperties(&properties, &granted))) return HandOut(preferred, actual);

    ComPtr<IMemAllocator> own;
    HRESULT result = CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&own));
    if (SUCCEEDED(result)) result = own->SetProperties(&properties, &granted);
    return SUCCEEDED(result) ? HandOut(own.Get(), actual) : result;
  }

  STDMETHODIMP Length(LONGLONG* total, LONGLONG* available) override {
    *total = *available = static_cast<LONGLONG>(file_.size());
    return S_OK;
  }

  STDMETHODIMP SyncRead(LONGLONG position, LONG length, BYTE* buffer) override {
    // A read across the end still delivers what there is: of 20 bytes wanted at 990 in a file of
    // 1000, 10 are copied and the answer is S_FALSE.
    return CopyOut(position, length, buffer) == length ? S_OK : S_FALSE;
  }

  STDMETHODIMP SyncReadAligned(IMediaSample* sample) override {
    REFERENCE_TIME start = 0, stop = 0;
    BYTE* buffer = nullptr;
    if (FAILED(sample->GetTime(&start, &stop)) || FAILED(sample->GetPointer(&buffer))) return E_INVALIDARG;
    // Times from 40,000,000 to 90,000,000 ask for 5 bytes from position 4. The count is cut to the
    // sample's size, so the copy cannot run past its buffer.
    const auto length = static_cast<LONG>(std::min<LONGLONG>((stop - start) / kTicksPerByte, sample->GetSize()));
    const LONG copied = CopyOut(start / kTicksPerByte, length, buffer);
    sample->SetActualDataLength(copied);
    if (copied == 0) return HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
    // The stop time is moved back to the bytes really copied, so a short read at the end of the
    // file shows in the times too.
    stop = start + copied * kTicksPerByte;
    sample->SetTime(&start, &stop);
    return S_OK;
  }

  // Memory is quick, so a request is served at once and only its answer is queued.
  STDMETHODIMP Request(IMediaSample* sample, DWORD_PTR user) override {
    const std::scoped_lock lock(mutex_);
    if (flushing_) return VFW_E_WRONG_STATE;
    // A failed read, the end of the file included, is reported here and puts nothing in the queue.
    if (const HRESULT result = SyncReadAligned(sample); FAILED(result)) return result;
    served_.push_back({sample, user});
    changed_.notify_all();
    return S_OK;
  }

  STDMETHODIMP WaitForNext(DWORD timeout, IMediaSample** sample, DWORD_PTR* user) override {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(timeout), [this] { return flushing_ || !served_.empty(); });
    *sample = nullptr;
    // Answers that are already queued still come out during a flush, so the reader gets its
    // samples back. Only an empty queue gives an error.
    if (served_.empty()) return flushing_ ? VFW_E_WRONG_STATE : VFW_E_TIMEOUT;
    std::tie(*sample, *user) = served_.front();
    served_.pop_front();
    return S_OK;
  }

  // IPin and IAsyncReader both declare these two calls, and one override serves both.
  STDMETHODIMP BeginFlush() override { return SetFlushing(true); }
  STDMETHODIMP EndFlush() override { return SetFlushing(false); }

 private:
  LONG CopyOut(LONGLONG position, LONG length, BYTE* buffer) const {
    const auto size = static_cast<LONGLONG>(file_.size());
    if (position < 0 || position >= size || length <= 0) return 0;
    const auto count = static_cast<LONG>(std::min<LONGLONG>(length, size - position));
    std::memcpy(buffer, file_.data() + position, count);
    return count;
  }

  HRESULT SetFlushing(bool flushing) {
    const std::scoped_lock lock(mutex_);
    flushing_ = flushing;
    // Wakes a waiting WaitForNext at once, rather than at its timeout.
    changed_.notify_all();
    return S_OK;
  }

  const Buffer file_;
  std::mutex mutex_;
  std::condition_variable changed_;
  TrackedDeque<std::pair<IMediaSample*, DWORD_PTR>> served_{
      TrackedAllocator<std::pair<IMediaSample*, DWORD_PTR>>()};  // The samples stay the requester's.
  bool flushing_ = false;
};

class MemorySourceFilter final : public Filter {
 public:
  MemorySourceFilter(Buffer file, REFGUID subtype) : pin_(*this, std::move(file), subtype) {}

  IPin& Pin() override { return pin_; }

 private:
  ReaderPin pin_;
};

}  // namespace

ComPtr<Filter> CreateMemorySourceFilter(Buffer file, REFGUID subtype) {
  return MakeComObject<MemorySourceFilter>(std::move(file), subtype);
}

}  // namespace varur::direct_show
