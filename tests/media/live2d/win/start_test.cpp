// The start and end, against stand-ins for the core library.
#include <gtest/gtest.h>
#include <windows.h>

#include "media/base/win/dynamic_library.h"
#include "media/live2d/json_value.h"
#include "media/live2d/live2d.h"
#include "support/harness/files.h"
#include "support/log_capture/log_capture.h"

namespace varur {
namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* kCore = L"Live2DCubismCore.dll";
constexpr const char* kLoadedLine = "Live2DCubismCore.dll の読み込みに成功しました\n";

// One test, because every case uses the same file name beside the program.
TEST(Live2DStart, NeedsACompleteCoreBesideTheProgramAndAHardwareBackEnd) {
  // The program's own folder, where the library must be found; the scratch folder serves as the
  // current folder, where it must not be.
  const fs::path home = ExecutableFolderPath();
  const test::ScratchFolder current;
  const std::size_t blocks = GetTrackedAllocCount();

  struct Case {
    const char* standIn;
    fs::path folder;
    GraphicsApi api;
    int result;
    std::string log;
  };
  // The first case puts a complete library in the wrong folder, so nothing is loaded or logged.
  // The second loads but lacks a function, and the third is complete but meets the software back
  // end. Both Direct3D versions then succeed.
  const Case cases[] = {
      {"live2d_complete.dll", current.Path(), GraphicsApi::kDirect3D11, -1, ""},
      {"live2d_incomplete.dll", home, GraphicsApi::kDirect3D11, -1,
       std::string(kLoadedLine) + "Error : Live2D API _csmGetMocVersion@8\t\t\t\tを取得できませんでした\n"},
      {"live2d_complete.dll", home, GraphicsApi::kSoftware, -1, kLoadedLine},
      {"live2d_complete.dll", home, GraphicsApi::kDirect3D9, 0, kLoadedLine},
      {"live2d_complete.dll", home, GraphicsApi::kDirect3D11, 0, kLoadedLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    test::WriteBytes(c.folder / kCore, test::ReadBytes(home / c.standIn));
    const test::LogCapture log;

    EXPECT_EQ(StartLive2DSystem(c.api), c.result);
    EXPECT_EQ(log.Text(), c.log);
    // Fails unless the system is running, so it doubles as a check of the state after the start.
    EXPECT_EQ(DeleteAllLive2DModelHandles(), c.result);
    // Asked before the end is called: a failed start must unload the library and release the JSON
    // values by itself.
    EXPECT_EQ(GetModuleHandleW(kCore) != nullptr, c.result == 0);
    EXPECT_EQ(GetJsonStatics().nullValue != nullptr, c.result == 0);

    EndLive2DSystem();
    // Has to hold before the file is removed, because Windows does not delete a library that is
    // still loaded.
    EXPECT_EQ(GetModuleHandleW(kCore), nullptr);
    EXPECT_EQ(GetTrackedAllocCount(), blocks);
    fs::remove(c.folder / kCore);
  }
}

}  // namespace
}  // namespace varur
