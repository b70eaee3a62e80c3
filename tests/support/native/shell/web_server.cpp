/*
 * Plays one scripted answer to HTTP exchanges and notes their requests and pauses. An Exchange
 * holds on to the Server that is current when it is created; Send opens its visit, and Read hands
 * out the body from the exchange's own position. The server's mutex guards the visits and the
 * flags that end a stall.
 */
#include "support/native/shell/web_server.h"

#include <condition_variable>
#include <mutex>
#include <utility>

namespace test {
namespace {

struct Server {
  WebAnswer answer;
  std::mutex mutex;
  std::condition_variable changed;
  bool stallEnded = false;
  std::vector<WebVisit> visits;
};

// Shared with the exchanges, whose threads may outlive a test.
std::shared_ptr<Server> current = std::make_shared<Server>();

class Exchange final : public kest::HttpExchange {
 public:
  std::optional<kest::HttpAnswerHead> Send(const kest::HttpRequest& request) override {
    const std::lock_guard lock(server_->mutex);
    // An index stays valid when another exchange's visit makes the vector reallocate.
    visit_ = server_->visits.size();
    server_->visits.push_back({request});
    if (!answer_.status) return std::nullopt;
    return kest::HttpAnswerHead{*answer_.status, answer_.contentLength};
  }

  std::optional<std::size_t> Read(std::span<char> buffer) override {
    using enum WebAnswer::Ending;
    std::unique_lock lock(server_->mutex);
    if (position_ == answer_.body.size()) {
      if (answer_.ending == kFail) return std::nullopt;
      // With the body "abc" and a buffer of 2, the reads give "ab", "c", "ab" and so on.
      if (answer_.ending == kRepeat) position_ = 0;
      // Waiting releases the mutex, so Cancel and EndWebStall can get in. An ended stall then
      // reads 0 characters, just like kClose.
      if (answer_.ending == kStall) server_->changed.wait(lock, [&] { return cancelled_ || server_->stallEnded; });
    }
    if (cancelled_) return std::nullopt;
    const std::size_t count = answer_.body.copy(buffer.data(), buffer.size(), position_);
    position_ += count;
    return count;
  }

  void Pause(int milliseconds) override {
    const std::lock_guard lock(server_->mutex);
    server_->visits[visit_].pausesMs.push_back(milliseconds);
  }

  void Cancel() override {
    const std::lock_guard lock(server_->mutex);
    cancelled_ = true;
    server_->changed.notify_all();
  }

 private:
  const std::shared_ptr<Server> server_ = current;
  // Must be declared after server_, from which it is initialised.
  const WebAnswer& answer_ = server_->answer;
  std::size_t visit_ = 0;
  std::size_t position_ = 0;
  bool cancelled_ = false;
};

}  // namespace

void SetWebAnswer(WebAnswer answer) {
  // A new Server instead of a reset one: exchanges already under way keep their answer and their
  // visits.
  current = std::make_shared<Server>();
  current->answer = std::move(answer);
}

void EndWebStall() {
  const std::lock_guard lock(current->mutex);
  current->stallEnded = true;
  current->changed.notify_all();
}

std::vector<WebVisit> WebVisits() {
  const std::lock_guard lock(current->mutex);
  return current->visits;
}

}  // namespace test

std::unique_ptr<kest::HttpExchange> kest::CreateHttpExchange() { return std::make_unique<test::Exchange>(); }
