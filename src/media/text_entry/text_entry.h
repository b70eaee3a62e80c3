// The start and end of text entry, and how the pump and the window's messages reach it.
#pragma once

#include "media/window/window_listener.h"

namespace varur {

// Needs the window, and graphics for the layout of its colours. The end deletes all fields.
void InitCharInputBuffer();
void EndCharInputBuffer();

void TypeEditingKey(EditingKey key);
void TypeCharacter(char16_t unit);
// Past the filter that typing goes through. -1 when the buffer is full.
int PushInputChar(char16_t unit);
// Discards what has been typed, what is on its way and what is being composed.
void FlushCharInputBuffer();

// The window has become active.
void RestoreImeAfterActivation();

// Once in every pump pass: applies what has been typed to the active field.
void ProcessActiveKeyInput();

}  // namespace varur
