// Web servers on 127.0.0.1 for the tests of downloads: one for HTTP, and three for HTTPS whose certificates hold, name
// another host, and have expired. They run on the host, each on a free port, and end with this object.
//
//   test::LoopbackWeb web;
//   game.Download(web.Url(test::Site::kPlain, "/news.txt"));
//   EXPECT_THAT(web.Requests(), Contains(HasSubstr("\"path\": \"/news.txt\"")));
//
// The plain server answers every path with "the text of NAME", except for the names that the script describes
// (echo, missing, chunked, cut, stall).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/harness/win/host.h"

namespace test {

enum class Site { kPlain, kTrusted, kMisnamed, kExpired };

class LoopbackWeb {
 public:
  // Throws when the servers do not start. Their authority is trusted by the programs that start before
  // the object goes.
  LoopbackWeb();
  LoopbackWeb(const LoopbackWeb&) = delete;
  LoopbackWeb& operator=(const LoopbackWeb&) = delete;
  ~LoopbackWeb();

  int Port(Site site) const;
  // With the name that the certificates hold, "localhost"; `host` may name 127.0.0.1 instead.
  std::string Url(Site site, std::string_view path, std::string_view host = "localhost") const;

  // One JSON line for each request that a server has read, and for each stalled answer whose client hung up.
  std::vector<std::string> Requests() const;

 private:
  std::filesystem::path folder_;
  std::vector<int> ports_;
  std::string authority_;  // Its key in the registry.
  std::optional<HostCommand> servers_;
};

}  // namespace test
