// Reading and writing by variable id. A wrong id is reported in the error window; it reads as 0 or kErrorText and is
// not written.
#pragma once

#include <string>

#include "runtime/data/event_command.h"
#include "runtime/world/variable_id.h"
#include "runtime/world/world_context.h"

namespace kest {

// A scope without a map stands for the current one.
int GetVariableNumber(const WorldContext& context, VariableId id, const VariableScope& scope = {});
void SetVariableNumber(const WorldContext& context, VariableId id, int value, const VariableScope& scope = {});

// A database cell that holds a number reads as kErrorText without a report; any other number reads as its digits.
std::string GetVariableString(const WorldContext& context, VariableId id, const VariableScope& scope = {});
void SetVariableString(const WorldContext& context, VariableId id, std::string text, const VariableScope& scope = {});

bool IsStringVariable(const WorldContext& context, VariableId id, const VariableScope& scope = {});

bool Holds(const WorldContext& context, const Condition& condition, const VariableScope& scope);

}  // namespace kest
