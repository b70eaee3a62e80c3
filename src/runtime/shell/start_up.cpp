#include "runtime/shell/start_up.h"

#include "media/audio/sound.h"
#include "media/base/log.h"
#include "media/graphics/graph_settings.h"
#include "media/graphics/screen.h"
#include "media/input/input.h"
#include "media/io/disk.h"
#include "media/io/stream_functions.h"
#include "media/library/library.h"
#include "media/text/current_code.h"
#include "media/window/displays.h"
#include "media/window/window.h"
#include "runtime/catalogue/messages.h"
#include "runtime/presentation/sound/sound_context.h"
#include "runtime/shell/game_files.h"
#include "runtime/shell/host.h"
#include "runtime/shell/screen_geometry.h"
#include "runtime/shell/start_up_title.h"
#include "runtime/shell/window_size.h"
#include "runtime/support/files.h"
#include "runtime/support/settings.h"
#include "runtime/support/text_encoding.h"

namespace kest {
namespace {

using namespace varur;

constexpr int kRefreshRate = 60;

std::string BasicDataPath() { return GameDataPath() + "BasicData/Game.dat"; }

GameProfile ProfileOfProcess(const CommandLine& options) {
  const auto version = host::ExecutableVersion();
  return {
      .testPlayMode = options.testPlay,
      .testPlayMarker =
          options.testPlay && disk::OpenForReading(Utf8ToWide(ExecutableFolder() + "Game_PosErrorStop.txt")),
      .runtimeVersion = version.major * 100 + version.minor / 10,
  };
}

void ConfigureLibrary(const BasicData& basic) {
  SetUseDirectInput(true);
  SetSoundVolumeCurveMode(basic.dataVersion < kFirstDataVersionWithFullVolume);
  SetGraphCreateOptionFlag(false);
  ChangeScreenGraphMode({ScreenWidth(), ScreenHeight()}, host::DesktopColorBits() == 16 ? 16 : 32, kRefreshRate);
  SetFullScreenScalingFilter(basic.interpolation == 1 ? ScalingFilter::kLinear : ScalingFilter::kNearest);

  SetWindowIconResource(kIconResource);
  SetRunWhileInactive(true);
  SetWindowResizable(true, true);
  SetWindowStyleIndex(kFramedWindowStyle);
  SetWindowExtendRate(1.0);
  ShowGameTitle(basic);
}

void ChooseWindowMode(GameIniSettings& settings) {
  if (host::DesktopColorBits() == 24 && settings.windowModeFlag == 1) {
    settings.windowModeFlag = 0;
    ShowMessageBox(GetMessageText("24ビットカラーの画面モードでは、\r\nウィンドウモードでの起動ができません。\r\n"
                                  "強制的に全画面で起動します。"),
                   GetMessageText("画面モード調整"));
  }
  if (settings.start == 1) {
    settings.windowModeFlag = 1;
    ShowMessageBox(
        GetMessageText("前回の起動失敗を検知しました。\r\n"
                       "このあと起動に失敗した場合は、【ゲームを閉じた後】、以下のどちらかをお試しください。\r\n\r\n"
                       "-「Config」を起動し「グラフィック表示モード」を「ソフトウェアモード」にする。\r\n\r\n"
                       "- または「Game.ini」を開き「SoftModeFlag」の行を「SoftModeFlag=1」に書き替える。"),
        GetMessageText("起動中です、初期化処理を行っています"));
  }
  SelectDisplayIndex(settings.displayNumber > 0 ? settings.displayNumber - 1 : -1);
  SetWindowedMode(settings.windowModeFlag == 1);
}

void ChooseRenderer(const GameIniSettings& settings) {
  SetHardwareDrawFlag(true);
  if (settings.oldDirectXUse == 1) SetDirect3DVersionChoice(Direct3DVersion::k9);
  // After the version, which asks for hardware drawing, so that a player who chose software drawing gets it.
  if (settings.softModeFlag == 1) {
    SetHardwareDrawFlag(false);
    SetAllowDirect3D11(false);
    SetGraphCreateOptionFlag2(false);
  }
}

}  // namespace

std::optional<BasicData> FindGame(const CommandLine& options) {
  SetLogOutputEnabled(options.testPlay);
  SetCurrentCharCode(CharCodeFormat::kUtf8);
  // The defaults are made as the program starts, before the system's language is known: a game without its basic
  // data is "New Game Name" on every system.
  SetMessageLanguage(Language::kEnglish);
  BasicData basic;
  SetMessageLanguage(host::SystemLanguageName() == "Japanese" ? Language::kJapanese : Language::kEnglish);
  disk::ChangeDirectory(GetExecutableFolder());
  SetGameFolders(GetExecutableFolderUtf8(), options.dataFolderName);
  SetGameProfile(ProfileOfProcess(options));
  if (TestPlayMode()) AddLogText(GetMessageText("Main 初期化開始\n"));

  EnableArchiveRedirect(true);
  CleanUpDownloadFolder();
  if (!OpenGameArchives()) return std::nullopt;

  // Without the file the game starts with the defaults. One that is there but cannot be read stops it: the defaults
  // would make another game of it, under whose empty title the player's saves would be set aside as another game's.
  if (const auto loaded = basic.Load(BasicDataPath(), BasicData::IfMissing::kReport);
      !loaded && loaded.error() != FileFault::kMissing)
    return std::nullopt;
  if (TestPlayMode()) AddLogText(GetMessageText("ゲーム基本情報ファイル読み込み完了\n"));
  basic.permissions = {};
  SetGameProfile(WithScreenGeometry(CurrentGameProfile(), basic));
  return basic;
}

bool StartLibraryFor(const BasicData& basic) {
  GameIniSettings& settings = PlayerSettings();
  ConfigureLibrary(basic);
  ChooseWindowMode(settings);
  ChooseRenderer(settings);
  // The marker's hint is to try software drawing, which is no help to someone who already uses it.
  if (settings.softModeFlag != 1) WriteGameIni(1, 0);

  if (StartupLibrary() == 0) return true;
  ShowMessageBox(GetMessageText("起動に失敗しました。\r\nすでにEngine.exeが実行されている可能性があります。\r\n\r\n"
                                "※タスクバー上にもEngineを確認できない場合は、\r\n"
                                "　Ctrl+Alt+Delの「タスクマネージャ」からEngineプロセスを切ってください。"),
                 GetMessageText("エラー"));
  return false;
}

void ReloadBasicData(BasicData& basic) {
  // The second try speaks for itself, and what neither can read stays as it was.
  if (!basic.Load(BasicDataPath(), BasicData::IfMissing::kStaySilent))
    static_cast<void>(basic.Load(ExecutableFolder() + "Game.dat", BasicData::IfMissing::kReport));
  const std::string language = host::SystemLanguageName();
  if (!language.empty() && !language.starts_with("Japanese")) SetMessageLanguage(Language::kEnglish);

  GameProfile profile = CurrentGameProfile();
  profile.interpolationMode = basic.interpolation;
  SetGameProfile(profile);
  SetRunWhileInactive(basic.runWhileInactive);
}

}  // namespace kest
