#include "media/io/plain_file.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "media/base/buffer.h"
#include "media/base/log.h"
#include "media/base/thread.h"
#include "media/io/disk.h"

namespace varur {
namespace {

class DirectFile final : public Stream {
 public:
  explicit DirectFile(std::unique_ptr<DiskFile> file)
      : Stream(file->Size(), PartialElement::kLeftUnread), file_(std::move(file)) {}

 private:
  std::size_t ReadAt(std::uint64_t position, std::span<std::byte> destination) override {
    return file_->ReadAt(position, destination);
  }

  std::unique_ptr<DiskFile> file_;
};

// The bytes that follow the last read or seek. Without Allocate it holds none and passes every read on.
class ReadAheadCache {
 public:
  [[nodiscard]] bool Allocate() { return storage_.Allocate(kCapacity); }
  bool HasRoom() const { return fill_ < storage_.size(); }

  void Fill(DiskFile& file) { fill_ += file.ReadAt(start_ + fill_, storage_.Span().subspan(fill_)); }

  void RestartAt(std::uint64_t position) {
    start_ = position;
    fill_ = 0;
  }

  std::size_t Read(DiskFile& file, std::uint64_t position, std::span<std::byte> destination) {
    std::size_t delivered = position == start_ ? Take(destination) : 0;
    if (delivered < destination.size()) {
      delivered += file.ReadAt(position + delivered, destination.subspan(delivered));
      RestartAt(position + delivered);
    }
    return delivered;
  }

 private:
  static constexpr std::size_t kCapacity = 128 * 1024;

  std::size_t Take(std::span<std::byte> destination) {
    const std::size_t count = std::min(fill_, destination.size());
    std::copy_n(storage_.begin(), count, destination.begin());
    std::shift_left(storage_.begin(), storage_.begin() + fill_, count);
    start_ += count;
    fill_ -= count;
    return count;
  }

  Buffer storage_;
  std::uint64_t start_ = 0;
  std::size_t fill_ = 0;
};

// A file that only its own thread touches: the thread opens it, runs one command at a time, and reads ahead when it
// has none.
class ThreadedFile final : public Stream {
 public:
  ThreadedFile(std::uint64_t size, ReadAheadCache cache, bool asyncRead)
      : Stream(size, PartialElement::kLeftUnread), cache_(std::move(cache)), asyncRead_(asyncRead) {}

  ~ThreadedFile() override {
    Hand([this] { ended_ = true; });
  }

  [[nodiscard]] bool Start() {
    return thread_.Start([this] { Serve(); }, ThreadPriority::kLowest);
  }

  // The thread leaves at once when it cannot open the file.
  [[nodiscard]] bool Open(std::u16string_view path, const DiskOpener& open) {
    Hand([&, this] {
      file_ = open(path);
      ended_ = !file_;
    });
    WaitUntilIdle();
    return file_ != nullptr;
  }

  bool IsIdle() override {
    const std::scoped_lock lock(mutex_);
    return !command_;
  }

  bool FinishRead() override {
    WaitUntilIdle();
    return std::exchange(missing_, 0) == 0;
  }

 private:
  static constexpr std::chrono::milliseconds kIdleBeforeReadingAhead{100};

  std::size_t ReadAt(std::uint64_t position, std::span<std::byte> destination) override {
    Hand([=, this] { missing_ += destination.size() - cache_.Read(*file_, position, destination); });
    if (asyncRead_) return destination.size();
    WaitUntilIdle();
    return destination.size() - std::exchange(missing_, 0);
  }

  void OnSeek(std::uint64_t position) override {
    Hand([=, this] { cache_.RestartAt(position); });
  }

  std::unique_lock<std::mutex> WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !command_; });
    return lock;
  }

  void Hand(TrackedFunction<void()> command) {
    const auto lock = WaitUntilIdle();
    command_ = std::move(command);
    changed_.notify_all();
  }

  void Serve() {
    while (!ended_) {
      if (!WaitForCommand()) {
        if (file_) cache_.Fill(*file_);
        continue;
      }
      command_();
      const std::scoped_lock lock(mutex_);
      command_ = nullptr;
      changed_.notify_all();
    }
  }

  // False when it is time to read ahead instead.
  bool WaitForCommand() {
    std::unique_lock lock(mutex_);
    const auto hasCommand = [this] { return static_cast<bool>(command_); };
    if (cache_.HasRoom()) return changed_.wait_for(lock, kIdleBeforeReadingAhead, hasCommand);
    changed_.wait(lock, hasCommand);
    return true;
  }

  std::unique_ptr<DiskFile> file_;
  ReadAheadCache cache_;
  const bool asyncRead_;
  bool ended_ = false;
  std::size_t missing_ = 0;  // Bytes that the disk failed to give. The caller looks only while the thread is idle.

  std::mutex mutex_;
  std::condition_variable changed_;
  TrackedFunction<void()> command_;  // Set until it has run.
  LibThread thread_;                 // Last, so that it is joined before the rest goes.
};

}  // namespace

std::unique_ptr<Stream> OpenThreadedFile(std::u16string_view path, OpenOptions options, const DiskOpener& open) {
  // Opened here only for its size: the thread opens it for itself.
  const auto file = open(path);
  if (!file) return nullptr;
  const std::uint64_t size = file->Size();
  file->Close();

  ReadAheadCache cache;
  if (options.cache && !cache.Allocate()) {
    AddLogTextU16(u"ファイル読み込みキャッシュ用メモリの確保に失敗しました\n");
    return nullptr;
  }
  auto stream = std::unique_ptr<ThreadedFile>(new ThreadedFile(size, std::move(cache), options.asyncRead));
  if (!stream->Start()) {
    AddLogTextU16(u"ファイルアクセス専用スレッドの作成に失敗しました\n");
    return nullptr;
  }
  if (!stream->Open(path, open)) {
    stream.reset();
    AddLogTextU16(u"ファイルのオープンに失敗しました\n");
    return nullptr;
  }
  return stream;
}

std::unique_ptr<Stream> OpenPlainFile(std::u16string_view path, OpenOptions options) {
  if (options.cache || options.asyncRead) return OpenThreadedFile(path, options, disk::OpenForReading);
  auto file = disk::OpenForReading(path);
  if (!file) return nullptr;
  return std::unique_ptr<Stream>(new DirectFile(std::move(file)));
}

}  // namespace varur
