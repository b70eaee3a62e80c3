// What the interpreter's tests have in common.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "media/input/key_code.h"
#include "support/event_stage/event_stage.h"

namespace kest {

using namespace test::script;
using test::EventStage;
using testing::HasSubstr;
namespace key = varur::key;

inline constexpr VariableId kA = variable_id::Number(0), kB = variable_id::Number(1), kC = variable_id::Number(2);
inline constexpr VariableId kText = variable_id::String(0), kOtherText = variable_id::String(1);
inline constexpr int kDecide = 0x2C, kCancel = 0x2D;

// What has been reported since the last call.
inline std::string TakeErrors(EventStage& stage) {
  const std::string text = stage.errors.Text();
  stage.errors.windows.clear();
  stage.errors.boxes.clear();
  return text;
}

// Appends a digit to kA, to show which lines ran in which order.
inline Script Mark(int digit) { return {Calculate(kA, kA, Operator::kMultiply, 10), Add(kA, digit)}; }

}  // namespace kest
