#include "shell/zoom.h"

#include <algorithm>
#include <cmath>

namespace vexil::shell {

double ZoomInFrom(double factor) {
  for (const double step : kZoomSteps)
    if (step > factor * 1.0001) return step;
  return std::max(factor, kZoomSteps.back());
}

double ZoomOutFrom(double factor) {
  for (auto step = kZoomSteps.rbegin(); step != kZoomSteps.rend(); ++step)
    if (*step < factor * 0.9999) return *step;
  return std::min(factor, kZoomSteps.front());
}

double FitFactor(int width, int height, int clientWidth, int clientHeight) {
  if (width <= 0 || height <= 0 || clientWidth <= 0 || clientHeight <= 0) return 1;
  const double fit = std::min(static_cast<double>(clientWidth) / width,
                              static_cast<double>(clientHeight) / height);
  // A small picture grows only by whole pixels, so that every one stays an
  // even block.
  return std::clamp(fit >= 1 ? std::floor(fit) : fit, kZoomSteps.front(), kZoomSteps.back());
}

}  // namespace vexil::shell
