// Test support: the engine played or started in-process on the headless device.
#include "tests/support/game_runs.h"

#include "engine/program_end.h"
#include "platform/kit.h"
#include "reading/startup.h"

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
  run.trace = HeadlessTrace();
  run.frames = HeadlessFrames();
  UseWindowDevice();
  return run;
}

int StartHeadless(HeadlessOptions options) {
  options.traceToMemory = true;
  ResetEngineState();
  UseHeadlessDevice(options);
  return StartUp();
}
