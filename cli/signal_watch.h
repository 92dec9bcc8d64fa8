// Turns SIGINT, SIGTERM and SIGHUP into a stop request for the export run,
// on a thread of its own (the signals are blocked everywhere else), and
// ignores SIGPIPE meanwhile (a reader of standard error gone away costs
// the messages, not a picture), so that the run ends between pictures with
// no file half written: which is what lets each file be written under its
// own name at once.
#pragma once

#include <atomic>
#include <csignal>
#include <stop_token>
#include <thread>

namespace vexil::cli {

class SignalWatch {
 public:
  // Must be made before any other thread, so that they inherit the mask.
  SignalWatch();
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  std::stop_token token() const { return stop_.get_token(); }
  // The signal that stopped the run, or 0.
  int signal() const { return signal_.load(); }

 private:
  void (*pipeBefore_)(int);
  std::stop_source stop_;
  std::atomic<int> signal_{0};
  std::jthread watcher_;
};

}  // namespace vexil::cli
