// What this folder asks of the operating system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <thread>

#include "media/base/clock.h"
#include "media/base/thread.h"

namespace varur::platform {

std::uint32_t MultimediaMilliseconds();
std::uint64_t PerformanceCounter();
std::uint64_t PerformanceFrequency();  // Counts per second; 0 when there is no counter.

// Asks for the finest period that the multimedia timer has and returns it, in milliseconds.
int BeginTimerPeriod();
void EndTimerPeriod(int period);

void SleepFor(int milliseconds);
DateData LocalDateTime();

int ProcessorCount();
void SetPriority(std::thread& thread, ThreadPriority priority);

void WriteToDebugger(const std::u16string& text);

// Whole pages, at least `size` bytes of them; empty on failure.
std::span<std::byte> AllocatePages(std::size_t size);
void FreePages(std::span<std::byte> pages);

// Tells a memory checker, where there is one, which bytes of those pages are handed out. At first none are.
void MarkHandedOut(const void* start, std::size_t size);
void MarkTakenBack(const void* start, std::size_t size);

}  // namespace varur::platform
