// The one field in which the player can type a text that an event has asked for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "media/text_entry/key_input.h"
#include "runtime/world/interpreter_frame.h"

namespace kest {

struct Game;

class TextPrompt {
 public:
  struct Answer {
    std::string text;
    bool cancelled = false;
  };

  explicit TextPrompt(Game& game) : game_(game) {}
  TextPrompt(const TextPrompt&) = delete;
  TextPrompt& operator=(const TextPrompt&) = delete;
  ~TextPrompt() { Close(); }

  bool IsOpen() const { return handle_ >= 0; }
  bool IsOpenFor(const InterpreterFrame& frame) const { return IsOpen() && frame.keyInputHandle == handle_; }

  bool Open(InterpreterFrame& frame, const varur::KeyInputRules& rules, std::string_view text);
  // Nothing while the player is still typing. An answer closes the field.
  std::optional<Answer> TakeAnswer();
  // The event that asked may have been ended by a change of page or map, or by a load.
  void CloseIfAbandoned();
  void Draw() const;

 private:
  InterpreterFrame* Asker() const;
  void Close();

  Game& game_;
  FrameOwner owner_;
  int handle_ = -1;
};

}  // namespace kest
