// The headless session's speech service (speech_service.h): nothing is heard; each text
// leaves a "speak" line in the trace as it begins, and a "speak-stop" line when it is
// stopped before its end. A text lasts kMsPerCharacter of the virtual clock for each of
// its characters, about the pace of a speech engine reading Japanese, so that auto mode's
// wait for it passes as it would beside a real service.
#include <string>

#include "platform/cp932.h"
#include "platform/device/device.h"
#include "platform/device/frame.h"
#include "platform/device/headless.h"
#include "platform/kit.h"
#include "platform/playback/trace.h"
#include "platform/speech/speech_service.h"

namespace kit {
namespace {

constexpr int kMsPerCharacter = 120;

int Now() { return CurrentDevice() ? CurrentDevice()->Now() : HeadlessNow(); }

class HeadlessSpeech : public SpeechService {
 public:
  int State() override { return HeadlessSpeechService() ? kSpeechReady : kSpeechMissing; }

  void Say(const std::string& cp932) override {
    endMs_ = Now() + kMsPerCharacter * static_cast<int>(DecodeCp932(cp932).size());
    TraceLine("speak " + TraceQuote(cp932));
  }

  void Cancel() override {
    if (!Saying()) return;
    endMs_ = Now();
    TraceLine("speak-stop");
  }

  bool Saying() override { return Now() < endMs_; }

 private:
  int endMs_ = 0;
};

}  // namespace

std::unique_ptr<SpeechService> MakeHeadlessSpeech() { return std::make_unique<HeadlessSpeech>(); }

}  // namespace kit
