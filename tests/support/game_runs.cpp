// Test support: the engine played or started in-process on the headless device.
#include "tests/support/game_runs.h"

#include "engine/program_end.h"
#include "platform/kit.h"
#include "reading/startup.h"

// Drives the engine in-process: RunHeadless plays a whole game and collects its results, while
// StartHeadless stops after start-up and leaves the kit open for the caller. Both choose the
// headless device before the engine starts.
HeadlessRun RunHeadless(HeadlessOptions options) {
  options.traceToMemory = true;
  UseHeadlessDevice(options);
  HeadlessRun run;
  try {
    run.code = RunGame();
  } catch (const RunStopped&) {
    run.code = 3;
    KeepReadMarks();  // as the runner does
    EndKit();
  }
  TraceProgramEnd(run.code);
  // Trace and frame count are taken before the switch back to the window device.
  run.trace = HeadlessTrace();
  run.frames = HeadlessFrames();
  UseWindowDevice();
  return run;
}

int StartHeadless(HeadlessOptions options) {
  options.traceToMemory = true;
  // Clears what an earlier test in the same process left in the engine's state.
  ResetEngineState();
  UseHeadlessDevice(options);
  return StartUp();
}

std::string TimelineClick(int t, int x, int y, const char* button) {
  std::string at = std::to_string(t), up = std::to_string(t + 60);
  return at + " move " + std::to_string(x) + " " + std::to_string(y) + "\n" + at + " down " +
         button + "\n" + up + " up " + button + "\n";
}

std::string TimelineKey(int t, const char* key) {
  return std::to_string(t) + " keydown " + key + "\n" + std::to_string(t + 50) + " keyup " + key +
         "\n";
}
