// Test support for every suite: a fresh game folder per test, CP932 conversion, the
// headless clock's figures, the fuzz findings and the kit's own test fixture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/device/headless.h"

// UTF-8 text to CP932 bytes; "\n" becomes CR LF when crlf is set.
std::string Sjis(const std::string& utf8, bool crlf = true);

// A temporary game folder that is the working folder for the test's lifetime; it holds
// data/ and data/system/, and is removed (and the old working folder restored) at the end.
class GameDir {
 public:
  GameDir();
  ~GameDir();
  GameDir(const GameDir&) = delete;
  GameDir& operator=(const GameDir&) = delete;

  // Writes bytes to a path relative to the folder, creating folders on the way.
  void Write(const std::string& relativePath, const std::string& bytes) const;
  // Writes data/<name> from UTF-8 text, converted to CP932 with CR LF.
  void WriteScript(const std::string& name, const std::string& utf8Text) const;
  // Writes every picture of data/system/ as a small distinct placeholder of its real size.
  void WriteSystemPictures() const;
  std::string Read(const std::string& relativePath) const;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string oldCwd_;
};

// A temporary folder outside the game folder, for what planted links lead to; removed at
// the end.
class OutsideDir {
 public:
  OutsideDir();
  ~OutsideDir();
  OutsideDir(const OutsideDir&) = delete;
  OutsideDir& operator=(const OutsideDir&) = delete;

  std::string Path(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;  // empty when missing

 private:
  std::string path_;
};

// The headless clock: a present is one 60 Hz frame; an idle pump (one that follows another
// pump with nothing drawn, loaded or played between) and every ms of a Delay is 1 ms. So
// Frames(n) + ms is how long a step takes; Milliseconds() counts whole ms, so a measured
// time lies within kClockSlackMs of it, whatever fraction of a ms it started at.
constexpr double Frames(int presents) { return presents * 1000.0 / 60; }
constexpr double kClockSlackMs = 2;

// The inputs on which a fuzz target once failed, kept under tests/data/fuzz/<target>/:
// (file name, bytes), in name order.
std::vector<std::pair<std::string, std::string>> FuzzFindings(const std::string& target);

// A test of the kit alone: the headless device open, its trace kept in memory, in a fresh
// game folder.
class KitTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  GameDir dir_;
};
