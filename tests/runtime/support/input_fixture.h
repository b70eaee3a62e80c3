// Steps the input state through made-up device readings.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "runtime/support/input_update.h"
#include "support/runtime_doubles/scoped_process_state.h"

namespace kest {

namespace key = varur::key;

class InputFixture : public testing::Test {
 protected:
  // Runs one frame with exactly these keys down. A key stays held only if the next call names it
  // again, while the pad, mouse and window readings stay as the test left them.
  void Poll(std::initializer_list<int> keysDown = {}) {
    devices.keys.reset();
    for (const int scanCode : keysDown) devices.keys.set(scanCode);
    UpdateInput(input, devices, settings, replay);
  }

  test::ScopedProcessState state;
  DeviceReading devices;
  InputSettings settings;
  InputReplay replay;
  InputState input;
};

}  // namespace kest
