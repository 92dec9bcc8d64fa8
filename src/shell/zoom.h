// The zoom factors the view steps through, and the factor that fits a
// picture in the client area.
#pragma once

#include <array>

namespace vexil::shell {

inline constexpr std::array<double, 14> kZoomSteps{0.125, 0.25, 0.5, 1,  2,  3,  4,
                                                   5,     6,    8,   12, 16, 24, 32};

// The next step above (below) the factor; the factor itself at the end.
double ZoomInFrom(double factor);
double ZoomOutFrom(double factor);

// The largest factor at which a picture of width x height fits in the client
// area, between the smallest and largest steps: a larger picture shrinks to
// fit exactly, a smaller one is enlarged by a whole factor; 1 for an empty
// picture or client.
double FitFactor(int width, int height, int clientWidth, int clientHeight);

}  // namespace vexil::shell
