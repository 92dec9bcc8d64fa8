/*
 * Exports the movies of a plan on several threads and reports them in plan order. Each worker
 * draws the next index from an atomic counter, exports that movie without holding the lock, then
 * hands its result to Finished. There, under the mutex, results are held until their turn, added
 * to the summary and passed to the callback. Progress, summary and waiting results are shared by
 * the workers and change only under that mutex once they run.
 */
#include "export/export_run.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "export/export_movie.h"

namespace vexil {

namespace {

class Run {
 public:
  Run(const ExportPlan& plan, const ExportOptions& options, const ExportCallbacks& callbacks,
      std::stop_token stop)
      : plan_(plan), options_(options), callbacks_(callbacks), stop_(std::move(stop)) {
    progress_.moviesTotal = static_cast<int>(plan.movies.size());
  }

  ExportSummary Go() {
    const unsigned workers = WorkerCount(options_.jobs, plan_.movies.size());
    if (workers <= 1) {
      Work();
    } else {
      std::vector<std::jthread> threads;
      for (unsigned n = 0; n < workers; ++n) threads.emplace_back([this] { Work(); });
    }  // the threads join here
    // A stop requested after the last movie was finished still marks the run as cancelled.
    summary_.cancelled = summary_.cancelled || stop_.stop_requested();
    return summary_;
  }

 private:
  void Work() {
    for (;;) {
      // Every worker gets a different index; the counter runs past the end of the plan, once for
      // each worker, and that is how each learns to return.
      const std::size_t index = next_.fetch_add(1);
      if (index >= plan_.movies.size()) return;
      const PlannedMovie& planned = plan_.movies[index];
      MovieResult result;
      // Movies left after a stop still pass through Finished: an index that never arrived there
      // would hold back all later results.
      if (stop_.stop_requested()) {
        result.label = planned.label;
        result.outcome = MovieOutcome::Cancelled;
      } else {
        Started(planned.label);
        result = ExportGuarded(planned);
      }
      Finished(index, std::move(result));
    }
  }

  // Memory running out (or a library throwing) ends that movie with a
  // reason; nothing is thrown out of the engine.
  MovieResult ExportGuarded(const PlannedMovie& planned) {
    std::string reason;
    try {
      return ExportMovie(planned, options_, stop_, [this] { PictureDone(); });
    } catch (const std::bad_alloc&) {
      reason = "not enough memory to export this movie";
    } catch (const std::exception& e) {
      reason = e.what();
    }
    MovieResult failed;
    failed.label = planned.label;
    // Counted as not loaded, so an exception during export leads to status 2 unless there is also
    // an output fault.
    failed.outcome = MovieOutcome::NotLoaded;
    failed.reason = std::move(reason);
    return failed;
  }

  void Started(const std::string& label) {
    // The callbacks run with the lock held, which keeps them to one at a time; a slow one holds up
    // every worker that has something to report.
    const std::lock_guard lock(mutex_);
    progress_.currentMovie = label;
    if (callbacks_.onProgress) callbacks_.onProgress(progress_);
  }

  void PictureDone() {
    const std::lock_guard lock(mutex_);
    ++progress_.picturesDone;
    if (callbacks_.onProgress) callbacks_.onProgress(progress_);
  }

  // Results wait until every earlier movie's result has been handed on.
  void Finished(std::size_t index, MovieResult result) {
    const std::lock_guard lock(mutex_);
    // Counts movies as they finish, so it can run ahead of the results handed to onMovie.
    ++progress_.moviesDone;
    waiting_.emplace(index, std::move(result));
    // The map is sorted by index, so its first entry is the only one that can be due. If movie 2
    // finishes first it waits; movie 0 is then delivered alone, and movie 1 releases both itself
    // and 2.
    while (!waiting_.empty() && waiting_.begin()->first == delivered_) {
      const MovieResult& ready = waiting_.begin()->second;
      AddToSummary(summary_, ready);
      if (callbacks_.onMovie) callbacks_.onMovie(ready);
      waiting_.erase(waiting_.begin());
      ++delivered_;
    }
    if (callbacks_.onProgress) callbacks_.onProgress(progress_);
  }

  const ExportPlan& plan_;
  const ExportOptions& options_;
  const ExportCallbacks& callbacks_;
  std::stop_token stop_;
  std::atomic<std::size_t> next_{0};
  std::mutex mutex_;
  ExportProgress progress_;
  ExportSummary summary_;
  std::map<std::size_t, MovieResult> waiting_;
  std::size_t delivered_ = 0;
};

}  // namespace

unsigned WorkerCount(unsigned jobs, std::size_t movies) {
  // hardware_concurrency may answer 0 when the number is unknown, hence the floor of 1.
  unsigned workers = jobs ? jobs : std::max(1u, std::thread::hardware_concurrency());
  // Eight jobs for three movies give 3 workers; an empty plan gives 1, which returns at its first
  // draw.
  if (movies < workers) workers = static_cast<unsigned>(std::max<std::size_t>(movies, 1));
  return workers;
}

ExportSummary RunExport(const ExportPlan& plan, const ExportOptions& options,
                        const ExportCallbacks& callbacks, std::stop_token stop) {
  return Run(plan, options, callbacks, std::move(stop)).Go();
}

}  // namespace vexil
