/*
 * Blocks the stop signals, then collects them with sigtimedwait on a watcher thread, so no handler
 * runs. The first one caught is recorded, becomes a stop request and ends the watcher. The
 * destructor joins the watcher before it unblocks the signals.
 */
#include "signal_watch.h"

#include <pthread.h>

#include <cerrno>
#include <csignal>
#include <ctime>

namespace vexil::cli {

namespace {

sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

SignalWatch::SignalWatch() : pipeBefore_(std::signal(SIGPIPE, SIG_IGN)) {
  const sigset_t set = StopSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  watcher_ = std::jthread([this](std::stop_token done) {
    const sigset_t wanted = StopSignals();
    const timespec tick{0, 50'000'000};
    while (!done.stop_requested()) {
      const int got = sigtimedwait(&wanted, nullptr, &tick);
      if (done.stop_requested()) return;  // the wake-up of the destructor
      if (got > 0) {
        // Stored before the stop is requested, so that whoever sees the stop can already read
        // which signal caused it.
        signal_ = got;
        stop_.request_stop();
        return;
      }
    }
  });
}

SignalWatch::~SignalWatch() {
  watcher_.request_stop();
  // Wakes the watcher at once instead of at its next tick.
  if (watcher_.joinable()) pthread_kill(watcher_.native_handle(), SIGTERM);
  watcher_.join();
  const sigset_t set = StopSignals();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  std::signal(SIGPIPE, pipeBefore_);
}

}  // namespace vexil::cli
