// Reading aloud in the kit (kit.h): the queue of texts to speak and the sound that holds
// speech back, served at every pump, one text at a time, by the speech service of the
// open device (speech_service.h): speech-dispatcher beside the window, the traced
// stand-in beside the headless device.
#include <deque>
#include <memory>
#include <string>

#include "platform/device/headless.h"
#include "platform/kit.h"
#include "platform/speech/speech_service.h"

namespace kit {
namespace {

struct Speech {
  std::unique_ptr<SpeechService> service;  // null before StartSpeech and after EndKit
  std::deque<std::string> queue;           // CP932 texts still to speak, the next first
  std::string current;                     // the text being spoken; empty: none
  int holdSound = -1;                      // no speech while this sound plays
};
Speech speech;

bool Missing() { return speech.service && speech.service->State() == kSpeechMissing; }

// The text being spoken goes back to the queue's front, to be spoken again whole.
void TakeBackCurrent() {
  if (speech.current.empty()) return;
  speech.service->Cancel();
  speech.queue.push_front(speech.current);
  speech.current.clear();
}

// While the holding sound plays nothing is spoken.
bool HeldBack() {
  if (speech.holdSound == -1) return false;
  if (IsSoundPlaying(speech.holdSound) != 1) {
    speech.holdSound = -1;
    return false;
  }
  TakeBackCurrent();
  return true;
}

}  // namespace

// Nothing here reads the clock unless a text is spoken, queued or held back, so that an
// idle wait costs the headless clock nothing.
void ServeSpeech() {
  if (!speech.service || (speech.current.empty() && speech.queue.empty())) return;
  if (Missing()) {
    speech.queue.clear();
    return;
  }
  if (HeldBack()) return;
  if (!speech.current.empty() && speech.service->Saying()) return;
  speech.current.clear();
  if (speech.queue.empty() || speech.service->State() != kSpeechReady) return;
  speech.current = speech.queue.front();
  speech.queue.pop_front();
  speech.service->Say(speech.current);
}

void EndSpeech() { speech = Speech{}; }

}  // namespace kit

using kit::speech;

int StartSpeech() {
  if (!speech.service) {
    speech.service = kit::HeadlessSelected() ? kit::MakeHeadlessSpeech()
                                             : kit::MakeSpeechDispatcher();
  }
  return speech.service->State();
}

int SpeechState() { return speech.service ? speech.service->State() : kSpeechConnecting; }

int SpeakText(const char* text) {
  StartSpeech();
  if (kit::Missing() || !text) return -1;
  if (*text) speech.queue.push_back(text);
  kit::ServeSpeech();
  return 0;
}

int StopSpeech() {
  speech.queue.clear();
  if (!speech.current.empty()) speech.service->Cancel();
  speech.current.clear();
  return 0;
}

// The sound may be about to begin: the text is taken back now, and the hold ends at the
// first pump that finds the sound stopped.
int HoldSpeechFor(int sound) {
  speech.holdSound = sound;
  kit::TakeBackCurrent();
  return 0;
}

int IsSpeaking() {
  kit::ServeSpeech();
  return !speech.current.empty() || !speech.queue.empty() ? 1 : 0;
}
