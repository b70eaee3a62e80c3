#include "media/library/library.h"

#include <mutex>
#include <string>
#include <utility>

#include "media/base/library_phase.h"
#include "media/base/library_state.h"
#include "media/base/log.h"
#include "media/base/memory.h"
#include "media/base/tracked.h"
#include "media/graphics/screen.h"
#include "media/io/archives.h"
#include "media/io/files.h"
#include "media/library/host.h"
#include "media/library/library_lock.h"
#include "media/library/machine_check.h"
#include "media/library/modules.h"
#include "media/window/displays.h"
#include "media/window/message_pump.h"

namespace varur {
namespace {

constexpr int kError24BitColor = 0x01010001;

LibraryLock libraryLock;
// Held from start-up to the end, which puts it back as the current folder.
TrackedU16String startupFolder{TrackedAllocator<char16_t>()};
bool comStarted = false;

void StartFoundations() {
  host::OfferBackends();
  ClearQuitRequest();
  SetLibraryHooks({.pump = PumpWindowMessagesCore, .shutdown = ShutdownLibrary});
  InitArchiveLayer();
  startupFolder = GetStreamCurrentDirectory();
  OpenLogFile();
}

void EndFoundations() {
  ChangeStreamCurrentDirectory(startupFolder);
  TrackedU16String().swap(startupFolder);
  // Graphics releases it at its end, but a start that was refused before graphics began would leave it behind.
  ReleaseDisplayTable();
  TermArchiveLayer();
  SetLibraryHooks({});
}

// Only some decoders and devices need COM, so start-up goes on without it.
void StartCom() {
  AddLogTextU16(u"ＣＯＭの初期化... ");
  comStarted = host::StartCom();
  AddLogTextU16(comStarted ? u"成功\n" : u"失敗\n");
}

void EndCom() {
  if (std::exchange(comStarted, false)) host::EndCom();
  AddLogTextU16(u"ＣＯＭを終了... 完了\n");
}

enum class Outcome { kStarted, kColorDepthRefused, kModuleFailed };

Outcome Start() {
  const LogIndent indent;
  FitScreenModeToDisplay(IsHardwareDrawingActive());
  if (!CheckColorDepth()) return Outcome::kColorDepthRefused;
  LogSystemInformation();

  StartCom();
  if (StartModules()) return Outcome::kStarted;
  EndModules();
  EndCom();
  return Outcome::kModuleFailed;
}

}  // namespace

int StartupLibrary() {
  const std::scoped_lock lock(libraryLock);
  if (IsLibraryStarted()) return 0;

  AddLogFormatU16(u"メディアライブラリの初期化処理開始");
  SetLibraryStarting(true);
  StartFoundations();
  const Outcome outcome = Start();
  SetLibraryStarting(false);
  if (outcome == Outcome::kStarted) {
    AddLogFormatU16(u"メディアライブラリの初期化処理終了");
    return 0;
  }

  // A module that fails records its own error. The log stays open for what the program has to add.
  AddLogFormatU16WithError(outcome == Outcome::kColorDepthRefused ? kError24BitColor : 0,
                           u"メディアライブラリの初期化処理失敗");
  EndFoundations();
  return -1;
}

int PumpWindowMessages() {
  const std::scoped_lock lock(libraryLock);
  return PumpWindowMessagesCore();
}

void ShutdownLibrary() {
  const std::scoped_lock lock(libraryLock);
  if (!IsLibraryStarted()) return;

  EndModules();
  EndCom();
  EndFoundations();
  DumpTrackedAllocs();
  CloseLog();
}

}  // namespace varur
