// What the libFuzzer targets share: a working folder on a copy of the demo game, the
// bytes of an input written to a file there, and the headless kit kept open between
// inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Makes a copy of the demo game's folder (config.txt at the fastest text speed, click
// waits skipped) the working folder; once per process.
void EnterGameCopy();
// Writes an input's bytes to a file of the working folder.
void WriteInput(const std::string& path, const uint8_t* data, size_t size);
// Opens the headless kit once per process and leaves it open.
void OpenKitOnce();
