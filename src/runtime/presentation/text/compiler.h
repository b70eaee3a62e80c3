// Turns text as its author wrote it into the form that is stored and drawn. Mistakes in it are reported in the error
// window, and compiling goes on.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/world/variable_id.h"
#include "runtime/world/world_context.h"

namespace kest {

// Where the values that a text names come from.
struct TextValues {
  const WorldContext& context;
  VariableScope scope{};                                         // Of the event that runs the command.
  std::function<std::string(int picture)> pictureFileName = {};  // Without one, no picture has a name.
  std::size_t longestText = std::string::npos;  // Replacing stops once the text is longer, for its user to refuse.
};

// Replaces value escapes by their text and control escapes by their codes. What is already compiled stays.
std::string CompileTextControlCodes(std::string_view text, const TextValues& values);

// Replaces only the escapes for variables and databases.
std::string SubstituteTextValues(std::string_view text, const TextValues& values);

// For the message command. A first line "@n" chooses the face graphic, and the game's message prefix and suffix go
// around the rest.
std::string CompileMessageText(std::string_view text, const TextValues& values);

}  // namespace kest
