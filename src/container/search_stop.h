// A stop request that reaches every loop of a container walk on this thread,
// however deep in the forms, so that a signal ends a walk through a large or
// hostile disc at once instead of after it.
#pragma once

#include <stop_token>

namespace vexil {

// While one lives, SearchStopped() on its thread tells whether its token has
// been asked to stop. Scopes nest; the innermost token counts.
class SearchStopScope {
 public:
  explicit SearchStopScope(std::stop_token token);
  ~SearchStopScope();
  SearchStopScope(const SearchStopScope&) = delete;
  SearchStopScope& operator=(const SearchStopScope&) = delete;

 private:
  std::stop_token before_;
};

bool SearchStopped();

}  // namespace vexil
