// Hands text that is already in a field back to the IME, to be converted again.
#pragma once

#include <windows.h>

#include <imm.h>

#include "media/text_entry/text_field.h"

namespace varur {

// Answers IMR_RECONVERTSTRING: the size that the record needs or has been filled to, or 0 if it is too small.
LRESULT AnswerReconversion(TextField& field, RECONVERTSTRING* record);

}  // namespace varur
