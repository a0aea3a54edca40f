// osk-qx3: the processor of the OSK-QX3 plug-ins on the command line. Renders audio files, measures
// and plots the response of a setting, lists the parameters, runs a demonstration and pictures the window.
#include "cli/CommandLine.h"
#include "cli/DemoCommand.h"
#include "cli/MeasureCommand.h"
#include "cli/ParamsCommand.h"
#include "cli/PresetsCommand.h"
#include "cli/RenderCommand.h"
#include "cli/ResponseCommand.h"
#include "cli/SnapshotCommand.h"

#include <iostream>

namespace
{
using namespace osk::cli;

const char* const mainHelp = R"(osk-qx3: the OSK-QX3 equaliser and saturation on the command line

usage: osk-qx3 COMMAND [options]

commands:
  render     render audio files through the processor
  response   measure and plot the frequency response of a setting
  measure    measure a setting's aliasing, distortion, match to the analog networks, delay and tail
  params     list the 22 parameters with their values (and save them as a preset file)
  presets    list the factory presets (or write them as VST3 preset files)
  demo       render a synthesised demonstration and plot its setting
  snapshot   render the plug-in's window for a setting into a PNG

Run "osk-qx3 COMMAND --help" for the options of a command.
)";

struct Command
{
    const char* name;
    int (*run) (Arguments&);
};

constexpr Command commands[] = {
    { "render", runRender },
    { "response", runResponse },
    { "measure", runMeasure },
    { "params", runParams },
    { "presets", runPresets },
    { "demo", runDemo },
    { "snapshot", runSnapshot },
};
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce; // fonts and images for the plots
    Arguments args;

    for (int i = 1; i < argc; ++i)
        args.words.emplace_back (argv[i]);

    if (args.done())
        return usage ("no command", mainHelp);

    const auto name = args.take();

    if (isHelp (name) || name == "help")
        return (std::cout << mainHelp, success);

    for (const auto& command : commands)
        if (name == command.name)
            return command.run (args);

    return usage ("unknown command " + name, mainHelp);
}
