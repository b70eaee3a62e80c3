// Reaches out of Wine to the test's desktop: its shell, keyboard, screen and speakers.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace test {

// Polls until the condition holds; false when the time runs out.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(60));

// The host's name for a file, quoted for its shell.
std::string HostPath(const std::filesystem::path& path);

// A shell command running on the host, ended with this object if it is still running then.
class HostCommand {
 public:
  explicit HostCommand(std::string_view command);
  HostCommand(const HostCommand&) = delete;
  HostCommand& operator=(const HostCommand&) = delete;
  ~HostCommand();

  bool Finished() const;
  // Waits and returns the standard output. Throws, with the error output, if the command fails.
  std::string Output() const;

 private:
  std::filesystem::path folder_;
};

// For instance RunOnHost("xdotool key Return"), which presses a key as the X server's own keyboard would.
std::string RunOnHost(std::string_view command);

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row

  std::uint32_t At(int x, int y) const { return pixels.at(std::size_t(y) * width + x); }
};

// What the X server shows of a window's client area. With KEST_PICTURES set to a folder, it is kept there as NAME.png.
Screenshot TakeScreenshot(void* window, std::string_view name = "screenshot");

inline constexpr int kRecordingRate = 48000;

struct Recording {
  std::vector<std::int16_t> left;
  std::vector<std::int16_t> right;
};

// What the speakers play from now on. `meanwhile` is polled during the wait, for a test that has to pump messages.
Recording RecordSound(std::chrono::milliseconds length, const std::function<void()>& meanwhile = {});

}  // namespace test
