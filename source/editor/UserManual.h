// Where the User Manual item looks for the manual, in this order: the documents folder (a copy the
// user put there stands first), then the copy installed with the plug-in or program that runs,
// found from the folder of its binary by the install's layout.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace osk::userManual
{
// The documents folder, then "Tarvik", "User Manuals", "OSK-QX3 Manual.pdf".
juce::File documentsCopy();

// Where an install put the manual for a binary of this wrapper in this folder: below the home
// folder when the bundle sits in the home folder's plug-in folder (a per-user install), else below
// the install's prefix. None for what is not installed (the command-line program, tests).
std::optional<juce::File> installedCopy (juce::AudioProcessor::WrapperType wrapper, const juce::File& binaryFolder);

// The folder of the binary that runs this code: the plug-in's shared object, or the program.
juce::File binaryFolder (juce::AudioProcessor::WrapperType wrapper);

// Every place looked in, the documents folder's copy first.
juce::Array<juce::File> places (juce::AudioProcessor::WrapperType wrapper, const juce::File& binaryFolder);

// What the user is told when none of `places` holds the manual: the documents folder's place as
// the message has always named it, then the installed copy's folder.
juce::String missingMessage (const juce::Array<juce::File>& places);
} // namespace osk::userManual
