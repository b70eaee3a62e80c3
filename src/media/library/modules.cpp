#include "media/library/modules.h"

#include "media/audio/decoders/platform_readers.h"
#include "media/audio/music.h"
#include "media/audio/sound_system.h"
#include "media/base/async_load.h"
#include "media/base/clock.h"
#include "media/base/library_phase.h"
#include "media/base/library_state.h"
#include "media/base/log.h"
#include "media/base/thread.h"
#include "media/font/font_system.h"
#include "media/graphics/draw_target.h"
#include "media/graphics/graph_restore.h"
#include "media/graphics/movie_frames.h"
#include "media/graphics/soft_image.h"
#include "media/graphics/system.h"
#include "media/image/image_loading.h"
#include "media/input/input.h"
#include "media/io/file_handle.h"
#include "media/library/connections.h"
#include "media/library/machine_check.h"
#include "media/live2d/live2d.h"
#include "media/model/model_system.h"
#include "media/movie/movie.h"
#include "media/text_entry/text_entry.h"
#include "media/window/window_life.h"

namespace varur {
namespace {

constexpr int kErrorLoadThreads = 0x01010004;

bool StartWindowAndLoading() {
  InitializeAsyncLoad();
  InitFileHandleType();
  LogPhysicalMemory();
  InitializeClocks();
  if (InitializeMainWindow(GetGraphicsWindowScreen(), GetModulesWindowListener()) < 0) return false;
  if (StartAsyncLoadThreads(LogicalProcessorCount()) >= 0) return true;

  AddLogTextU16WithError(kErrorLoadThreads, u"非同期読み込み処理を行うスレッドの立ち上げに失敗しました\n");
  SetQuitRequest();
  return false;
}

void EndWindowAndLoading() {
  AddLogTextU16(u"ウィンドウ関連の終了処理... ");
  TerminateMainWindow();
  StopAsyncLoadThreads();
  TermFileHandleType();
  TerminateAsyncLoad();
  TerminateClocks();
  AddLogTextU16(u"完了\n");
}

}  // namespace

bool StartModules() {
  SetGraphRestoreCallback(nullptr);
  if (!StartWindowAndLoading()) return false;
  if (StartInputDevices() < 0) return false;
  // A machine that can play no sound still runs the program.
  StartUpSoundConvertPlatform();
  StartUpSoundSystem();
  InitBaseImageManager();
  InitSoftImageHandleType();
  StartUpMovieSystem();
  SetMovieOpener(OpenGraphMovie);
  AddGraphicsListener(GetFontGraphicsListener());
  if (StartUpGraphics() < 0) return false;
  InitCharInputBuffer();
  InitModelHandleTypes();
  StartLive2DSystem(GetGraphicsApi());  // Optional, like the sound.

  SetLibraryStarted(true);
  if (IsExclusiveFullScreen()) ForceForegroundWindow(true);
  SetDrawTargetScreen(kBackScreen);
  SetDrawTargetScreen(kFrontScreen);
  return true;
}

// Every step must be harmless for a module that has not been started.
void EndModules() {
  BeginClosingMainWindow();
  EndLive2DSystem();
  StopAndDeleteLibraryMusic();
  TerminateModelSystem();
  ShutDownGraphics();
  RemoveGraphicsListener(GetFontGraphicsListener());
  TermBaseImageManager();
  TerminateSoftImageHandleType();
  ShutDownMovieSystem();
  StopInputDevices();
  EndCharInputBuffer();
  ShutDownSoundSystem();
  ShutDownSoundConvertPlatform();
  EndWindowAndLoading();
  SetLibraryStarted(false);
}

}  // namespace varur
