// The desktop's speech service through speech-dispatcher (libspeechd), the service the
// desktop's screen reader speaks through: the reader's own output module, voice and rate,
// with the language set to Japanese, as all of the story's text is. Everything of
// libspeechd runs on a thread of its own: connecting (which may start the service and take
// a while), speaking and stopping, so that the frame loop only hands over its requests and
// reads the state. The service's end and cancel notices say when a text is over.
#include <libspeechd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/cp932.h"
#include "platform/kit.h"
#include "platform/speech/speech_service.h"

namespace kit {
namespace {

// How long closing waits for the thread to finish before leaving it to end by itself: a
// connection still being made must not hold the end of the program.
constexpr auto kMostCloseWait = std::chrono::milliseconds(200);

struct Job {
  enum Kind { kSay, kCancel } kind;
  std::string utf8;
  long generation;  // of the text: a say stopped before it was sent is not sent
};

// What the frame loop, the thread and libspeechd's notices share, under mutex.
struct Shared {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;
  bool quit = false, finished = false;
  int state = kSpeechConnecting;
  bool saying = false;
  long generation = 0;     // counts the texts handed over and the stops
  long sayingId = -1;      // the service's id of the text being spoken; -1 not known yet
  long lastEndedId = -1;   // the last text the service said was over
};

// libspeechd's notices carry no pointer of ours: the one connection's shared state.
std::mutex noticeMutex;
std::shared_ptr<Shared> noticeTarget;

void OnOver(size_t msgId, size_t, SPDNotificationType) {
  std::lock_guard<std::mutex> hold(noticeMutex);
  if (!noticeTarget) return;
  std::lock_guard<std::mutex> lock(noticeTarget->mutex);
  long id = static_cast<long>(msgId);
  if (id == noticeTarget->sayingId) noticeTarget->saying = false;
  noticeTarget->lastEndedId = id;
}

SPDConnection* Connect(const std::shared_ptr<Shared>& shared) {
  char* error = nullptr;
  SPDConnection* connection =
      spd_open2("horozukimi", "reading", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
  std::free(error);
  if (connection) {
    connection->callback_end = OnOver;
    connection->callback_cancel = OnOver;
    spd_set_notification_on(connection, SPD_END);
    spd_set_notification_on(connection, SPD_CANCEL);
    spd_set_language(connection, "ja");
    std::lock_guard<std::mutex> hold(noticeMutex);
    noticeTarget = shared;
  }
  std::lock_guard<std::mutex> lock(shared->mutex);
  shared->state = connection ? kSpeechReady : kSpeechMissing;
  return connection;
}

void Say(SPDConnection* connection, Shared& shared, const Job& job) {
  int id = spd_say(connection, SPD_TEXT, job.utf8.c_str());
  std::lock_guard<std::mutex> lock(shared.mutex);
  if (job.generation != shared.generation) return;  // stopped meanwhile; a cancel follows
  if (id < 0 || id == shared.lastEndedId) {
    shared.saying = false;
  } else {
    shared.sayingId = id;
  }
}

void Serve(std::shared_ptr<Shared> shared) {
  SPDConnection* connection = Connect(shared);
  std::unique_lock<std::mutex> lock(shared->mutex);
  while (connection) {
    shared->wake.wait(lock, [&] { return shared->quit || !shared->jobs.empty(); });
    if (shared->quit) break;
    Job job = shared->jobs.front();
    shared->jobs.pop_front();
    lock.unlock();
    if (job.kind == Job::kSay) {
      Say(connection, *shared, job);
    } else {
      spd_cancel(connection);
    }
    lock.lock();
  }
  lock.unlock();
  if (connection) {
    {
      std::lock_guard<std::mutex> hold(noticeMutex);
      noticeTarget.reset();
    }
    spd_close(connection);
  }
  lock.lock();
  shared->finished = true;
  shared->wake.notify_all();
}

class Dispatcher : public SpeechService {
 public:
  Dispatcher() : shared_(std::make_shared<Shared>()), thread_(Serve, shared_) {}

  ~Dispatcher() override {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->quit = true;
    shared_->wake.notify_all();
    bool finished = shared_->wake.wait_for(lock, kMostCloseWait, [&] { return shared_->finished; });
    lock.unlock();
    if (finished) {
      thread_.join();
    } else {
      thread_.detach();
    }
  }

  int State() override {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->state;
  }

  void Say(const std::string& cp932) override {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->saying = true;
    shared_->sayingId = -1;
    shared_->jobs.push_back(Job{Job::kSay, Cp932ToUtf8(cp932), ++shared_->generation});
    shared_->wake.notify_all();
  }

  void Cancel() override {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->saying = false;
    shared_->sayingId = -1;
    ++shared_->generation;
    shared_->jobs.clear();
    shared_->jobs.push_back(Job{Job::kCancel, std::string(), shared_->generation});
    shared_->wake.notify_all();
  }

  bool Saying() override {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->saying;
  }

 private:
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<SpeechService> MakeSpeechDispatcher() { return std::make_unique<Dispatcher>(); }

}  // namespace kit
