// osk-qx3 params: the parameters with their identifiers, defaults and values for given settings.
#pragma once

namespace osk::cli
{
struct Arguments;

// The words after "params"; returns the exit code.
int runParams (Arguments& args);
} // namespace osk::cli
