// The held state of a set of inputs (the keys, the mouse buttons, the gamepad buttons) as
// the engine reads it, with the latch that keeps quick presses from being lost. The
// engine looks at held inputs between pumps and counts their changes; a press released
// before anything looked at it would never be seen, whether its release came in the pump
// that brought the press or in a later one. Such a press reads as held until the engine
// has read it once (or, if nothing reads it, for kLatchMostMs), and as released from the
// next pump on, so the engine sees both the press and the release. A press that is still
// held reads as it is. The devices set the state while they pump (frame.cpp starts each
// pump); the kit's input procedures read it.
//
// Besides the held state, each input remembers that it went down until the engine takes
// that press: a key pressed while nothing reads the keys (a fade, a delay) still acts once
// something asks for its presses, and a screen that opens keeps the presses made while it
// faded in for its first look (LatchPendingPresses).
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>

namespace kit {

// How long a latched press that nothing reads stays held: a key tapped during a fade is
// not kept for a wait that comes much later.
constexpr int kLatchMostMs = 200;

template <size_t N>
class LatchedInputs {
 public:
  // Starts a pump at nowMs: a latched press that was read, or waited kLatchMostMs, now
  // reads as released.
  void BeginPump(int nowMs) {
    pumpMs_ = nowMs;
    if (latched_.none()) return;
    for (size_t i = 0; i < N; ++i) {
      if (latched_[i] && (read_[i] || nowMs - latchedAt_[i] >= kLatchMostMs)) {
        latched_[i] = held_[i] = false;
      }
    }
  }

  // The device's report that input i went down or up. A release latches the press when
  // nothing has read it since it went down.
  void Set(size_t i, bool down) {
    if (i >= N) return;
    if (down) {
      if (!held_[i] || latched_[i]) pressed_[i] = true;
      held_[i] = unread_[i] = true;
      latched_[i] = false;
    } else if (unread_[i] && held_[i] && !latched_[i]) {
      Latch(i);
    } else {
      held_[i] = latched_[i] = false;
    }
  }

  // Whether input i reads as held; reading it lets a latched press go at the next pump.
  bool Read(size_t i) {
    if (i >= N) return false;
    if (latched_[i]) read_[i] = true;
    unread_[i] = false;
    return held_[i];
  }
  // The held inputs among the first 32 whose bits are in mask; only those in acted are
  // read as by Read, so that a quick press stays for whoever acts on it.
  uint32_t ReadBits(uint32_t mask, uint32_t acted) {
    uint32_t bits = 0;
    for (size_t i = 0; i < N && i < 32; ++i) {
      if (!(mask >> i & 1)) continue;
      bool held = (acted >> i & 1) ? Read(i) : held_[i];
      if (held) bits |= uint32_t{1} << i;
    }
    return bits;
  }
  uint32_t ReadBits(uint32_t mask) { return ReadBits(mask, mask); }
  // Whether input i went down since its press was last taken; takes it. A press taken
  // has been seen: it goes as one that was read.
  bool TakePress(size_t i) {
    if (i >= N || !pressed_[i]) return false;
    pressed_[i] = unread_[i] = false;
    if (latched_[i]) read_[i] = true;
    return true;
  }
  // The same for the first 32 whose bits are in mask: whether any went down.
  bool TakePresses(uint32_t mask) {
    bool any = false;
    for (size_t i = 0; i < N && i < 32; ++i) {
      if ((mask >> i & 1) && TakePress(i)) any = true;
    }
    return any;
  }
  // Whether any of the first 32 whose bits are in mask went down since its press was last
  // taken, without taking it.
  bool AnyPressed(uint32_t mask) const {
    for (size_t i = 0; i < N && i < 32; ++i) {
      if ((mask >> i & 1) && pressed_[i]) return true;
    }
    return false;
  }
  void ForgetPresses() { pressed_.reset(); }
  // Every input whose press is not yet taken and that is up now (or latched) reads as
  // held, as a press just released, until it has been read once.
  void LatchPendingPresses() {
    for (size_t i = 0; i < N; ++i) {
      if (pressed_[i] && (!held_[i] || latched_[i])) {
        held_[i] = true;
        Latch(i);
      }
    }
  }
  // The inputs among the first 32 that are down now, latched presses left out.
  uint32_t DownBits() const {
    uint32_t bits = 0;
    for (size_t i = 0; i < N && i < 32; ++i) {
      if (held_[i] && !latched_[i]) bits |= uint32_t{1} << i;
    }
    return bits;
  }
  bool Held(size_t i) const { return i < N && held_[i]; }
  bool Any() const { return held_.any(); }
  bool AnyLatched() const { return latched_.any(); }
  // Nothing reads the inputs (the window is not active): no press waits to be seen.
  void ForgetUnseen() {
    for (size_t i = 0; i < N; ++i) {
      if (latched_[i]) held_[i] = latched_[i] = false;
    }
    unread_.reset();
  }
  void MarkAllRead() {
    read_ |= latched_;
    unread_.reset();
  }
  // Everything up at once, latches too (the window lost the focus, a gamepad went away).
  void ReleaseAll() {
    held_.reset();
    latched_.reset();
    unread_.reset();
    pressed_.reset();
  }

 private:
  void Latch(size_t i) {
    latched_[i] = true;
    read_[i] = false;
    latchedAt_[i] = pumpMs_;
  }

  std::bitset<N> held_;           // what the engine reads
  std::bitset<N> unread_;         // went down, and not read since
  std::bitset<N> latched_;        // released, but held until read
  std::bitset<N> read_;           // latched and read since
  std::bitset<N> pressed_;        // went down, the press not yet taken
  std::array<int, N> latchedAt_{};
  int pumpMs_ = 0;
};

}  // namespace kit
