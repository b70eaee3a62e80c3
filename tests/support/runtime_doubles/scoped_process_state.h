// Puts the runtime's process-wide state back to its defaults when a test ends, so the test can change it freely.
#pragma once

#include "runtime/catalogue/messages.h"
#include "runtime/support/debug_log.h"
#include "runtime/support/game_paths.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/settings.h"
#include "runtime/support/text_encoding.h"

namespace test {

class ScopedProcessState {
 public:
  explicit ScopedProcessState(const kest::GameProfile& profile = {}) { kest::SetGameProfile(profile); }
  ScopedProcessState(const ScopedProcessState&) = delete;
  ScopedProcessState& operator=(const ScopedProcessState&) = delete;

  ~ScopedProcessState() {
    kest::SetGameProfile({});
    kest::SetGameFolders("");
    kest::SetMessageLanguage(kest::Language::kEnglish);
    kest::SetTextEncodingIndex(1);
    kest::PlayerSettings() = {};
    kest::ClearDebugLog();
  }
};

}  // namespace test
