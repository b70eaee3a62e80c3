/*
 * Translates the window's IME messages into the shared ImeState and passes finished text on to the
 * character buffer. Connect has to come before SetEnabled, and the connected state has to live
 * until Disconnect. Candidates come from text services where those run, else from IMM. Disabling
 * the IME takes the input context off the window, and the connection keeps it to give it back.
 */
#include "media/text_entry/ime.h"

#include <windows.h>

#include <winnls32.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "media/base/buffer.h"
#include "media/base/clock.h"
#include "media/base/library_state.h"
#include "media/base/log.h"
#include "media/text/char_code.h"
#include "media/text_entry/text_entry.h"
#include "media/text_entry/text_entry_state.h"
#include "media/text_entry/win/input_context.h"
#include "media/text_entry/win/reconversion.h"
#include "media/text_entry/win/text_services.h"
#include "media/window/message_pump.h"

namespace varur {
namespace {

// How long the IME is given to settle before its open status is believed.
constexpr std::uint64_t kOpenStatusMicroseconds = 2000;

struct Connection {
  ImeState& state;
  std::unique_ptr<TextServices> textServices;  // null where candidates come from IMM
  HIMC detachedContext = nullptr;
  bool readingOpenStatus = false;
};

std::unique_ptr<Connection> connection;

void AttachContext(HIMC& detached) {
  WINNLSEnableIME(MainHwnd(), TRUE);
  // The exchange empties the holder, so enabling twice associates the context only once.
  if (detached) ImmAssociateContext(MainHwnd(), std::exchange(detached, nullptr));
}

void ReadCursor(ImeState& state, const InputContext& context) {
  const LONG units = ImmGetCompositionStringW(context.Get(), GCS_CURSORPOS, nullptr, 0);
  // A negative result, an error, counts as 0. The IME counts UTF-16 units, the state characters: 3
  // units that begin with a surrogate pair make a cursor of 2.
  const auto before = std::u16string_view(state.composition).substr(0, units > 0 ? LOWORD(units) : 0);
  const std::size_t cursor = CountCharsByCode(Utf16Bytes(before), CharCodeFormat::kUtf16Le);
  if (std::exchange(state.cursor, cursor) != cursor) state.candidates.reset();
}

void ReadComposition(ImeState& state, LPARAM changes) {
  const InputContext context;
  // A result takes text out of the composition, so that is read again then too, and before
  // ReadCursor, which measures within it.
  if (changes & (GCS_COMPSTR | GCS_RESULTSTR)) state.composition = context.ReadText(GCS_COMPSTR);
  if (changes & GCS_RESULTSTR) {
    // Goes past the typing filter, which would drop such characters while a distrusted IME is
    // open.
    for (const char16_t unit : context.ReadText(GCS_RESULTSTR)) PushInputChar(unit);
    state.candidates.reset();
  }
  if (changes & GCS_CURSORPOS) ReadCursor(state, context);
  if (changes & GCS_COMPCLAUSE) {
    const auto clauses = context.Read<std::uint32_t>(GCS_COMPCLAUSE);
    state.clauses.assign(clauses.begin(), clauses.end());
  }
  if (changes & GCS_COMPATTR) {
    const auto attributes = context.Read<std::uint8_t>(GCS_COMPATTR);
    state.attributes.assign(attributes.begin(), attributes.end());
  }
}

}  // namespace

std::optional<ImeCandidates> ReadImmCandidates() {
  const InputContext context;
  const DWORD size = ImmGetCandidateListW(context.Get(), 0, nullptr, 0);
  // A list whose size reads 0 is still asked for, into no room, and so fails like any list that cannot be read.
  Buffer list;
  if (size > 0 && !list.AllocateZeroed(size))
    FailWithFormat(u"漢字変換候補を保存するメモリの確保に失敗しました( 確保しようとしたサイズ %d バイト )", size);
  const bool read = ImmGetCandidateListW(context.Get(), 0, reinterpret_cast<CANDIDATELIST*>(list.data()), size) != 0;
  auto candidates = read ? ParseCandidateList(list.Span()) : std::nullopt;
  if (!candidates) AddLogFormatU16(u"漢字変換候補の取得に失敗しました  BufSize:%d\n", size);
  return candidates;
}

namespace {

void ReadOpenStatus(const WindowMessage& message) {
  // The pumping below can deliver the same notification again; that nested call returns here, and
  // only the outer one reads the status.
  if (std::exchange(connection->readingOpenStatus, true)) return;
  HandleByDefault(message);
  const std::uint64_t start = GetTickMicroseconds();
  while (GetTickMicroseconds() - start < kOpenStatusMicroseconds && PumpWindowMessagesCore() == 0) {
  }
  connection->state.open = ImmGetOpenStatus(InputContext().Get());
  connection->readingOpenStatus = false;
}

LRESULT HandleNotification(const WindowMessage& message) {
  switch (message.wParam) {
    case IMN_OPENCANDIDATE:
    case IMN_CHANGECANDIDATE:
    case IMN_SETCANDIDATEPOS:
      // With text services running, IMM's list must not overwrite theirs.
      if (!connection->textServices) connection->state.candidates = ReadImmCandidates();
      return 0;
    case IMN_CLOSECANDIDATE: connection->state.candidates.reset(); return 0;
    case IMN_SETOPENSTATUS: ReadOpenStatus(message); return 0;
    default: return HandleByDefault(message);
  }
}

LRESULT HandleRequest(const WindowMessage& message) {
  // The state is not null here: the connection is made after it and ended before it.
  KeyInputHandle* active = CurrentTextEntry()->Active();
  // The IME may ask twice: for a null record the answer is the size needed, and a record with
  // enough room is filled in.
  if (message.wParam == IMR_RECONVERTSTRING && active)
    return AnswerReconversion(active->field, reinterpret_cast<RECONVERTSTRING*>(message.lParam));
  HandleByDefault(message);
  return 0;
}

}  // namespace

std::intptr_t HandleImeMessage(const WindowMessage& message) {
  // Without its flags the message shows none of the IME's own windows.
  if (message.id == WM_IME_SETCONTEXT) return HandleByDefault({message.window, message.id, message.wParam, 0});
  if (!connection) return 0;

  ImeState& state = connection->state;
  switch (message.id) {
    // The typing filter is told of `composing`, so the start and end messages bound the span in
    // which it holds keys back.
    case WM_IME_STARTCOMPOSITION:
      state.cursor = 0;
      state.composing = true;
      break;
    case WM_IME_ENDCOMPOSITION:
      state.composition.clear();
      state.composing = false;
      break;
    case WM_IME_COMPOSITION: ReadComposition(state, message.lParam); break;
    case WM_IME_NOTIFY: return HandleNotification(message);
    case WM_IME_REQUEST: return HandleRequest(message);
  }
  return 0;
}

namespace ime {

void Connect(ImeState& state) {
  connection = std::make_unique<Connection>(state);
  if (GetWindowsVersion() >= WindowsVersion::k7) connection->textServices = TextServices::Start(state);
}

void Disconnect() {
  // Moved out first, so `connection` is already null while the context is given back, and
  // HandleImeMessage takes its unconnected path for anything sent meanwhile.
  if (const auto ending = std::move(connection)) AttachContext(ending->detachedContext);
}

void SetEnabled(bool enabled) {
  if (enabled) {
    // Has to come before the status is read, since InputContext finds no context while it is
    // detached.
    AttachContext(connection->detachedContext);
    connection->state.open = ImmGetOpenStatus(InputContext().Get());
    return;
  }
  WINNLSEnableIME(MainHwnd(), FALSE);
  // Disabling again yields no previous context; the check keeps the saved one from being replaced
  // by null and lost.
  if (const HIMC context = ImmAssociateContext(MainHwnd(), nullptr)) connection->detachedContext = context;
}

void CancelComposition() { ImmNotifyIME(InputContext().Get(), NI_COMPOSITIONSTR, CPS_CANCEL, 0); }

void Reopen() {
  const InputContext context;
  // Read first, because cancelling discards it; it is put back once the IME is open again.
  std::u16string composition = context.ReadText(GCS_COMPSTR);
  CancelComposition();
  ImmSetOpenStatus(context.Get(), FALSE);
  ImmSetOpenStatus(context.Get(), TRUE);
  if (!composition.empty())
    ImmSetCompositionStringW(context.Get(), SCS_SETSTR, composition.data(), composition.size() * sizeof(char16_t),
                             nullptr, 0);
}

// Works on candidate list 0, the one that ReadImmCandidates reads.
void SetCandidatePage(int start, int size) {
  const InputContext context;
  ImmNotifyIME(context.Get(), NI_SETCANDIDATE_PAGESIZE, 0, size);
  ImmNotifyIME(context.Get(), NI_SETCANDIDATE_PAGESTART, 0, start);
}

}  // namespace ime
}  // namespace varur
