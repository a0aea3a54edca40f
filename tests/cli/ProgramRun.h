// A program run as a user runs it, in a folder of the test's, with what it printed.
#pragma once

#include <juce_core/juce_core.h>

namespace osk::test
{
struct ProgramRun
{
    int status = -1;
    juce::String output;
};

inline ProgramRun runInFolder (const juce::StringArray& command, const juce::File& folder, int timeoutMs = 60000)
{
    juce::ChildProcess process;
    const auto previous = juce::File::getCurrentWorkingDirectory();
    folder.setAsCurrentWorkingDirectory();
    const bool started = process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    previous.setAsCurrentWorkingDirectory();

    ProgramRun run;
    if (! started)
        return run;

    run.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (timeoutMs);
    run.status = static_cast<int> (process.getExitCode());
    return run;
}
} // namespace osk::test
