// Keys and mouse buttons without DirectInput: as the messages that the calling thread has handled left them.
#pragma once

#include "media/input/key_code.h"

namespace varur {

KeyStates ReadSystemKeys();
unsigned ReadSystemMouseButtons();

}  // namespace varur
