// osk-qx3 response: the frequency response of a setting, or of several overlaid, as CSV and a plot.
#pragma once

namespace osk::cli
{
struct Arguments;

// The words after "response"; returns the exit code.
int runResponse (Arguments& args);
} // namespace osk::cli
