#include <gtest/gtest.h>
#include <windows.h>

#include <shlobj.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "media/base/async_load.h"
#include "media/base/memory.h"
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

// Whatever the C library's blocks are aligned to, those of `new` and of the containers are as aligned as their type.
TEST(Memory, NewHandsOutBlocksAsAlignedAsTheirType) {
  struct alignas(16) Vector {
    float lanes[4];
  };
  const auto misaligned = [](const void* block) { return reinterpret_cast<std::uintptr_t>(block) % alignof(Vector); };
  std::vector<std::unique_ptr<Vector>> made;
  std::vector<std::unique_ptr<char[]>> between;  // blocks of other sizes among them
  for (std::size_t i = 0; i < 64; ++i) {
    made.push_back(std::make_unique<Vector>());
    EXPECT_EQ(misaligned(made.back().get()), 0u) << i;
    between.push_back(std::make_unique<char[]>(8 + i));
  }
  const std::vector<Vector> vectors(3);
  EXPECT_EQ(misaligned(vectors.data()), 0u);
}

// The 32-bit program is large-address-aware. Once everything below 2 GB is taken, address space is still left, and a
// block of the tracked allocator there is written, grown, checked, listed and freed like any other. Nothing is
// asserted while the lower addresses are held: the test framework itself may need some of them to report.
TEST(AddressSpace, ReachesPastTwoGigabytesWhereTrackedMemoryWorks) {
  constexpr std::uintptr_t kTwoGigabytes = std::uintptr_t{1} << 31;
  const auto address = [](const void* block) { return reinterpret_cast<std::uintptr_t>(block); };
  std::vector<void*> reserved;
  // Windows reserves from the bottom up. Big pieces first, then the gaps that they leave.
  for (const std::size_t piece : {std::size_t{16} << 20, std::size_t{64} << 10}) {
    for (int i = 0; i < 40'000; ++i) {
      void* const block = VirtualAlloc(nullptr, piece, MEM_RESERVE, PAGE_NOACCESS);
      if (!block || address(block) >= kTwoGigabytes) {
        if (block) VirtualFree(block, 0, MEM_RELEASE);
        break;
      }
      reserved.push_back(block);
    }
  }
  void* const above = VirtualAlloc(nullptr, std::size_t{64} << 20, MEM_RESERVE, PAGE_NOACCESS);
  const std::uintptr_t aboveAt = address(above);
  if (above) VirtualFree(above, 0, MEM_RELEASE);

  // Larger than what the allocator's earlier chunks hold, so that it takes a new one.
  constexpr std::size_t kSize = 8 << 20;
  const std::size_t totalBefore = GetTrackedAllocTotal();
  auto* block = static_cast<unsigned char*>(TrackedAlloc(kSize));
  const std::uintptr_t blockAt = address(block);
  const std::size_t totalWith = GetTrackedAllocTotal();
  bool kept = false;
  std::string dump;
  if (block) std::memset(block, 0x5A, kSize);
  if (auto* const grown = static_cast<unsigned char*>(block ? TrackedRealloc(block, 2 * kSize) : nullptr)) {
    block = grown;
    kept = block[0] == 0x5A && block[kSize - 1] == 0x5A;
    CheckTrackedHeaps();
    const test::LogCapture log;
    DumpTrackedAllocs();
    dump = log.Text();
  }
  TrackedFree(block);
  const std::size_t totalAfter = GetTrackedAllocTotal();
  CheckTrackedHeaps();
  for (void* piece : reserved) VirtualFree(piece, 0, MEM_RELEASE);

  EXPECT_GE(aboveAt, kTwoGigabytes) << reserved.size() << " pieces reserved below";
  ASSERT_TRUE(block);
  EXPECT_GE(blockAt, kTwoGigabytes);
  EXPECT_EQ(totalWith, totalBefore + kSize);
  EXPECT_TRUE(kept);
  // A line of the dump names the file by its last 17 characters and shows the block's first bytes.
  EXPECT_NE(dump.find("file:n/system_test.cpp "), std::string::npos) << dump;
  EXPECT_NE(dump.find("data:[5a 5a 5a 5a"), std::string::npos) << dump;
  EXPECT_EQ(totalAfter, totalBefore);
}

}  // namespace
}  // namespace varur
