// The seam to the system's HTTP client.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace kest {

enum class ProxyUse { kSystem, kNone, kNamed };

struct HttpRequest {
  std::string url;
  std::string method;
  std::string header;
  std::string body;
  ProxyUse proxyUse = ProxyUse::kSystem;
  std::string proxy;  // "host:port", if named.
};

struct HttpAnswerHead {
  int status = 0;
  std::optional<std::string> contentLength;  // As the server wrote it.
};

// One request and its answer. The calls block, and all but Cancel belong to one thread.
class HttpExchange {
 public:
  virtual ~HttpExchange() = default;

  // Nothing without an answer: also for another scheme than HTTP and HTTPS, and for a certificate that does not hold.
  virtual std::optional<HttpAnswerHead> Send(const HttpRequest& request) = 0;
  // The number of bytes read, which is 0 at the end. Nothing after a failure.
  virtual std::optional<std::size_t> Read(std::span<char> buffer) = 0;
  virtual void Pause(int milliseconds) = 0;

  // Makes every later call return at once, and the pending one as soon as the system lets it.
  virtual void Cancel() = 0;
};

std::unique_ptr<HttpExchange> CreateHttpExchange();

}  // namespace kest
