// The start and end of the graphics system, and how the modules built on it are connected.
#pragma once

#include <memory>

namespace varur {

class Backend;
class WindowScreen;

// Tries Direct3D 11, then Direct3D 9, then software drawing. 0 also when already started; on failure nothing is left.
int StartUpGraphics();
void ShutDownGraphics();
bool IsGraphicsStarted();

enum class GraphicsApi { kSoftware = 0, kDirect3D9 = 1, kDirect3D11 = 2 };
GraphicsApi GetGraphicsApi();

// An interface without a factory is passed over like one that fails to start.
using BackendFactory = std::unique_ptr<Backend> (*)();
void SetBackendFactory(GraphicsApi api, BackendFactory factory);

// A module that keeps graphs or device objects of its own. A change of the screen mode is an end and a start.
class GraphicsListener {
 public:
  virtual ~GraphicsListener() = default;

  // Graphs can be made and drawn by now.
  virtual void OnGraphicsStarted() {}
  // Before any handle is deleted.
  virtual void OnGraphicsEnding() {}
  // Before the end that a mode change brings, to save what should outlast it.
  virtual void OnScreenModeChanging() {}
  // After a lost device, once the graphs have their pixels back.
  virtual void OnGraphsRestored() {}
};

// Listeners stay across restarts. Adding one twice is harmless.
void AddGraphicsListener(GraphicsListener& listener);
void RemoveGraphicsListener(GraphicsListener& listener);

// For the main window.
WindowScreen& GetGraphicsWindowScreen();

// Waits for pending loads, then makes the device anew and restores everything on it.
int ResetDeviceKeepMode();

// For every pass of the message pump.
void ReleaseIdleWorkSurfaces();

}  // namespace varur
