/*
 * Owns the one WindowState, from its creation at start-up to its release at the end or after a
 * failed start. Starting checks for another instance, registers the class, opens the window and
 * shows it, and a failure on the way releases everything and requests quitting. Ending posts a
 * close, pumps messages so that it is handled, and then releases the state. Other code reaches the
 * state through MainWindowState, which is null outside that span.
 */
#include "media/window/window_life.h"

#include <optional>
#include <utility>

#include "media/base/library_state.h"
#include "media/base/log.h"
#include "media/window/desktop.h"
#include "media/window/message_pump.h"
#include "media/window/window_placement.h"
#include "media/window/window_state.h"

namespace varur {
namespace {

constexpr int kErrorSecondInstance = 0x01010002;
constexpr int kErrorWindowCreation = 0x01010003;

constexpr char16_t kDefaultTitle[] = u"VaRur";
constexpr char16_t kDefaultClassName[] = u"VaRurWindow";

std::optional<WindowState> mainWindow;

// This must run before the window is opened, or the search would find the program's own window.
// The class name comes from the title, so programs with the same title count as instances of one
// another.
bool IsOnlyInstance(const WindowState& window) {
  AddLogTextU16(u"ソフトの二重起動検査... ");
  if (desktop::HasWindowOfClass(std::u16string(window.className))) {
    AddLogTextU16WithError(kErrorSecondInstance, u"二重起動されています、ソフトを終了します\n");
    return false;
  }
  AddLogTextU16(u"二重起動はされていませんでした\n");
  return true;
}

bool RegisterWindowClass(const WindowState& window) {
  AddLogTextU16(u"ウインドウクラスを登録します... ");
  if (!desktop::RegisterWindowClass(std::u16string(window.className), MainWindowSettings().iconId)) return false;
  AddLogTextU16(u"登録に成功しました\n");
  return true;
}

bool OpenWindow(const WindowState& window) {
  AddLogTextU16(IsWindowMode() ? u"ウインドウモード起動用のウインドウを作成します\n"
                               : u"フルスクリーンモード用のウインドウを作成します\n");
  // The rate has to be settled first, because the initial rectangle is scaled by it.
  AdoptDisplayDpi();
  const Rect outer = InitialOuterRect();
  if (IsWindowMode())
    AddLogFormatU16(u"ウインドウ矩形 ( %d, %d )-( %d, %d )", outer.left, outer.top, outer.right, outer.bottom);
  return desktop::Open(std::u16string(window.className), MainWindowSettings().title.value_or(kDefaultTitle),
                       CurrentWindowStyle(), outer);
}

void ShowNewWindow(WindowState& window) {
  AddLogTextU16(u"ウインドウを表示します\n");
  desktop::Show(CurrentWindowStyle().Has(WindowStyle::kMaximised));
  window.active = true;
  RecordClientRect(window);

  if (IsExclusiveFullScreen()) AddLogTextU16(u"カーソルを不可視にしました\n");
  // The character buffer's start-up, which follows, switches the IME off or on for what the program asked.
  AddLogTextU16(u"ＩＭＥを無効にしました\n");
  SetMouseCursorVisible(IsWindowMode());
  desktop::BringToTop();
  // InitialOuterRect has already used the position. Left set, it would make the size handling
  // below place the window a second time.
  MainWindowSettings().position.reset();
  // Until now size messages could record the client but not correct the window. The call that
  // follows makes up for that with the real client size.
  window.creating = false;
  HandleWindowSize(window);
}

bool CreateMainWindow(WindowState& window) {
  if (!RegisterWindowClass(window) || !OpenWindow(window)) {
    AddLogTextU16WithError(kErrorWindowCreation, u"ウインドウの作成に失敗しました\n");
    return false;
  }
  AddLogTextU16(u"ウインドウの作成に成功しました\n");
  ShowNewWindow(window);
  return true;
}

// The state goes last, as the class name and the screen saver's earlier setting are read from it.
// Pointers from MainWindowState are invalid afterwards.
void ReleaseMainWindow() {
  desktop::Forget();
  desktop::UnregisterWindowClass(std::u16string(mainWindow->className));
  if (mainWindow->screenSaverWasEnabled) desktop::SetScreenSaverEnabled(true);
  mainWindow.reset();
}

}  // namespace

WindowState* MainWindowState() { return mainWindow ? &*mainWindow : nullptr; }

void PostCloseOnce(WindowState& window) {
  if (!std::exchange(window.closePosted, true)) desktop::PostClose();
}

int InitializeMainWindow(WindowScreen& screen, WindowListener& listener) {
  // A repeated call succeeds without change, and the screen and listener given first stay in use.
  if (mainWindow) return 0;
  const std::u16string title = MainWindowSettings().title.value_or(u"");
  WindowState& window =
      mainWindow.emplace(WindowState{.screen = screen,
                                     .listener = listener,
                                     .className = ToTracked(title.empty() ? kDefaultClassName : title),
                                     .screenSaverWasEnabled = desktop::IsScreenSaverEnabled()});
  if (window.screenSaverWasEnabled) desktop::SetScreenSaverEnabled(false);

  if (IsOnlyInstance(window) && CreateMainWindow(window)) return 0;
  SetQuitRequest();
  ReleaseMainWindow();
  return -1;
}

void BeginClosingMainWindow() {
  // This replaces a close by the user, while OnCloseRequested does not replace this one.
  if (mainWindow) mainWindow->closing = Closing::kLibraryEnding;
}

void TerminateMainWindow() {
  if (!mainWindow) return;
  desktop::SetCursorShown(true);
  // The close goes through the window procedure, so that a hook sees it. Should the hook refuse, the window goes
  // anyway.
  PostCloseOnce(*mainWindow);
  PumpWindowMessagesCore();
  ReleaseMainWindow();
}

}  // namespace varur
