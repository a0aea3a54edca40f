// The desktop's opener.
#include "DesktopOpener.h"

namespace osk
{
DesktopOpener::~DesktopOpener()
{
    reap();
}

juce::StringArray DesktopOpener::commandFor (const juce::String& target)
{
    return { "xdg-open", target };
}

bool DesktopOpener::open (const juce::String& target)
{
    reap();

#if JUCE_LINUX || JUCE_BSD
    auto process = std::make_unique<juce::ChildProcess>();

    // No output is read: the opener's own messages go nowhere.
    if (! process->start (commandFor (target), 0))
        return false;

    running = std::move (process);
    return true;
#else
    // Elsewhere JUCE hands the target to the system's document opener without a shell.
    return juce::URL::isProbablyAWebsiteURL (target) ? juce::URL (target).launchInDefaultBrowser()
                                                     : juce::File (target).startAsProcess();
#endif
}

void DesktopOpener::reap()
{
    // isRunning collects an opener that has finished; one still running is left to finish alone.
    if (running != nullptr && ! running->isRunning())
        running.reset();
}
} // namespace osk
