// Asking a web server for a file or a text.
#include <algorithm>
#include <utility>

#include "runtime/catalogue/messages.h"
#include "runtime/interpreter/command_call.h"
#include "runtime/interpreter/commands/handlers.h"
#include "runtime/support/game_paths.h"
#include "runtime/support/text_encoding.h"
#include "runtime/support/text_operations.h"

namespace kest::commands {
namespace {

// Either one in place of the result variable switches the command off.
constexpr VariableId kSwitchedOff[] = {-1, -4};

// The encoding is chosen before the percent codes are made, so those codes spell the bytes of the
// chosen encoding.
std::string Encode(std::string_view text, bool keepUtf8, bool percentEncode) {
  const std::string bytes = keepUtf8 ? std::string(text) : Utf8ToLocaleText(text);
  return percentEncode ? UrlEncode(bytes) : bytes;
}

// Only what follows the first question mark can be percent-encoded. In "page?name=x" the mark is
// at 4, so the split is at 5: "page?" keeps its signs and "name=x" may be escaped. Without a mark
// the second part is empty.
std::string EncodeUrl(std::string_view url, int options) {
  const bool keepUtf8 = options & kDownloadUrlInUtf8;
  const std::size_t query = url.contains('?') ? url.find('?') + 1 : url.size();
  return Encode(url.substr(0, query), keepUtf8, false) +
         Encode(url.substr(query), keepUtf8, options & kDownloadEncodesQuery);
}

// Turns an id that means "the running common event's own variable" into one that names the event,
// so it no longer depends on which event is running. In event 12, an id with remainder 7 becomes
// CommonSelf(12, 7). Other ids, and calls outside a common event, pass unchanged.
VariableId NameOwnerOf(VariableId id, const VariableScope& scope) {
  using namespace variable_id;
  constexpr VariableId kLastOwnCommonSelf = OwnCommonSelf(99'999);
  if (id < OwnCommonSelf(0) || id > kLastOwnCommonSelf || scope.commonEventId < 0) return id;
  return CommonSelf(scope.commonEventId, id % kCommonSelfCount);
}

}  // namespace

void Download(CommandCall& call) {
  const int flags = call.Literal();
  const VariableId result = call.Literal();
  if (std::ranges::count(kSwitchedOff, result) > 0) return;
  // The options are a later addition to the argument list: when the number is absent, no option is
  // set and the answer is converted.
  int options = call.HasNumber() ? call.Literal() : 0;
  // Clearing the answer's bit also turns the conversion of the answer back on below.
  if (!call.game.data.basic.downloadsMayUseUtf8)
    options &= ~(kDownloadUrlInUtf8 | kDownloadBodyInUtf8 | kDownloadAnswerInUtf8);

  const std::string url = call.Name();
  // The fields are filled in the order written, so the target file is the second text, after the
  // URL.
  DownloadRequest request = {.url = url,
                             .encodedUrl = EncodeUrl(url, options),
                             .target = call.Name(),
                             .noFile = (flags & kDownloadWithoutFile) != 0,
                             .resultVariable = NameOwnerOf(result, call.frame.scope),
                             .convertAnswer = !(options & kDownloadAnswerInUtf8),
                             .scope = call.frame.scope};
  // The body is the third text and is taken only for a post that has one.
  if ((options & kDownloadPosts) && call.HasText())
    request.body = Encode(call.Name(), options & kDownloadBodyInUtf8, options & kDownloadEncodesBody);
  // Only an awaited download names the frame's owner as its waiter.
  if (flags & kDownloadIsAwaited) request.waiter = call.frame.owner;

  // A target that cannot be resolved for writing ends the command before any connection is
  // started.
  if (!ResolveGamePath(request.target, PathUse::kWrite)) return;
  // The request is moved away here, so the report uses the separate copy of the URL.
  if (!call.game.session.downloader->StartDownload(call.game, std::move(request)))
    call.Report(GetMessageText("前のインターネット接続が未終了です、以下のURLに接続できませんでした"), url);
}

}  // namespace kest::commands
