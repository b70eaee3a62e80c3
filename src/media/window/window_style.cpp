/*
 * Hands out the style bits of a windowed look by its index, adding a sizing frame on request. The
 * titled looks build on one another, so a bit added to kTitled also reaches the closable,
 * minimisable and maximisable rows.
 */
#include "media/window/window_style.h"

#include <array>

namespace varur {
namespace {

constexpr std::uint32_t kFrameless = WindowStyle::kPopup | WindowStyle::kSystemMenu;
constexpr std::uint32_t kTitled = WindowStyle::kPopup | WindowStyle::kCaption;
constexpr std::uint32_t kClosable = kTitled | WindowStyle::kSystemMenu;
constexpr std::uint32_t kMinimisable = kClosable | WindowStyle::kMinimiseBox;
constexpr std::uint32_t kMaximisable = kMinimisable | WindowStyle::kMaximiseBox;
constexpr std::uint32_t kEdge = WindowStyle::kExtendedEdge;
constexpr std::uint32_t kTool = WindowStyle::kExtendedToolWindow;

// A row's position is the index that callers pass, so equal rows such as 0, 6 and 9 can't be
// merged or moved.
constexpr std::array<WindowStyle, kWindowStyleCount> kWindowedStyles{{
    {kMinimisable, kEdge},                            // 0
    {kFrameless, kEdge},                              // 1
    {kFrameless, 0},                                  // 2
    {kMinimisable, kTool},                            // 3
    {kFrameless, kTool},                              // 4
    {kClosable, kEdge},                               // 5
    {kMinimisable, kEdge},                            // 6
    {kMaximisable, kEdge},                            // 7
    {kMaximisable | WindowStyle::kMaximised, kEdge},  // 8
    {kMinimisable, kEdge},                            // 9
    {kMaximisable, kEdge},                            // 10
    {kTitled, kEdge},                                 // 11
}};

}  // namespace

// The index must lie between 0 and kWindowStyleCount - 1.
WindowStyle WindowedStyle(int index, bool resizable) {
  WindowStyle style = kWindowedStyles[index];
  // Row 2 turns from 0x80080000 into 0x800C0000.
  if (resizable) style.bits |= WindowStyle::kSizingFrame;
  return style;
}

}  // namespace varur
