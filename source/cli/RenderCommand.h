// osk-qx3 render: audio files through the processor, several at once when there are several.
#pragma once

namespace osk::cli
{
struct Arguments;

// The words after "render"; returns the exit code.
int runRender (Arguments& args);
} // namespace osk::cli
