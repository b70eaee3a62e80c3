// The tool window beside the game that shows the end of the debug log.
#pragma once

namespace kest {

// Begins a new log.
void CreateDebugWindow();
void DestroyDebugWindow();
void ToggleDebugWindow();

// Cheap while the log has not changed.
void UpdateDebugWindow();

}  // namespace kest
