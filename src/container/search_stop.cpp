/*
 * Keeps one stop token per thread; a scope swaps its own in and puts the earlier one back, so
 * scopes must end in reverse order.
 */
#include "container/search_stop.h"

#include <utility>

namespace vexil {

namespace {

std::stop_token& ThisThreadsToken() {
  thread_local std::stop_token token;
  return token;
}

}  // namespace

SearchStopScope::SearchStopScope(std::stop_token token)
    : before_(std::exchange(ThisThreadsToken(), std::move(token))) {}

SearchStopScope::~SearchStopScope() {
  ThisThreadsToken() = std::move(before_);
}

bool SearchStopped() {
  return ThisThreadsToken().stop_requested();
}

}  // namespace vexil
