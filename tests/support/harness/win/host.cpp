/*
 * Runs shell commands on the Unix host from a program under Wine, and builds screenshots and sound
 * recordings on top of that. A HostCommand owns a temporary folder through which everything
 * passes: the command goes in as a file, and its process id, output, errors and exit status come
 * back as files. Progress is seen by polling for those files with WaitUntil.
 */
#include "support/harness/win/host.h"

#include <windows.h>

#include <atomic>
#include <bit>
#include <stdexcept>
#include <thread>

#include "media/base/bytes.h"
#include "support/harness/files.h"

namespace test {
namespace {

namespace fs = std::filesystem;

// Wine's kernel32 exports this function and that of Windows does not, so a failed lookup means
// there is no host. The name it returns lies on the process heap and is the caller's to free.
std::string UnixName(const fs::path& path) {
  const auto convert = std::bit_cast<char*(CDECL*)(const wchar_t*)>(
      GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name"));
  char* name = convert ? convert(fs::absolute(path).c_str()) : nullptr;
  if (!name) throw std::runtime_error("no host name for " + path.string() + "; these tests need Wine");
  const std::string result = name;
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

// Wine starts a host program but cannot wait for it, so results come back in files.
void StartShell(const fs::path& folder, std::string_view script) {
  // Naming the file by the script's hash keeps the script that starts a command apart from the one
  // that kills it, as both lie in the same folder.
  const fs::path file = folder / ("script" + std::to_string(std::hash<std::string_view>{}(script)));
  WriteText(file, "cd " + HostPath(folder) + " || exit\n" + std::string(script) + "\n");
  // CreateProcessW may write to its command line, so the string has to be modifiable.
  std::wstring line = L"Z:\\bin\\sh \"" + fs::path(UnixName(file)).wstring() + L"\"";
  STARTUPINFOW startup{.cb = sizeof startup};
  PROCESS_INFORMATION process;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &startup,
                      &process))
    throw std::runtime_error("cannot start the host's shell");
}

}  // namespace

// The condition is tested before the clock, so it runs at least once, and one that already holds
// costs no sleep.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Sleep(5);
  }
  return true;
}

std::string HostPath(const fs::path& path) { return "'" + UnixName(path) + "'"; }

HostCommand::HostCommand(std::string_view command) {
  static std::atomic<int> count;
  // The process id, tick count and counter together keep apart the folders of parallel test
  // programs and of commands within one program.
  folder_ = fs::temp_directory_path() / ("kest-host-" + std::to_string(GetCurrentProcessId()) + "-" +
                                         std::to_string(GetTickCount()) + "-" + std::to_string(++count));
  // The command lies in a file of its own, so it needs no further quoting inside the script. The
  // pid and status files are written as "new" and then renamed, so a reader never finds them half
  // written.
  WriteText(folder_ / "command", command);
  // `timeout` leads a process group, so ending it ends all that the command started. It also bounds what a crashed
  // test leaves behind.
  StartShell(folder_,
             "timeout 900 bash ./command </dev/null >out 2>err & echo $! >new; mv new pid\n"
             "wait $!; printf $? >new; mv new status");
  if (!WaitUntil([&] { return fs::exists(folder_ / "pid"); })) throw std::runtime_error("the host's shell is silent");
}

// A command that cannot be stopped ends the test program, rather than leave it waiting.
// NOLINTNEXTLINE(bugprone-exception-escape)
HostCommand::~HostCommand() {
  if (!Finished()) {
    StartShell(folder_, "kill $(cat pid)");
    // The shell writes the status after the command has ended, so waiting for it keeps the folder
    // from being removed while still in use.
    WaitUntil([&] { return Finished(); });
  }
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

// The status comes last, so once it exists the output is complete.
bool HostCommand::Finished() const { return fs::exists(folder_ / "status"); }

std::string HostCommand::Output() const {
  // The wait has WaitUntil's default limit of 60 seconds, and running out of time throws just as a
  // failed command does.
  if (!WaitUntil([&] { return Finished(); }) || ReadText(folder_ / "status") != "0")
    throw std::runtime_error("failed on the host: " + ReadText(folder_ / "command") + "\n" + ReadText(folder_ / "err"));
  return ReadText(folder_ / "out");
}

std::string RunOnHost(std::string_view command) { return HostCommand(command).Output(); }

Screenshot TakeScreenshot(void* window, std::string_view name) {
  RECT area;
  if (!GetClientRect(static_cast<HWND>(window), &area)) throw std::runtime_error("the window is gone");
  // Turns the client area into screen coordinates, as the picture is taken of the whole screen and
  // then cropped. The 2 is for the rectangle's two corner points.
  MapWindowPoints(static_cast<HWND>(window), nullptr, reinterpret_cast<POINT*>(&area), 2);
  Screenshot shot{area.right - area.left, area.bottom - area.top};

  using std::to_string;
  const std::string bytes =
      RunOnHost("xwd -root -silent | convert xwd:- -crop " + to_string(shot.width) + "x" + to_string(shot.height) +
                "+" + to_string(area.left) + "+" + to_string(area.top) + " +repage -depth 8 " +
                "${KEST_PICTURES:+-write \"$KEST_PICTURES/" + std::string(name) + ".png\"} bgra:-");
  // A crop that reaches past the screen's edge comes out smaller, and so has fewer than four bytes
  // per pixel of the window.
  if (std::ssize(bytes) != shot.width * shot.height * 4) throw std::runtime_error("the window is not all on screen");
  // The bytes 10 20 30 FF, in the order blue, green, red, alpha, are read as 0xFF302010, and the
  // mask leaves 0x302010.
  for (varur::ByteReader reader(varur::AsBytes(bytes)); reader.Remaining() > 0;)
    shot.pixels.push_back(reader.Read<std::uint32_t>() & 0xFFFFFF);
  return shot;
}

Recording RecordSound(std::chrono::milliseconds length, const std::function<void()>& meanwhile) {
  // The length becomes a byte count at four bytes for each pair of 16-bit samples: 500 ms gives
  // 500 * 48000 / 1000 * 4 = 96000 bytes.
  const HostCommand recorder("parec -d speakers.monitor --format=s16le --channels=2 --latency-msec=20 --rate=" +
                             std::to_string(kRecordingRate) + " | head -c " +
                             std::to_string(length.count() * kRecordingRate / 1000 * 4));
  WaitUntil([&] {
    if (meanwhile) meanwhile();
    return recorder.Finished();
  });

  const std::string bytes = recorder.Output();
  // A pipeline's exit status is that of its last command, here head, so a recorder that fails
  // shows up as empty output, not as an error.
  if (bytes.empty()) throw std::runtime_error("nothing could be recorded");
  Recording recording;
  for (varur::ByteReader reader(varur::AsBytes(bytes)); reader.Remaining() > 0;) {
    recording.left.push_back(reader.Read<std::int16_t>());
    recording.right.push_back(reader.Read<std::int16_t>());
  }
  return recording;
}

}  // namespace test
