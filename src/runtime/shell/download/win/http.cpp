#include "runtime/shell/download/http.h"

#include <windows.h>

#include <wininet.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ranges>
#include <vector>

namespace kest {
namespace {

constexpr char kAgentName[] = "KEST RPG EDITOR";

struct UrlParts {
  bool secure;
  std::string host;
  INTERNET_PORT port;
  std::string path;  // With the query.
};

std::optional<UrlParts> CrackUrl(const std::string& url) {
  char host[4096] = {};
  char path[4096] = {};
  URL_COMPONENTSA parts{.dwStructSize = sizeof parts,
                        .lpszHostName = host,
                        .dwHostNameLength = sizeof host,
                        .lpszUrlPath = path,
                        .dwUrlPathLength = sizeof path};
  if (!InternetCrackUrlA(url.c_str(), 0, 0, &parts)) return std::nullopt;
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) return std::nullopt;
  return UrlParts{parts.nScheme == INTERNET_SCHEME_HTTPS, host, parts.nPort, path};
}

HINTERNET OpenInternet(const HttpRequest& request) {
  if (request.proxyUse == ProxyUse::kNamed)
    return InternetOpenA(kAgentName, INTERNET_OPEN_TYPE_PROXY, request.proxy.c_str(), nullptr, 0);
  const DWORD access = request.proxyUse == ProxyUse::kNone ? INTERNET_OPEN_TYPE_DIRECT : INTERNET_OPEN_TYPE_PRECONFIG;
  return InternetOpenA(kAgentName, access, nullptr, nullptr, 0);
}

class WinInetExchange final : public HttpExchange {
 public:
  ~WinInetExchange() override { Cancel(); }

  std::optional<HttpAnswerHead> Send(const HttpRequest& request) override {
    const auto url = CrackUrl(request.url);
    if (!url) return std::nullopt;
    const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | (url->secure ? INTERNET_FLAG_SECURE : 0);
    void* const body = request.body.empty() ? nullptr : const_cast<char*>(request.body.data());
    const bool sent =
        Keep(OpenInternet(request)) &&
        Keep(InternetConnectA(Newest(), url->host.c_str(), url->port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0)) &&
        Keep(HttpOpenRequestA(Newest(), request.method.c_str(), url->path.c_str(), nullptr, nullptr, nullptr, flags,
                              0)) &&
        HttpSendRequestA(Newest(), request.header.c_str(), static_cast<DWORD>(request.header.size()), body,
                         static_cast<DWORD>(request.body.size()));
    return sent ? QueryHead() : std::nullopt;
  }

  std::optional<std::size_t> Read(std::span<char> buffer) override {
    DWORD count = 0;
    if (!InternetReadFile(Newest(), buffer.data(), static_cast<DWORD>(buffer.size()), &count)) return std::nullopt;
    return count;
  }

  void Pause(int milliseconds) override {
    std::unique_lock lock(mutex_);
    cancellation_.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return cancelled_; });
  }

  // Closing a handle is the one way to make a blocked call on it fail.
  void Cancel() override {
    const std::lock_guard lock(mutex_);
    cancelled_ = true;
    cancellation_.notify_all();
    for (const HINTERNET handle : handles_ | std::views::reverse) InternetCloseHandle(handle);
    handles_.clear();
  }

 private:
  std::optional<HttpAnswerHead> QueryHead() {
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!HttpQueryInfoA(Newest(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
      return std::nullopt;

    HttpAnswerHead head{static_cast<int>(status)};
    char length[1024];
    size = sizeof length;
    if (HttpQueryInfoA(Newest(), HTTP_QUERY_CONTENT_LENGTH, length, &size, nullptr))
      head.contentLength.emplace(length, size);
    return head;
  }

  bool Keep(HINTERNET handle) {
    if (!handle) return false;
    const std::lock_guard lock(mutex_);
    if (cancelled_) {
      InternetCloseHandle(handle);
    } else {
      handles_.push_back(handle);
    }
    return !cancelled_;
  }

  // Null once cancelled, which every call refuses.
  HINTERNET Newest() {
    const std::lock_guard lock(mutex_);
    return handles_.empty() ? nullptr : handles_.back();
  }

  std::mutex mutex_;
  std::condition_variable cancellation_;
  bool cancelled_ = false;
  std::vector<HINTERNET> handles_;  // The session, its connection, and that one's request.
};

}  // namespace

std::unique_ptr<HttpExchange> CreateHttpExchange() { return std::make_unique<WinInetExchange>(); }

}  // namespace kest
