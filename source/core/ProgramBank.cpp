// Programs, slots and the patch document.
#include "ProgramBank.h"

#include "PatchDocument.h"

#include <cmath>

namespace osk
{
namespace
{
// Host automation and the editor send 0 to 1; anything else (or a non-finite number) would turn
// into an unbounded or non-finite gain, so it is brought back into range here.
float sanitisedValue (int index, float value) noexcept
{
    if (! std::isfinite (value))
        return parameterDefault (index);

    return juce::jlimit (0.0f, 1.0f, value);
}

std::size_t slotIndex (int slot) noexcept
{
    return static_cast<std::size_t> (ProgramRecord::clampedSlot (slot));
}
} // namespace

ProgramBank::ProgramBank()
{
    for (int index = 0; index < numParameters; ++index)
        currentValues[static_cast<std::size_t> (index)].store (parameterDefault (index), std::memory_order_relaxed);
}

//==============================================================================
// Values

float ProgramBank::getParameter (int index) const noexcept
{
    if (! isValidParameterIndex (index))
        return 0.0f;

    return getProgram (getCurrentProgram()).values[slotIndex (current().activeSlot.load (std::memory_order_relaxed))]
        [static_cast<std::size_t> (index)].load (std::memory_order_relaxed);
}

void ProgramBank::setParameter (int index, float value) noexcept
{
    if (! isValidParameterIndex (index))
        return;

    const auto stored = sanitisedValue (index, value);
    const auto position = static_cast<std::size_t> (index);
    currentValues[position].store (stored, std::memory_order_relaxed);
    current().activeRow()[position].store (stored, std::memory_order_relaxed);
    parametersChanged.store (true, std::memory_order_relaxed);
}

void ProgramBank::setParameterNotifyingHost (int index, float value)
{
    if (! isValidParameterIndex (index))
        return;

    if (reportToHost)
        reportToHost (index, value);
    else
        setParameter (index, value);
}

float ProgramBank::getCurrentValue (int index) const noexcept
{
    if (! isValidParameterIndex (index))
        return 0.0f;

    return currentValues[static_cast<std::size_t> (index)].load (std::memory_order_relaxed);
}

//==============================================================================
// Programs and slots

ProgramRecord& ProgramBank::getProgram (int index) noexcept
{
    return programs[static_cast<std::size_t> (juce::jlimit (0, numPrograms - 1, index))];
}

const ProgramRecord& ProgramBank::getProgram (int index) const noexcept
{
    return programs[static_cast<std::size_t> (juce::jlimit (0, numPrograms - 1, index))];
}

void ProgramBank::setCurrentProgram (int index)
{
    if (index < 0 || index >= numPrograms)
        return;

    currentProgram.store (index, std::memory_order_relaxed);
    auto& row = current().activeRow();

    for (int parameter = 0; parameter < numParameters; ++parameter)
        setParameterNotifyingHost (parameter, row[static_cast<std::size_t> (parameter)].load (std::memory_order_relaxed));

    parametersChanged.store (true, std::memory_order_relaxed);
    slotChanged.store (true, std::memory_order_relaxed);
    presetChanged.store (true, std::memory_order_relaxed);
}

// The file name without extension of the active slot's preset path ("Vintage\Warm.to3p" is "Warm").
juce::String ProgramBank::getProgramName (int index) const
{
    if (index < 0 || index >= numPrograms)
        return {};

    const auto& program = getProgram (index);
    const auto& path = program.presetPath[slotIndex (program.activeSlot.load (std::memory_order_relaxed))];
    const auto fileName = path.fromLastOccurrenceOf ("\\", false, false).fromLastOccurrenceOf ("/", false, false);
    return fileName.containsChar ('.') ? fileName.upToLastOccurrenceOf (".", false, false) : fileName;
}

juce::String ProgramBank::getCurrentPresetName() const
{
    return getSlotPresetName (current().activeSlot.load (std::memory_order_relaxed));
}

void ProgramBank::setCurrentPresetName (const juce::String& path)
{
    auto& program = current();
    program.presetPath[slotIndex (program.activeSlot.load (std::memory_order_relaxed))] = path;
}

juce::String ProgramBank::getSlotPresetName (int slot) const
{
    return current().presetPath[slotIndex (slot)];
}

void ProgramBank::copySlot (int source, int destination)
{
    auto& program = current();
    auto& from = program.values[slotIndex (source)];
    auto& to = program.values[slotIndex (destination)];

    for (std::size_t index = 0; index < from.size(); ++index)
        to[index].store (from[index].load (std::memory_order_relaxed), std::memory_order_relaxed);
}

void ProgramBank::switchToSlot (int slot)
{
    current().activeSlot.store (ProgramRecord::clampedSlot (slot), std::memory_order_relaxed);

    for (int index = 0; index < numParameters; ++index)
        setParameterNotifyingHost (index, getParameter (index));

    presetChanged.store (true, std::memory_order_relaxed);
    parametersChanged.store (true, std::memory_order_relaxed);

    if (refreshHostDisplay)
        refreshHostDisplay();
}

//==============================================================================
// Writing the document

void ProgramBank::addValues (juce::XmlElement& parent, const ParameterRow& row) const
{
    for (int index = 0; index < numParameters; ++index)
        parent.addChildElement (patch::createValue (index, row[static_cast<std::size_t> (index)].load (std::memory_order_relaxed)).release());
}

std::unique_ptr<juce::XmlElement> ProgramBank::createChannel (const ProgramRecord& program, int slot) const
{
    auto channel = std::make_unique<juce::XmlElement> (patch::channelTag);
    channel->setAttribute ("channel", slot);
    channel->setAttribute ("presetPath", program.presetPath[slotIndex (slot)]);
    addValues (*channel, program.values[slotIndex (slot)]);
    return channel;
}

std::unique_ptr<juce::XmlElement> ProgramBank::createPatch (bool isPresetFile) const
{
    auto root = patch::createRoot();
    auto properties = patch::createProperties();

    if (isPresetFile)
    {
        const auto& program = current();
        addValues (*properties, program.values[slotIndex (program.activeSlot.load (std::memory_order_relaxed))]);
    }
    else
    {
        properties->setAttribute ("activePreset", getCurrentProgram());

        for (int index = 0; index < numPrograms; ++index)
        {
            const auto& program = getProgram (index);
            auto* preset = properties->createNewChildElement (patch::presetTag);
            preset->setAttribute ("preset", index);
            preset->setAttribute ("activeChannel", program.activeSlot.load (std::memory_order_relaxed));

            for (int slot = 0; slot < ProgramRecord::numSlots; ++slot)
                preset->addChildElement (createChannel (program, slot).release());
        }
    }

    root->addChildElement (properties.release());
    return root;
}

std::unique_ptr<juce::XmlElement> ProgramBank::createProgramPatch() const
{
    auto root = patch::createRoot();
    auto properties = patch::createProperties();
    const auto& program = current();
    properties->setAttribute ("activeChannel", program.activeSlot.load (std::memory_order_relaxed));

    for (int slot = 0; slot < ProgramRecord::numSlots; ++slot)
        properties->addChildElement (createChannel (program, slot).release());

    root->addChildElement (properties.release());
    return root;
}

//==============================================================================
// Reading the document

void ProgramBank::decodeValues (const juce::XmlElement& channel, ParameterRow& row)
{
    for (const auto* value : channel.getChildIterator())
    {
        const int index = patch::parameterIndexOf (*value);

        if (index >= 0)
            row[static_cast<std::size_t> (index)].store (patch::decodeValue (index, *value), std::memory_order_relaxed);
    }
}

int ProgramBank::loadPatch (std::unique_ptr<juce::XmlElement> document, bool isPresetFile)
{
    if (! patch::isPatch (document.get()))
        return notAPatch;

    return isPresetFile ? loadPresetFile (*document) : loadWholeState (*document);
}

// Presets, channels and values are taken by position. Anything beyond the 12 programs and two slots
// of the storage is ignored, and slot numbers are clamped into it.
int ProgramBank::loadWholeState (const juce::XmlElement& root)
{
    for (const auto* child : root.getChildIterator())
    {
        int selectedProgram = 0;
        int selectedSlot = 0;

        if (patch::isProperties (*child))
        {
            const int active = patch::attributeInteger (*child, 3);
            int programIndex = 0;

            for (const auto* preset : child->getChildIterator())
            {
                if (programIndex >= numPrograms)
                    break;

                auto& program = getProgram (programIndex);
                const int storedSlot = patch::attributeInteger (*preset, 1);
                program.activeSlot.store (ProgramRecord::clampedSlot (storedSlot), std::memory_order_relaxed);
                int slot = 0;

                for (const auto* channel : preset->getChildIterator())
                {
                    if (slot >= ProgramRecord::numSlots)
                        break;

                    program.presetPath[static_cast<std::size_t> (slot)] = patch::attributeText (*channel, 1);

                    if (active == programIndex && storedSlot == slot)
                    {
                        selectedProgram = programIndex;
                        selectedSlot = slot;
                    }

                    decodeValues (*channel, program.values[static_cast<std::size_t> (slot)]);
                    ++slot;
                }

                ++programIndex;
            }
        }

        currentProgram.store (selectedProgram, std::memory_order_relaxed);
        current().activeSlot.store (selectedSlot, std::memory_order_relaxed);
        setCurrentProgram (selectedProgram);
    }

    return wholeStateLoaded;
}

int ProgramBank::loadPresetFile (const juce::XmlElement& root)
{
    const juce::XmlElement* properties = nullptr;

    for (const auto* child : root.getChildIterator())
    {
        if (patch::isProperties (*child))
        {
            properties = child;
            break;
        }
    }

    if (properties == nullptr)
        return notAPatch;

    if (patch::attributeText (*properties, 0) != patch::productId)
        return otherProduct;

    for (const auto* value : properties->getChildIterator())
    {
        const int index = patch::parameterIndexOf (*value);

        if (index >= 0)
            setParameterNotifyingHost (index, patch::decodeValue (index, *value));
    }

    return patch::attributeText (*properties, 2).getDoubleValue() > 1.0 ? newerPresetLoaded : presetLoaded;
}

bool ProgramBank::loadProgramPatch (std::unique_ptr<juce::XmlElement> document)
{
    if (! patch::isPatch (document.get()))
        return false;

    for (const auto* child : document->getChildIterator())
    {
        if (patch::isProperties (*child))
        {
            auto& program = current();
            program.activeSlot.store (ProgramRecord::clampedSlot (patch::attributeInteger (*child, 3)), std::memory_order_relaxed);
            int slot = 0;

            for (const auto* channel : child->getChildIterator())
            {
                if (slot >= ProgramRecord::numSlots)
                    break;

                program.presetPath[static_cast<std::size_t> (slot)] = patch::attributeText (*channel, 1);
                decodeValues (*channel, program.values[static_cast<std::size_t> (slot)]);
                ++slot;
            }
        }

        setCurrentProgram (getCurrentProgram());
    }

    return true;
}

bool ProgramBank::differsFromPatch (std::unique_ptr<juce::XmlElement> document) const
{
    if (! patch::isPatch (document.get()))
        return false;

    for (const auto* child : document->getChildIterator())
    {
        if (! patch::isProperties (*child))
            continue;

        for (const auto* value : child->getChildIterator())
        {
            const int index = patch::parameterIndexOf (*value);

            if (index < 0)
                continue;

            float now = getParameter (index);

            if (parameterTable[static_cast<std::size_t> (index)].kind == ParameterKind::toggle && now > 0.0f)
                now = 1.0f;

            if (! (std::abs (patch::decodeValue (index, *value) - now) < 0.00001f))
                return true;
        }
    }

    return false;
}
} // namespace osk
