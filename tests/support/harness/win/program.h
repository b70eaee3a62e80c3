// Another Windows program, started and watched by a test.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace test {

// Its message boxes come under the dialog watch. It is killed with this object if it still runs.
class Program {
 public:
  explicit Program(const std::filesystem::path& executable, const std::wstring& arguments = {});
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();

  // Waits for its first visible window that is not a dialog, and throws if it ends without one.
  void* Window() const;

  bool Running() const;
  // Waits for the end; nothing if it does not come.
  std::optional<int> ExitCode() const;
  void Kill();

 private:
  void* process_;
  unsigned long id_;
};

}  // namespace test
