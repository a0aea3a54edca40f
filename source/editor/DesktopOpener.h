// Opens a document or a web address with the desktop's own application. On Linux the target goes
// to xdg-open as one argument of its own, never through a shell, so no character in a path can
// become a command. A finished opener is collected without waiting: by its owner's timer, at the
// next opening or when the opener goes.
#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace osk
{
class DesktopOpener
{
public:
    DesktopOpener() = default;
    ~DesktopOpener();

    // The program and its arguments that open `target` (a file's full path or an address).
    static juce::StringArray commandFor (const juce::String& target);

    // False when the opener could not be started; what the desktop then does is not known here.
    bool open (const juce::String& target);

    // Collects an opener that has finished, so none lingers as a zombie; never waits.
    void reap();

private:
    std::unique_ptr<juce::ChildProcess> running;

    JUCE_DECLARE_NON_COPYABLE (DesktopOpener)
};
} // namespace osk
