// The native build has no IME. A test that wants a composition writes it into the text entry's ImeState.
#include "media/text_entry/ime.h"

namespace varur {

std::intptr_t HandleImeMessage(const WindowMessage&) { return 0; }

namespace ime {

void Connect(ImeState&) {}
void Disconnect() {}
void SetEnabled(bool) {}
void CancelComposition() {}
void Reopen() {}
void SetCandidatePage(int, int) {}

}  // namespace ime
}  // namespace varur
