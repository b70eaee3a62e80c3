// The IME, whose own windows are suppressed so that its composition and candidates can be drawn inside the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "media/base/tracked.h"
#include "media/window/window.h"

namespace varur {

struct ImeCandidates {
  TrackedVector<TrackedU16String> texts{TrackedAllocator<TrackedU16String>()};
  std::size_t selection = 0;  // within `texts`, unless that is empty
};

// Reads IMM's CANDIDATELIST. Nothing when its counts or offsets lead outside the bytes.
std::optional<ImeCandidates> ParseCandidateList(std::span<const std::byte> list);

// The IME reports each field separately, so the indexes in one need not lie within another.
struct ImeState {
  static constexpr std::uint8_t kConvertingAttribute = 1;

  bool enabled = false;  // for the window
  bool open = false;     // switched on by the user
  bool composing = false;
  TrackedU16String composition{TrackedAllocator<char16_t>()};
  std::size_t cursor = 0;                                                    // in characters
  TrackedVector<std::uint32_t> clauses{TrackedAllocator<std::uint32_t>()};   // their boundaries, in units
  TrackedVector<std::uint8_t> attributes{TrackedAllocator<std::uint8_t>()};  // one for each unit
  std::optional<ImeCandidates> candidates;

  bool InUse() const { return enabled && open; }
};

// The seam to IMM32 and the Text Services Framework.
namespace ime {

// Between these two, `state` is kept up to date. Disconnecting leaves the window with its IME enabled.
void Connect(ImeState& state);
void Disconnect();

void SetEnabled(bool enabled);
void CancelComposition();
// Closes and opens the IME again, keeping the composition: some lose track of the window while it is inactive.
void Reopen();
// Tells the IME which candidates are in view, so that the number keys choose among those.
void SetCandidatePage(int start, int size);

}  // namespace ime

// Part of the seam. It answers the window's IME messages, connected or not.
std::intptr_t HandleImeMessage(const WindowMessage& message);

}  // namespace varur
