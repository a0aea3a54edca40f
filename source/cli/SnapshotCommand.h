// The snapshot command: the editor for a setting, rendered into a PNG without a display.
#pragma once

#include "cli/CommandLine.h"

namespace osk::cli
{
int runSnapshot (Arguments& args);
} // namespace osk::cli
