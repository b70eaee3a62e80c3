// Keeps an unexpected message box from hanging a test.
#pragma once

#include <string>
#include <thread>

namespace test {

// Watches the message boxes of this process and of the programs that it has started. One that nobody expects fails the
// running test with its text, and is closed. Every test program has one watch, in main, that lasts as long as it.
class DialogWatch {
 public:
  enum class End {
    kJoin,
    // Stops watching but leaves the thread waiting, to be ended with the process. Under Wine a process that ends while
    // one of its threads is still ending now and then dies of a segmentation fault in that thread's C library clean-up.
    kWithProgram,
  };

  explicit DialogWatch(End end = End::kJoin);
  DialogWatch(const DialogWatch&) = delete;
  DialogWatch& operator=(const DialogWatch&) = delete;
  ~DialogWatch();

 private:
  // A Windows event rather than a stop token: under MinGW a stop callback that ends as the thread wakes can leave the
  // thread waiting for ever, and the program with it.
  void* stop_;
  // Set by a watch that ends with the program once it has stopped watching.
  void* stopped_;
  std::thread thread_;
};

// While it lives, message boxes are closed and kept for the test instead of failing it.
class ExpectDialog {
 public:
  ExpectDialog();
  ExpectDialog(const ExpectDialog&) = delete;
  ExpectDialog& operator=(const ExpectDialog&) = delete;
  ~ExpectDialog();

  // Waits for the next box. Returns its caption and its text as two lines of UTF-8, or nothing if none opens.
  std::string Text();
};

// Adds a started program to those watched.
void WatchDialogsOf(unsigned long processId);

}  // namespace test
