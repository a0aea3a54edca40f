// osk-qx3 demo: a synthesised programme rendered through a demonstration setting, with its plot.
#pragma once

namespace osk::cli
{
struct Arguments;

// The words after "demo"; returns the exit code.
int runDemo (Arguments& args);
} // namespace osk::cli
