// The patch document: names, value encoding, and the writers and readers of its three forms.
#include "PatchDocument.h"

#include "NumberText.h"
#include "Parameters.h"
#include "ProductIdentity.h"

#include <cmath>
#include <limits>

namespace osk::patch
{
namespace
{
// The index must lie in 0..numParameters - 1, since the table is read without a check; -1 from
// parameterIndexOf has to be filtered out first, as the readers below do.
ParameterKind kindOf (int index)
{
    return parameterTable[static_cast<std::size_t> (index)].kind;
}

// N of a selector with N + 1 positions.
int selectorSteps (int index)
{
    return selectorPositionCount (index) - 1;
}

// A value's number as JUCE writes it ("0.50000", "3"): no number reads as 0, one too large or
// too small to hold as NaN (which becomes the default).
double readNumber (const juce::String& text)
{
    double number = 0.0;

    switch (readLeadingNumber (text.toStdString(), number))
    {
        case NumberRead::number: return number;
        case NumberRead::none: return 0.0;
        case NumberRead::outOfRange: break;
    }

    return std::numeric_limits<double>::quiet_NaN();
}

// The last step for numeric values, so a stored row receives a finite number in 0..1: 2.25 becomes
// 1.0 and -0.5 becomes 0.0.
float inRange (int index, double decoded)
{
    // This has to come before the clamp: NaN compares false with both limits, so jlimit would pass
    // it through unchanged.
    if (! std::isfinite (decoded))
        return parameterDefault (index);

    return juce::jlimit (0.0f, 1.0f, static_cast<float> (decoded));
}
} // namespace

bool isPatch (const juce::XmlElement* document)
{
    return document != nullptr && document->hasTagName (rootTag);
}

bool isProperties (const juce::XmlElement& element)
{
    return element.hasTagName (propertiesTag);
}

std::unique_ptr<juce::XmlElement> createRoot()
{
    auto root = std::make_unique<juce::XmlElement> (rootTag);
    root->setAttribute ("version", "1.0");
    root->createNewChildElement (deviceNameTag)->addTextElement (identity::productName);
    return root;
}

std::unique_ptr<juce::XmlElement> createProperties()
{
    // The order of these calls is part of the format, because readers take attributes by index:
    // the product id must stay at 0 and the preset version at 2. The next attribute a caller adds
    // lands at 3, which is position::propertiesActive.
    auto properties = std::make_unique<juce::XmlElement> (propertiesTag);
    properties->setAttribute ("deviceProductID", identity::productId);
    properties->setAttribute ("deviceVersion", identity::version);
    properties->setAttribute ("presetVersion", presetVersion);
    return properties;
}

std::unique_ptr<juce::XmlElement> createValue (int index, float value)
{
    auto element = std::make_unique<juce::XmlElement> (valueTag);
    // Set before "type" so that it is attribute 0, where parameterIndexOf looks for it.
    element->setAttribute ("property", juce::String (parameterIdentifier (index)));

    switch (kindOf (index))
    {
        case ParameterKind::toggle:
            element->setAttribute ("type", "boolean");
            element->addTextElement (isSwitchOn (value) ? "true" : "false");
            break;

        case ParameterKind::selector:
        {
            element->setAttribute ("type", "number");
            element->addTextElement (juce::String (selectorPosition (index, value)));
            break;
        }

        case ParameterKind::level:
        case ParameterKind::amount:
            element->setAttribute ("type", "number");
            element->addTextElement (formatFiveDecimals (static_cast<double> (value)));
            break;
    }

    return element;
}

// A linear search over the identifiers. The element's tag is not tested, so callers rely on -1 to
// skip children that store no known parameter.
int parameterIndexOf (const juce::XmlElement& value)
{
    const auto identifier = attributeText (value, position::valueProperty);

    for (int index = 0; index < numParameters; ++index)
        if (identifier == juce::String (parameterIdentifier (index)))
            return index;

    return -1;
}

float decodeValue (int index, const juce::XmlElement& value)
{
    const auto text = value.getAllSubText();

    switch (kindOf (index))
    {
        case ParameterKind::toggle:
            // Only the exact lower-case text "true" switches on; "True", "1" or an empty element
            // read as off.
            return text == "true" ? 1.0f : 0.0f;

        case ParameterKind::selector:
            // The inverse of the position written by createValue: position / N. With five
            // positions N is 4, so "3" gives 0.75, while "9" gives 2.25 and is clamped to 1.0.
            // With a single position N is 0, the division is not finite, and inRange returns the
            // default.
            return inRange (index, static_cast<double> (static_cast<float> (readNumber (text)) / static_cast<float> (selectorSteps (index))));

        case ParameterKind::level:
        case ParameterKind::amount:
            return inRange (index, readNumber (text));
    }

    // Reached only for a kind that none of the cases above handles.
    return parameterDefault (index);
}

juce::String attributeText (const juce::XmlElement& element, int position)
{
    return position < element.getNumAttributes() ? element.getAttributeValue (position) : juce::String();
}

int attributeInteger (const juce::XmlElement& element, int position)
{
    long long number = 0;
    // Read as a 64-bit number first, so one that fits there but not in an int is clamped instead
    // of wrapping: "3000000000" gives 2147483647. Any result other than a number gives 0.
    const bool read = readLeadingNumber (attributeText (element, position).toStdString(), number) == NumberRead::number;
    return read ? static_cast<int> (juce::jlimit<long long> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), number)) : 0;
}

juce::String formatFiveDecimals (double x)
{
    if (! std::isfinite (x))
        return "0.00000";

    // Works on the magnitude in units of 0.00001, so halves round away from zero for both signs.
    // For 0.00123 this gives 123 units, hence whole 0 and fraction 123.
    const auto units = static_cast<long long> (std::floor (std::fabs (x) * 100000.0 + 0.5));
    const auto whole = juce::String (units / 100000);
    // The padding keeps the leading zeros of the fraction: 123 becomes "00123", and the result
    // "0.00123" rather than "0.123".
    const auto fraction = juce::String (units % 100000).paddedLeft ('0', 5);
    // The sign comes from x and not from the rounded units, so a tiny negative such as -0.000001
    // is written "-0.00000".
    return (x < 0.0 ? "-" : "") + whole + "." + fraction;
}

//==============================================================================
// The three forms of the document

namespace
{
// Clamps before the cast; a negative slot cast directly would become a huge index.
std::size_t slotOf (int slot) noexcept
{
    return static_cast<std::size_t> (ProgramRecord::clampedSlot (slot));
}

// Shared by channels and preset files. Each createValue result is released into the parent, which
// then owns and deletes it.
void addValues (juce::XmlElement& parent, const ParameterRow& row)
{
    for (int index = 0; index < numParameters; ++index)
        parent.addChildElement (createValue (index, row[static_cast<std::size_t> (index)].load (std::memory_order_relaxed)).release());
}

std::unique_ptr<juce::XmlElement> createChannel (const ProgramRecord& program, int slot)
{
    auto channel = std::make_unique<juce::XmlElement> (channelTag);
    channel->setAttribute ("channel", slot);
    // Must remain the second attribute, since readers fetch the path at
    // position::channelPresetPath, which is 1.
    channel->setAttribute ("presetPath", program.presetPath[slotOf (slot)]);
    addValues (*channel, program.values[slotOf (slot)]);
    return channel;
}

// Values are matched by identifier, so their order is free. A parameter the channel does not
// mention keeps what the row already held, and of two values for the same parameter the later one
// wins.
void decodeValues (const juce::XmlElement& channel, ParameterRow& row)
{
    for (const auto* value : channel.getChildIterator())
    {
        const int index = parameterIndexOf (*value);

        if (index >= 0)
            row[static_cast<std::size_t> (index)].store (decodeValue (index, *value), std::memory_order_relaxed);
    }
}

// After the attributes every reader takes by position, and only where they differ from what a
// document without them means, so a Standard document is what it always was.
void addProcessingOptions (juce::XmlElement& properties, const ProgramBank& bank, bool isPresetFile)
{
    if (bank.quality.load (std::memory_order_relaxed) == Quality::high)
        properties.setAttribute (qualityAttribute, highText);

    if (! isPresetFile && bank.highWhenOffline.load (std::memory_order_relaxed))
        properties.setAttribute (offlineQualityAttribute, highText);
}

bool namesHigh (const juce::XmlElement& properties, const char* attribute)
{
    return properties.getStringAttribute (attribute).equalsIgnoreCase (highText);
}

// A missing attribute is stored as Standard or off, so loading replaces the bank's previous choice
// instead of keeping it. A preset file leaves highWhenOffline untouched.
void readProcessingOptions (ProgramBank& bank, const juce::XmlElement& properties, bool isPresetFile)
{
    bank.quality.store (namesHigh (properties, qualityAttribute) ? Quality::high : Quality::standard, std::memory_order_relaxed);

    if (! isPresetFile)
        bank.highWhenOffline.store (namesHigh (properties, offlineQualityAttribute), std::memory_order_relaxed);
}

// Presets, channels and values are taken by position. Anything beyond the 12 programs and two slots
// of the storage is ignored, and slot numbers are clamped into it.
int loadWholeState (ProgramBank& bank, const juce::XmlElement& root)
{
    for (const auto* child : root.getChildIterator())
    {
        // The selection starts again at program 0, slot 0 for every child of the root and is
        // applied at the end of each pass, so the child that comes last decides. Writers append
        // "Properties" last for this reason.
        int selectedProgram = 0;
        int selectedSlot = 0;

        if (isProperties (*child))
        {
            readProcessingOptions (bank, *child, false);
            const int active = attributeInteger (*child, position::propertiesActive);
            int programIndex = 0;

            for (const auto* preset : child->getChildIterator())
            {
                if (programIndex >= ProgramBank::numPrograms)
                    break;

                auto& program = bank.getProgram (programIndex);
                // Kept as read for the comparison below; only the copy stored in the program is
                // clamped.
                const int storedSlot = attributeInteger (*preset, position::presetActiveChannel);
                program.activeSlot.store (ProgramRecord::clampedSlot (storedSlot), std::memory_order_relaxed);
                int slot = 0;

                for (const auto* channel : preset->getChildIterator())
                {
                    if (slot >= ProgramRecord::numSlots)
                        break;

                    program.presetPath[static_cast<std::size_t> (slot)] = attributeText (*channel, position::channelPresetPath);

                    // The selection moves only when the named program and slot are actually met.
                    // With activePreset 4 and activeChannel 1, the second channel of the fifth
                    // preset selects program 4, slot 1; if no channel matches, it stays at 0 and
                    // 0.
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

        bank.getProgram (selectedProgram).activeSlot.store (selectedSlot, std::memory_order_relaxed);
        bank.setCurrentProgram (selectedProgram);
    }

    return wholeStateLoaded;
}

int loadPresetFile (ProgramBank& bank, const juce::XmlElement& root)
{
    const juce::XmlElement* properties = nullptr;

    for (const auto* child : root.getChildIterator())
    {
        if (isProperties (*child))
        {
            properties = child;
            break;
        }
    }

    if (properties == nullptr)
        return notAPatch;

    // Checked before anything is stored, so a preset of another product leaves the bank unchanged.
    if (attributeText (*properties, position::propertiesProductId) != identity::productId)
        return otherProduct;

    readProcessingOptions (bank, *properties, true);

    for (const auto* value : properties->getChildIterator())
    {
        const int index = parameterIndexOf (*value);

        // Goes through the bank's parameter path instead of writing a row directly, so the host
        // can be told of each change. Parameters absent from the file are not set.
        if (index >= 0)
            bank.setParameterNotifyingHost (index, decodeValue (index, *value));
    }

    // A newer version is still loaded in full; only the result tells the caller. "1.0" or a
    // missing version gives presetLoaded, "1.1" gives newerPresetLoaded, and a version out of
    // range reads as NaN, which compares false and gives presetLoaded.
    return readNumber (attributeText (*properties, position::propertiesPresetVersion)) > 1.0 ? newerPresetLoaded : presetLoaded;
}
} // namespace

std::unique_ptr<juce::XmlElement> createPatch (const ProgramBank& bank, bool isPresetFile)
{
    auto root = createRoot();
    auto properties = createProperties();

    if (isPresetFile)
    {
        const auto& program = bank.getProgram (bank.getCurrentProgram());
        addValues (*properties, program.values[slotOf (program.activeSlot.load (std::memory_order_relaxed))]);
    }
    else
    {
        // Added directly after the three fixed attributes so that it takes index 3; the options
        // added further down are found by name and may follow it.
        properties->setAttribute ("activePreset", bank.getCurrentProgram());

        for (int index = 0; index < ProgramBank::numPrograms; ++index)
        {
            const auto& program = bank.getProgram (index);
            auto* preset = properties->createNewChildElement (presetTag);
            preset->setAttribute ("preset", index);
            preset->setAttribute ("activeChannel", program.activeSlot.load (std::memory_order_relaxed));

            for (int slot = 0; slot < ProgramRecord::numSlots; ++slot)
                preset->addChildElement (createChannel (program, slot).release());
        }
    }

    addProcessingOptions (*properties, bank, isPresetFile);
    root->addChildElement (properties.release());
    return root;
}

// Carries no processing options, and loadProgramPatch reads none, so moving a program this way
// leaves the bank's quality settings alone.
std::unique_ptr<juce::XmlElement> createProgramPatch (const ProgramBank& bank)
{
    auto root = createRoot();
    auto properties = createProperties();
    const auto& program = bank.getProgram (bank.getCurrentProgram());
    // Takes index 3, the place "activePreset" has in a whole state; loadProgramPatch reads it
    // there.
    properties->setAttribute ("activeChannel", program.activeSlot.load (std::memory_order_relaxed));

    for (int slot = 0; slot < ProgramRecord::numSlots; ++slot)
        properties->addChildElement (createChannel (program, slot).release());

    root->addChildElement (properties.release());
    return root;
}

int loadPatch (ProgramBank& bank, std::unique_ptr<juce::XmlElement> document, bool isPresetFile)
{
    if (! isPatch (document.get()))
        return notAPatch;

    // The form is not detected from the content: the caller has to pass the same isPresetFile the
    // document was written with.
    return isPresetFile ? loadPresetFile (bank, *document) : loadWholeState (bank, *document);
}

bool loadProgramPatch (ProgramBank& bank, std::unique_ptr<juce::XmlElement> document)
{
    if (! isPatch (document.get()))
        return false;

    for (const auto* child : document->getChildIterator())
    {
        if (isProperties (*child))
        {
            auto& program = bank.getProgram (bank.getCurrentProgram());
            program.activeSlot.store (ProgramRecord::clampedSlot (attributeInteger (*child, position::propertiesActive)), std::memory_order_relaxed);
            int slot = 0;

            for (const auto* channel : child->getChildIterator())
            {
                if (slot >= ProgramRecord::numSlots)
                    break;

                program.presetPath[static_cast<std::size_t> (slot)] = attributeText (*channel, position::channelPresetPath);
                decodeValues (*channel, program.values[static_cast<std::size_t> (slot)]);
                ++slot;
            }
        }

        bank.setCurrentProgram (bank.getCurrentProgram());
    }

    // True says only that the root tag matched, not that any value was found.
    return true;
}

bool differsFromPatch (const ProgramBank& bank, std::unique_ptr<juce::XmlElement> document)
{
    // A missing or foreign document counts as no difference.
    if (! isPatch (document.get()))
        return false;

    for (const auto* child : document->getChildIterator())
    {
        if (! isProperties (*child))
            continue;

        // Looks at values directly below "Properties", which is the layout of a preset file.
        // Parameters the document does not mention are not compared.
        for (const auto* value : child->getChildIterator())
        {
            const int index = parameterIndexOf (*value);

            if (index < 0)
                continue;

            float now = bank.getParameter (index);

            // A decoded switch is exactly 0 or 1, so a held 0.3 must become 1 before it can equal
            // a stored "true".
            if (parameterTable[static_cast<std::size_t> (index)].kind == ParameterKind::toggle && now > 0.0f)
                now = 1.0f;

            // Five-decimal rounding moves a value by at most about 0.000005, so 0.123456 stored as
            // "0.12346" still counts as the same. Written as a negated "less than" so that a NaN
            // difference counts as a change.
            if (! (std::abs (decodeValue (index, *value) - now) < sameValueTolerance))
                return true;
        }
    }

    return false;
}
} // namespace osk::patch
