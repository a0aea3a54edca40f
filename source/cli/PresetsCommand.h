// osk-qx3 presets: the factory library listed, and written as VST3 preset files.
#pragma once

namespace osk::cli
{
struct Arguments;

// The words after "presets"; returns the exit code.
int runPresets (Arguments& args);
} // namespace osk::cli
