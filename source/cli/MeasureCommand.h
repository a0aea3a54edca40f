// osk-qx3 measure: the sound-quality measurements of a setting at a rate, as a table, a CSV and plots.
#pragma once

#include "cli/CommandLine.h"

namespace osk::cli
{
int runMeasure (Arguments& args);
} // namespace osk::cli
