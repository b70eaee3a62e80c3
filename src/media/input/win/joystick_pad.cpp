#include <windows.h>

#include <mmsystem.h>

#include <algorithm>

#include "media/base/log.h"
#include "media/input/win/pads.h"
#include "media/input/win/read_throttle.h"

namespace varur {
namespace {

constexpr int kJoystickButtons = 24;

bool ReadJoystick(UINT id, JOYINFOEX& info) {
  info = {.dwSize = sizeof(JOYINFOEX), .dwFlags = JOY_RETURNALL};
  return joyGetPosEx(id, &info) == JOYERR_NOERROR;
}

class JoystickPad final : public PadDevice {
 public:
  JoystickPad(UINT id, UINT capabilities) : id_(id), capabilities_(capabilities) {}

  void Refresh(PadReading& reading, DeadZone deadZone) override {
    if (!throttle_.IsDue()) return;
    JOYINFOEX info;
    reading.raw = ReadJoystick(id_, info) ? StateOf(info, deadZone) : PadRawState{};
  }

 private:
  PadRawState StateOf(const JOYINFOEX& info, DeadZone deadZone) const {
    const auto axis = [&](DWORD position) { return ScaleJoystickAxis(static_cast<int>(position), deadZone); };
    PadRawState state{.x = axis(info.dwXpos), .y = axis(info.dwYpos)};
    if (capabilities_ & JOYCAPS_HASZ) state.z = axis(info.dwZpos);
    if (capabilities_ & JOYCAPS_HASR) state.rz = axis(info.dwRpos);
    if (capabilities_ & JOYCAPS_HASU) state.rx = axis(info.dwUpos);
    if (capabilities_ & JOYCAPS_HASV) state.ry = axis(info.dwVpos);
    if (capabilities_ & JOYCAPS_HASPOV && LOWORD(info.dwPOV) != JOY_POVCENTERED) state.hats[0] = LOWORD(info.dwPOV);
    for (int button = 0; button < kJoystickButtons; ++button) state.buttons[button] = info.dwButtons >> button & 1;
    return state;
  }

  UINT id_;
  UINT capabilities_;
  ReadThrottle throttle_;
};

}  // namespace

void FindJoysticks(PadList& pads) {
  const UINT slots = std::min<UINT>(joyGetNumDevs(), kMaxPads);
  for (UINT id = 0; id < slots && pads.size() < kMaxPads; ++id) {
    JOYINFOEX info;
    JOYCAPSW capabilities;
    if (ReadJoystick(id, info) && joyGetDevCapsW(id, &capabilities, sizeof(capabilities)) == JOYERR_NOERROR)
      pads.push_back(std::unique_ptr<PadDevice>(new JoystickPad(id, capabilities.wCaps)));
  }
  AddLogFormatU16(u"パッドの数は %d 個です\n", static_cast<int>(pads.size()));
}

}  // namespace varur
