#include "media/base/platform.h"

#include <windows.h>

#include <mmsystem.h>
#include <pthread.h>
#include <shellscalingapi.h>

#include <utility>

#include "media/base/win/dynamic_library.h"
#include "media/base/win/wide.h"

namespace varur::platform {
namespace {

// Windows stretches the windows and boxes of a program that does not say that it draws for the display's density, and
// answers its questions about sizes in stretched units. The library says so before its first Windows call, which comes
// before any window or box of the program: so as the program loads. A system without the function stays as it is.
bool DeclareDpiAwareness() {
  const DynamicLibrary scaling(u"shcore.dll");
  const auto declare = scaling.Find<decltype(SetProcessDpiAwareness)>("SetProcessDpiAwareness");
  return declare && SUCCEEDED(declare(PROCESS_SYSTEM_DPI_AWARE));
}

[[maybe_unused]] const bool dpiAwarenessDeclared = DeclareDpiAwareness();

}  // namespace

std::uint32_t MultimediaMilliseconds() { return timeGetTime(); }

std::uint64_t PerformanceCounter() {
  LARGE_INTEGER count{};
  QueryPerformanceCounter(&count);
  return count.QuadPart;
}

std::uint64_t PerformanceFrequency() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

int BeginTimerPeriod() {
  TIMECAPS capabilities{.wPeriodMin = 1};
  timeGetDevCaps(&capabilities, sizeof capabilities);
  timeBeginPeriod(capabilities.wPeriodMin);
  return static_cast<int>(capabilities.wPeriodMin);
}

void EndTimerPeriod(int period) { timeEndPeriod(period); }

void SleepFor(int milliseconds) { Sleep(milliseconds); }

DateData LocalDateTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

int ProcessorCount() {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  return static_cast<int>(system.dwNumberOfProcessors);
}

void SetPriority(std::thread& thread, ThreadPriority priority) {
  constexpr int kLevels[] = {THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
                             THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_TIME_CRITICAL};
  SetThreadPriority(pthread_gethandle(thread.native_handle()), kLevels[std::to_underlying(priority)]);
}

void WriteToDebugger(const std::u16string& text) { OutputDebugStringW(AsWide(text)); }

std::span<std::byte> AllocatePages(std::size_t size) {
  void* const start = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (!start) return {};
  MEMORY_BASIC_INFORMATION region;
  if (VirtualQuery(start, &region, sizeof region) == 0) {
    VirtualFree(start, 0, MEM_RELEASE);
    return {};
  }
  return {static_cast<std::byte*>(start), region.RegionSize};
}

void FreePages(std::span<std::byte> pages) { VirtualFree(pages.data(), 0, MEM_RELEASE); }

// Windows builds run without a memory checker.
void MarkHandedOut(const void*, std::size_t) {}
void MarkTakenBack(const void*, std::size_t) {}

}  // namespace varur::platform
