// The speech services behind the kit's reading aloud (speech.cpp): the desktop's speech
// service reached through speech-dispatcher (speech_dispatcher.cpp), and the headless
// stand-in that traces what would be spoken (speech_headless.cpp). speech.cpp keeps the
// queue of texts and hands them to the service one at a time.
#pragma once

#include <memory>
#include <string>

namespace kit {

class SpeechService {
 public:
  virtual ~SpeechService() = default;
  // kSpeechConnecting until the service was reached or found missing, then kSpeechReady
  // or kSpeechMissing; never blocks.
  virtual int State() = 0;
  // Begins to speak text (CP932); called only while State() is kSpeechReady and nothing
  // is being spoken.
  virtual void Say(const std::string& cp932) = 0;
  // Stops the text being spoken, at once.
  virtual void Cancel() = 0;
  // Whether the text handed to Say is still being spoken.
  virtual bool Saying() = 0;
};

// Connects to speech-dispatcher on a thread of its own (autospawning the service where
// the desktop allows it), so that the frame loop never waits for the connection.
std::unique_ptr<SpeechService> MakeSpeechDispatcher();
// The headless session's service: a "speak" line in the trace for each text, which lasts
// a fixed time for each character on the virtual clock; missing when the session says so.
std::unique_ptr<SpeechService> MakeHeadlessSpeech();

// The kit's pump serves the queue: the next text once the last one ended and no sound that
// holds speech plays. EndSpeech drops the service (EndKit).
void ServeSpeech();
void EndSpeech();

}  // namespace kit
