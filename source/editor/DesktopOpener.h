// Opens a document or a web address with the desktop's own application. On Linux the target goes
// to xdg-open as one argument of its own, never through a shell, so no character in a path can
// become a command. The opener is reaped without waiting, at the next opening or when it goes.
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

private:
    void reap();

    std::unique_ptr<juce::ChildProcess> running;

    JUCE_DECLARE_NON_COPYABLE (DesktopOpener)
};
} // namespace osk
