// An editor on a home folder of its own for each test, so that the preset folder, the manual's
// place and everything the overlays write are the test's alone, even while other tests run at the
// same time. The message loop is run where JUCE delivers something asynchronously.
#pragma once

#include "editor/OSK_QX3AudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace osk
{
class EditorSandbox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previousHome = std::getenv ("HOME");
        home = juce::File::createTempFile ("editor-home");
        ASSERT_TRUE (home.createDirectory().wasOk());
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        presets = PresetLibrary::defaultFolder();
        ASSERT_TRUE (presets.isAChildOf (home));
        ASSERT_TRUE (presets.createDirectory().wasOk());
        ASSERT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);

        editor = std::make_unique<OSK_QX3AudioProcessorEditor> (processor);
        editor->timerCallback();
    }

    void TearDown() override
    {
        editor.reset();
        home.deleteRecursively();

        if (previousHome.isNotEmpty())
            ::setenv ("HOME", previousHome.toRawUTF8(), 1);
    }

    // Delivers what JUCE posts: button clicks from triggerClick, the browser's listing.
    static void runMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (30); }

    // A preset file as the processor writes it, holding `inputVol`, at a path relative to the preset folder.
    juce::File writePreset (const juce::String& path, float inputVol = 0.8f) const
    {
        OSK_QX3AudioProcessor source;
        source.setParameterNotifyingHost (inputVolIndex, inputVol);
        const auto file = presets.getChildFile (path);
        EXPECT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        EXPECT_TRUE (source.createPatch (true)->writeTo (file));
        return file;
    }

    static juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    // The overlay whose turn it is to take clicks, or nullptr.
    static juce::Component* modal() { return juce::Component::getCurrentlyModalComponent(); }

    TarvikOskQX3PresetBrowser& browser() { return editor->getSavePresetBrowser(); }
    TarvikAlertComponent& alert() { return editor->getAlert(); }

    juce::String previousHome;
    juce::File home, presets;
    OSK_QX3AudioProcessor processor;
    std::unique_ptr<OSK_QX3AudioProcessorEditor> editor;
};
} // namespace osk
