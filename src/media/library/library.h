// The start, the pump and the end of the media library. Any thread may call these; they take turns in arrival order.
#pragma once

namespace varur {

// Opens the window and starts every module with the settings made so far. 0 also when already started. On failure -1,
// with the reason in the log, and nothing left running.
int StartupLibrary();

// To be called once a frame and in every waiting loop. -1 from the moment the program is to end.
int PumpWindowMessages();

// Closes the window and ends every module. Does nothing when the library is not started.
void ShutdownLibrary();

}  // namespace varur
