#include <gtest/gtest.h>
#include <windows.h>

#include <shlobj.h>

#include "media/base/async_load.h"
#include "media/base/thread.h"
#include "media/base/win/com.h"
#include "media/base/win/com_ptr.h"
#include "media/base/win/dynamic_library.h"
#include "support/log_capture/log_capture.h"

namespace varur {
namespace {

TEST(DynamicLibrary, FindsWhatExistsAndNothingElse) {
  const DynamicLibrary kernel(u"kernel32.dll");
  EXPECT_EQ(kernel.Find<decltype(MulDiv)>("MulDiv")(6, 7, 2), 21);
  EXPECT_FALSE(kernel.Find<void()>("NoSuchFunction"));
  EXPECT_FALSE(DynamicLibrary(u"no such library.dll").Find<void()>("Sleep"));
}

TEST(LibThread, RunsAtItsPriority) {
  int priority = 0;
  LibThread thread;
  ASSERT_TRUE(thread.Start([&] { priority = GetThreadPriority(GetCurrentThread()); }, ThreadPriority::kLowest));
  thread.Close();
  EXPECT_EQ(priority, THREAD_PRIORITY_LOWEST);
}

// Only the main thread has started COM, so the creation can succeed nowhere else.
TEST(Com, ALoadCreatesObjectsThroughTheMainThread) {
  const test::LogCapture log;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  InitializeAsyncLoad();
  StartAsyncLoadThreads(2);
  ComPtr<IShellLinkW> link;
  const auto create = [&] {
    CoCreateInstanceOnMainThread(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(link.GetAddressOf()));
  };
  CompleteAsyncLoadNow(PostAsyncLoadData({create}).value());
  TerminateAsyncLoad();
  EXPECT_TRUE(link);
  link.Reset();
  CoUninitialize();
}

}  // namespace
}  // namespace varur
