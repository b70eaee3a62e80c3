#include "runtime/shell/download/download_plan.h"

#include <algorithm>
#include <string_view>

#include "runtime/catalogue/messages.h"
#include "runtime/support/game_paths.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/settings.h"
#include "runtime/support/text_operations.h"

namespace kest {
namespace {

constexpr std::string_view kLocalPrefixes[] = {"http://localhost:", "https://localhost:", "http://localhost/",
                                               "https://localhost/"};
constexpr std::string_view kTypeBegin = "<<CONTENT>>";
constexpr std::string_view kTypeEnd = "<<CONTENT_END>>";
constexpr char kTemporarySuffix[] = "_tmp";

std::unexpected<ErrorReport> Refuse(std::string_view message, std::string_view detail, std::string location = "") {
  return std::unexpected(ErrorReport{std::string(message), std::string(detail), std::move(location)});
}

std::string_view OutsideFolderMessage() {
  return GetMessageText("エラー：ゲームフォルダ外部にはファイル出力/読込はできません([./]も使えません)");
}

// Empty when the URL names none.
std::string FileNameOf(std::string_view url) {
  url = url.substr(0, url.find('?'));
  const std::size_t slash = url.rfind('/');
  if (slash == url.npos || slash == 0) return "";
  return url.ends_with('/') ? "index.htm" : std::string(url.substr(slash + 1));
}

// A URL's percent escapes stay in the name, though a command could not spell one out.
std::optional<std::string_view> FileNameRefusal(std::string_view name) {
  if (name.contains('\\')) return OutsideFolderMessage();
  return PathRefusal(ReplaceAll(name, "%", "_"), PathUse::kWrite);
}

std::expected<DownloadFiles, ErrorReport> PlanFiles(const DownloadRequest& request, std::string name) {
  auto target = TryResolveGamePath(request.target, PathUse::kWrite);
  if (!target) return Refuse(*PathRefusal(request.target, PathUse::kWrite), request.target, GetErrorLocationText());

  const auto refusal = FileNameRefusal(name);
  if (target->ends_with('/')) {
    if (refusal) return Refuse(*refusal, name, GetErrorLocationText());
    *target += name;
  } else if (refusal) {
    // Only the temporary file would bear the name, so the download need not fail for it.
    name = target->substr(target->rfind('/') + 1);
  }
  if (request.resultVariable == DownloadRequest::kKeepTemporaryFile) target.reset();
  return DownloadFiles{ExecutableFolder() + name + kTemporarySuffix, target};
}

// Nothing when the content type would begin a header of its own.
std::optional<HttpRequest> ComposePost(const std::string& url, std::string_view text) {
  std::string type = "application/x-www-form-urlencoded";
  const std::size_t begin = text.find(kTypeBegin);
  if (const std::size_t end = text.find(kTypeEnd, begin); end != text.npos) {
    type = text.substr(0, end).substr(begin + kTypeBegin.size());
    text.remove_prefix(end + kTypeEnd.size());
  }
  if (type.find_first_of("\r\n") != type.npos) return std::nullopt;
  return HttpRequest{url, "POST", "Content-Type: " + type, std::string(text)};
}

void ChooseProxy(HttpRequest& http, const GameIniSettings& settings) {
  if (settings.proxy == "NO") {
    http.proxyUse = ProxyUse::kNone;
  } else if (!settings.proxy.empty()) {
    http.proxyUse = ProxyUse::kNamed;
    http.proxy = settings.proxy + ":" + settings.proxyPort;
  }
}

}  // namespace

std::expected<DownloadPlan, ErrorReport> PlanDownload(const DownloadRequest& request) {
  if (request.target.contains(':') || request.target.contains("..")) {
    if (!TestPlayMode()) return Refuse("", "");
    return Refuse(GetMessageText("[ダウンロード] ﾃｽﾄ専用ｴﾗｰ:絶対ｱﾄﾞﾚｽ指定か上位ﾌｫﾙﾀﾞ指定(..)が行われています。"),
                  OutsideFolderMessage(), GetErrorLocationText());
  }
  const std::string name = FileNameOf(request.url);
  if (name.empty()) return Refuse(GetMessageText("URLにファイル名が指定されていません"), "URL : " + request.url);

  const auto http = request.body ? ComposePost(request.encodedUrl, *request.body)
                                 : HttpRequest{request.encodedUrl, "GET", "Accept: */*\r\n\r\n"};
  if (!http) {
    return Refuse(FormatMessageText("ファイル %s のダウンロードに失敗しました", name),
                  GetMessageText("Content-Type に改行は使えません"), GetErrorLocationText());
  }

  DownloadPlan plan{.http = *http, .wantsText = request.resultVariable > 0};
  plan.local = std::ranges::any_of(kLocalPrefixes, [&](auto prefix) { return request.url.starts_with(prefix); });
  ChooseProxy(plan.http, PlayerSettings());
  if (!request.noFile) {
    const auto files = PlanFiles(request, name);
    if (!files) return std::unexpected(files.error());
    plan.files = *files;
  }
  return plan;
}

}  // namespace kest
