// The editor's parts are tested without a window: JUCE's GUI classes need its message manager, not a display.
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    // No display, for this program and the ones it starts: with DISPLAY unset or empty JUCE opens
    // ":0.0", which may be the Xvfb of a window test running beside it, whose end would kill it.
    // A name that is no display makes JUCE open none.
    ::setenv ("DISPLAY", "none", 1);
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
