// The graphs that model drawing falls back on: a white and a black one for materials without an image, and two grey
// gradations for toon materials without one. Each is made on first use, and again after its graph was deleted.
#pragma once

namespace varur {

enum class DefaultToon : int { kRamp = -2, kFourSteps = -1 };

// For the start of the model system: forgets every handle.
void ResetModelDefaultGraphs();

// A graph 256 x 8 whose column x is grey x. -1 on failure.
int MakeGrayRampGraph();
// Kind -2 is the ramp and -1 four bands of black, 0x55, 0xAA and white; any other kind gives -1.
int ModelDefaultToonGraph(int kind);
// Makes both no-texture graphs. -1 when either fails.
int SetupModelNoTextureGraphs();
// The white one (0) and the black one (1), made when missing; -1 on failure.
int ModelNoTextureGraph(int which);

}  // namespace varur
