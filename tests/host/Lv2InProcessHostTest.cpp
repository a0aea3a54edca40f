// The built LV2 binary driven as a minimal LV2 host drives it, with the features chosen here: the
// control port's patch:Get answered with every parameter's value, and hosts without bounded block
// lengths served by processing long runs in pieces.
#include "core/OSK_QX3AudioProcessor.h"
#include "core/Parameters.h"
#include "support/ModuleAllocationCounter.h"

#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/urid/urid.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <memory>
#include <tuple>
#include <vector>

namespace
{
constexpr const char* pluginUri = "urn:tarvik:osk-qx3";
constexpr double sampleRate = 44100.0;

// The ports as the bundle's dsp.ttl numbers them.
enum Port : uint32_t { audioIn1 = 0, audioIn2, audioOut1, audioOut2, controlIn, notifyOut, latency, freeWheeling, enabled, firstParameter };

// Hands out the numeric ids that stand for URIs. The feature below carries the address of this
// object, so the map must stay where it was built while the plug-in or the forge can still call
// it.
class UridMap
{
public:
    LV2_URID map (const std::string& uri)
    {
        // The new id is computed before the insertion and starts at 1, as LV2 keeps 0 for "no id".
        // The first URI gets 1, the second 2, and asking for the first again returns 1, because
        // emplace leaves an existing entry alone.
        const auto [it, added] = urids.emplace (uri, static_cast<LV2_URID> (urids.size() + 1));
        return it->second;
    }

    // LV2 takes a plain C function pointer, so the lambda captures nothing and finds its object
    // through the handle.
    LV2_URID_Map feature { this, [] (LV2_URID_Map_Handle handle, const char* uri)
                           { return static_cast<UridMap*> (handle)->map (uri); } };

private:
    std::map<std::string, LV2_URID> urids;
};

// Builds the property URI used in messages; run() returns its values under the same strings, so
// tests look answers up with this.
std::string parameterUri (int index) { return std::string (pluginUri) + ":" + osk::parameterIdentifier (index); }

// A normalised value as the parameter's control port carries it: a level in decibels, an amount on
// its scale of 0 to 10, a switch or selector as it is.
float portValue (int index, float normalised) { return osk::displayRange (index).valueAt (normalised); }

// Loads the binary on the first call and keeps the result, a failure included. The library is
// never closed, so the descriptor stays valid for every instance of the run.
const LV2_Descriptor* descriptor()
{
    static const LV2_Descriptor* found = []() -> const LV2_Descriptor*
    {
        // RTLD_NOW resolves all functions here, so a missing one gives a null library instead of
        // stopping a test halfway.
        void* library = dlopen (OSK_LV2_BINARY, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return nullptr;

        LV2_Descriptor_Function function = nullptr;
        auto* symbol = dlsym (library, "lv2_descriptor");
        // Copies the bits, since a cast from an object pointer to a function pointer is only
        // conditionally supported in C++. A symbol that was not found stays null and the loop
        // below does not start.
        std::memcpy (&function, &symbol, sizeof (function));

        // The library returns null past its last plug-in, so the search needs no count; that null
        // is also the answer when no URI matches.
        for (uint32_t index = 0; function != nullptr; ++index)
        {
            const auto* candidate = function (index);
            if (candidate == nullptr || std::strcmp (candidate->URI, pluginUri) == 0)
                return candidate;
        }
        return nullptr;
    }();
    return found;
}

// What the host tells the plug-in about block lengths. The feature and the two lengths are
// independent, so a case can promise bounded blocks and still run longer ones.
struct HostOptions
{
    bool boundedBlockLength;
    int32_t maxBlockLength;     // 0: not announced
    int32_t nominalBlockLength; // 0: not announced
};

// One instance with its own port buffers, run a block at a time.
class Lv2Instance
{
public:
    explicit Lv2Instance (const HostOptions& hostOptions)
    {
        const auto intType = urids.map (LV2_ATOM__Int);
        int32Values = { hostOptions.maxBlockLength, hostOptions.nominalBlockLength, static_cast<int32_t> (portCapacity) };
        const auto addOption = [&] (const char* key, const int32_t& value)
        {
            options.push_back ({ LV2_OPTIONS_INSTANCE, 0, urids.map (key), sizeof (int32_t), intType, &value });
        };
        if (hostOptions.maxBlockLength > 0)
            addOption (LV2_BUF_SIZE__maxBlockLength, int32Values[0]);
        if (hostOptions.nominalBlockLength > 0)
            addOption (LV2_BUF_SIZE__nominalBlockLength, int32Values[1]);
        addOption (LV2_BUF_SIZE__sequenceSize, int32Values[2]);
        options.push_back ({ LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr });

        mapFeature = { LV2_URID__map, &urids.feature };
        optionsFeature = { LV2_OPTIONS__options, options.data() };
        boundedFeature = { LV2_BUF_SIZE__boundedBlockLength, nullptr };
        features = { &mapFeature, &optionsFeature };
        if (hostOptions.boundedBlockLength)
            features.push_back (&boundedFeature);
        features.push_back (nullptr);

        lv2_atom_forge_init (&forge, &urids.feature);

        if (descriptor() != nullptr)
            handle = descriptor()->instantiate (descriptor(), sampleRate, OSK_LV2_BUNDLE, features.data());

        if (handle != nullptr)
        {
            descriptor()->connect_port (handle, controlIn, controlBuffer.data());
            descriptor()->connect_port (handle, notifyOut, notifyBuffer.data());
            descriptor()->connect_port (handle, latency, &latencyValue);
            descriptor()->connect_port (handle, freeWheeling, &freeWheelingValue);
            descriptor()->connect_port (handle, enabled, &enabledValue);

            for (int index = 0; index < osk::numParameters; ++index)
            {
                parameterPorts[static_cast<std::size_t> (index)] = portValue (index, osk::parameterDefault (index));
                descriptor()->connect_port (handle, firstParameter + static_cast<uint32_t> (index), &parameterPorts[static_cast<std::size_t> (index)]);
            }
            descriptor()->activate (handle);
        }
        startMessages();
    }

    // Deactivation has to come before cleanup. Both happen while the members still exist, so the
    // connected buffers and the features outlive the instance.
    ~Lv2Instance()
    {
        if (handle != nullptr)
        {
            descriptor()->deactivate (handle);
            descriptor()->cleanup (handle);
        }
    }

    // The features, the options, the forge and the plug-in's ports hold addresses inside this
    // object, and a copy would also clean up the same handle twice.
    Lv2Instance (const Lv2Instance&) = delete;
    Lv2Instance& operator= (const Lv2Instance&) = delete;

    bool isLoaded() const { return handle != nullptr; }

    // The room the notify port offers each run, as hosts with small event buffers do.
    void limitNotifyPort (std::size_t bytes) { notifyCapacity = bytes; }

    // Counts the plug-in's allocations inside run() from now on.
    void countAllocations (osk::test::ModuleAllocationCounter& counter) { allocationCounter = &counter; }
    // The sum over the runs since countAllocations(), not the count of the last run.
    std::size_t allocationsInRun() const { return runAllocations; }

    // The value of the parameter's control port, in the port's units, as a host's automation or
    // generic control sets it.
    void setPort (int index, float value) { parameterPorts[static_cast<std::size_t> (index)] = value; }

    // The run after the next activation starts at the values the ports then hold.
    void reactivate()
    {
        descriptor()->deactivate (handle);
        descriptor()->activate (handle);
    }

    // Appends a patch:Set to the sequence that the next run() delivers. Calls add up in order, so
    // several parameters can change in one block.
    void sendSet (int index, float value)
    {
        // Every message is stamped with frame 0, which keeps the sequence in time order whatever
        // number is sent and makes it valid even for a block of one sample.
        lv2_atom_forge_frame_time (&forge, 0);
        LV2_Atom_Forge_Frame frame;
        lv2_atom_forge_object (&forge, &frame, 0, urids.map (LV2_PATCH__Set));
        lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__property));
        lv2_atom_forge_urid (&forge, urids.map (parameterUri (index)));
        lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__value));
        lv2_atom_forge_float (&forge, value);
        lv2_atom_forge_pop (&forge, &frame);
    }

    // Without an index, asks for every value.
    void sendGet (int index = -1)
    {
        // With no property in the object the request is for everything; the property is added
        // below only for an index of 0 or more.
        lv2_atom_forge_frame_time (&forge, 0);
        LV2_Atom_Forge_Frame frame;
        lv2_atom_forge_object (&forge, &frame, 0, urids.map (LV2_PATCH__Get));
        if (index >= 0)
        {
            lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__property));
            lv2_atom_forge_urid (&forge, urids.map (parameterUri (index)));
        }
        lv2_atom_forge_pop (&forge, &frame);
    }

    // Runs one block over the given stereo input, in place, delivering the messages sent since the
    // last run; returns the patch:Set messages on the notify port, property URI to value.
    std::map<std::string, float> run (std::vector<float>& left, std::vector<float>& right)
    {
        // Closes the sequence that startMessages() opened, so that the plug-in reads a complete
        // one.
        lv2_atom_forge_pop (&forge, &sequenceFrame);

        auto* notify = reinterpret_cast<LV2_Atom_Sequence*> (notifyBuffer.data());
        // Before a run, the size of an output port's atom tells the plug-in how much room follows
        // the atom header: 16384 - 8 = 16376 bytes at full capacity. The plug-in overwrites the
        // header with what it wrote, so size and type are set again for each run.
        notify->atom.size = static_cast<uint32_t> (notifyCapacity - sizeof (LV2_Atom));
        notify->atom.type = urids.map (LV2_ATOM__Chunk);

        // The plug-in writes to buffers of its own length here, which are copied back over the
        // input afterwards. They last for this call only, which is why the audio ports are
        // connected anew each time.
        std::vector<float> outLeft (left.size()), outRight (right.size());
        descriptor()->connect_port (handle, audioIn1, left.data());
        descriptor()->connect_port (handle, audioIn2, right.data());
        descriptor()->connect_port (handle, audioOut1, outLeft.data());
        descriptor()->connect_port (handle, audioOut2, outRight.data());
        // Only the plug-in's run() lies inside the counted call, so the vectors and maps this host
        // allocates do not add to the sum.
        if (allocationCounter != nullptr)
            runAllocations += allocationCounter->during ([&] { descriptor()->run (handle, static_cast<uint32_t> (left.size())); });
        else
            descriptor()->run (handle, static_cast<uint32_t> (left.size()));
        left = outLeft;
        right = outRight;

        // Keyed by property, so if one block sets a property twice, the later value remains.
        std::map<std::string, float> values;
        const auto setType = urids.map (LV2_PATCH__Set), floatType = urids.map (LV2_ATOM__Float);
        LV2_ATOM_SEQUENCE_FOREACH (notify, event)
        {
            const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
            // The type is tested first: the body may be read as an object only once the event is
            // known to hold one.
            if (event->body.type != urids.map (LV2_ATOM__Object) || object->body.otype != setType)
                continue;

            const LV2_Atom* property = nullptr;
            const LV2_Atom* value = nullptr;
            // A key that the object lacks leaves its pointer null, and the final 0 ends the
            // argument list. Messages without both keys, or with a value that is not a float, are
            // passed over.
            lv2_atom_object_get (object, urids.map (LV2_PATCH__property), &property, urids.map (LV2_PATCH__value), &value, 0);
            if (property != nullptr && value != nullptr && value->type == floatType)
                values[uriOf (reinterpret_cast<const LV2_Atom_URID*> (property)->body)] = reinterpret_cast<const LV2_Atom_Float*> (value)->body;
        }

        // Starts an empty sequence only now that the plug-in has read the old one, so nothing is
        // delivered twice and new messages can be sent at once.
        startMessages();
        return values;
    }

private:
    void startMessages()
    {
        // Writing restarts at the beginning of the control buffer, so all messages for one block
        // share its capacity.
        lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (controlBuffer.data()), portCapacity);
        lv2_atom_forge_sequence_head (&forge, &sequenceFrame, 0);
    }

    // Turns an id back into a URI by mapping each parameter's URI and comparing. An id of no
    // parameter still gets an entry, so a stray message shows in the size of the result.
    std::string uriOf (LV2_URID urid)
    {
        for (int index = 0; index < osk::numParameters; ++index)
            if (urids.map (parameterUri (index)) == urid)
                return parameterUri (index);
        return "unknown";
    }

    // The size in bytes of both event buffers, also announced to the plug-in as the sequence size.
    static constexpr std::size_t portCapacity = 16384;

    UridMap urids;
    std::vector<int32_t> int32Values;
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature {}, optionsFeature {}, boundedFeature {};
    std::vector<const LV2_Feature*> features;
    LV2_Handle handle = nullptr;
    // 64-bit elements: atoms are 8-byte aligned.
    std::vector<uint64_t> controlBuffer = std::vector<uint64_t> (portCapacity / 8);
    std::vector<uint64_t> notifyBuffer = std::vector<uint64_t> (portCapacity / 8);
    float latencyValue = 0.0f, freeWheelingValue = 0.0f, enabledValue = 1.0f;
    std::vector<float> parameterPorts = std::vector<float> (osk::numParameters);
    LV2_Atom_Forge forge {};
    LV2_Atom_Forge_Frame sequenceFrame {};
    osk::test::ModuleAllocationCounter* allocationCounter = nullptr;
    std::size_t runAllocations = 0;
    // Lowering this shrinks only the room announced to the plug-in; the buffer itself keeps its
    // full size.
    std::size_t notifyCapacity = portCapacity;
};

// Repeatable noise: the same seed gives the same samples, and the unsigned arithmetic wraps by
// definition.
std::vector<float> noise (std::size_t length, unsigned seed)
{
    std::vector<float> samples (length);
    for (auto& sample : samples)
    {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly. Dividing by 2^24 gives 0 up to just below 1, then
        // -1 up to just below 1: a value of 2^23 becomes 0.5 and then 0.
        sample = static_cast<float> (seed >> 8) / static_cast<float> (1u << 24) * 2.0f - 1.0f;
    }
    return samples;
}

// A distinct value for each parameter, none of them its default, most of them between two steps
// of a switch or selector.
float sentValue (int index) { return static_cast<float> (index + 1) / static_cast<float> (osk::numParameters + 2); }

// What the plug-in holds for a sent value: a switch or selector the value of the step it plays.
float heldValue (int index)
{
    const auto value = sentValue (index);
    const auto kind = osk::parameterTable[static_cast<std::size_t> (index)].kind;

    if (kind == osk::ParameterKind::toggle)
        return osk::isSwitchOn (value) ? 1.0f : 0.0f;

    // Positions are spread evenly from 0 to 1, so with five positions, position 2 is held as 2 / 4
    // = 0.5.
    if (kind == osk::ParameterKind::selector)
        return static_cast<float> (osk::selectorPosition (index, value)) / static_cast<float> (osk::selectorPositionCount (index) - 1);

    return value;
}

bool isStepped (int index)
{
    const auto kind = osk::parameterTable[static_cast<std::size_t> (index)].kind;
    return kind == osk::ParameterKind::toggle || kind == osk::ParameterKind::selector;
}

// Asks before and after setting every parameter, each time in a block of its own, so the defaults,
// the block with the sets and the held values are compared separately.
TEST (Lv2InProcessHost, PatchGetIsAnsweredWithTheValuesThePluginHolds)
{
    Lv2Instance plugin ({ true, 512, 0 });
    ASSERT_TRUE (plugin.isLoaded());

    std::vector<float> left (256), right (256);
    plugin.sendGet();
    const auto defaults = plugin.run (left, right);

    for (int index = 0; index < osk::numParameters; ++index)
        plugin.sendSet (index, sentValue (index));
    const auto sentBack = plugin.run (left, right);

    plugin.sendGet();
    const auto held = plugin.run (left, right);

    // A request that names a property must bring exactly one answer, not the full set.
    plugin.sendGet (osk::meqLowFreqIndex);
    const auto one = plugin.run (left, right);

    for (int index = 0; index < osk::numParameters; ++index)
    {
        const auto uri = parameterUri (index);
        // The count is asserted first because at() throws for a missing key, which would hide
        // which parameter had no answer.
        ASSERT_EQ (defaults.count (uri), 1u) << uri;
        EXPECT_EQ (defaults.at (uri), osk::parameterDefault (index)) << uri;
        ASSERT_EQ (held.count (uri), 1u) << uri;
        EXPECT_EQ (held.at (uri), heldValue (index)) << uri;

        // Nothing is echoed: the parameters are control ports, and a patch:Set of a property the
        // plug-in does not declare makes hosts warn.
        EXPECT_EQ (sentBack.count (uri), 0u) << uri;
    }

    ASSERT_EQ (one.size(), 1u);
    EXPECT_EQ (one.count (parameterUri (osk::meqLowFreqIndex)), 1u);
    EXPECT_EQ (one.begin()->second, heldValue (osk::meqLowFreqIndex));
}

// What a port's value plays: a switch or selector the step nearest to it, which is the step hosts
// name for a value between two. A value the plug-in was given otherwise (here a patch:Set; its
// editor, a program) stands until the port changes, and a port that is not a number is ignored.
TEST (Lv2InProcessHost, ControlPortsPlayTheStepTheHostNamesAndOnlyTheirChangesApply)
{
    Lv2Instance plugin ({ true, 512, 0 });
    ASSERT_TRUE (plugin.isLoaded());

    std::vector<float> left (256), right (256);
    for (int index = 0; index < osk::numParameters; ++index)
        plugin.setPort (index, portValue (index, sentValue (index)));
    plugin.run (left, right);

    plugin.sendSet (osk::inputVolIndex, 0.875f);
    plugin.setPort (osk::outputVolIndex, std::numeric_limits<float>::quiet_NaN());
    plugin.run (left, right);
    plugin.sendGet();
    const auto held = plugin.run (left, right);

    for (int index = 0; index < osk::numParameters; ++index)
    {
        const auto uri = parameterUri (index);
        ASSERT_EQ (held.count (uri), 1u) << uri;
        const auto sent = sentValue (index);
        const int steps = isStepped (index) ? (osk::parameterTable[static_cast<std::size_t> (index)].kind == osk::ParameterKind::toggle
                                                   ? 1 : osk::selectorPositionCount (index) - 1)
                                            : 0;
        const auto nearest = steps > 0 ? std::round (sent * static_cast<float> (steps)) / static_cast<float> (steps) : sent;
        // A continuous value comes back from the port's units to within a rounding.
        if (index == osk::inputVolIndex)
            EXPECT_EQ (held.at (uri), 0.875f);
        else if (steps > 0)
            EXPECT_EQ (held.at (uri), nearest) << uri;
        else
            EXPECT_FLOAT_EQ (held.at (uri), sent) << uri;
    }
}

// One request is sent and the following blocks send nothing, so whatever arrives after the first
// block was kept back by the plug-in.
TEST (Lv2InProcessHost, AnswersTheNotifyPortHasNoRoomForComeInTheNextBlocks)
{
    Lv2Instance plugin ({ true, 512, 0 });
    ASSERT_TRUE (plugin.isLoaded());

    std::vector<float> left (64), right (64);
    for (int index = 0; index < osk::numParameters; ++index)
        plugin.sendSet (index, sentValue (index));
    plugin.run (left, right);

    // Room for at most five answers a block: the sequence header and five patch:Set events of 72 bytes.
    plugin.limitNotifyPort (sizeof (LV2_Atom_Sequence) + 5 * 72);
    plugin.sendGet();

    std::map<std::string, float> answers;
    int blocks = 0;
    // Stops as soon as every parameter has answered; the limit of ten blocks turns a missing
    // answer into a failure instead of an endless loop.
    for (; blocks < 10 && answers.size() < static_cast<std::size_t> (osk::numParameters); ++blocks)
    {
        const auto block = plugin.run (left, right);
        EXPECT_LE (block.size(), 5u);
        answers.insert (block.begin(), block.end());
    }

    // More than one block shows that the small port really did split the answers.
    EXPECT_GT (blocks, 1);
    for (int index = 0; index < osk::numParameters; ++index)
    {
        const auto uri = parameterUri (index);
        ASSERT_EQ (answers.count (uri), 1u) << uri;
        EXPECT_EQ (answers.at (uri), heldValue (index)) << uri;
    }
}

// A setting as a host sets the ports (levels in decibels, amounts on their 0 to 10 scale) and the
// same setting as the processor's normalised values, written out independently.
struct PortSetting
{
    int index;
    float portValue;
    float normalised;
};

struct StartCase
{
    const char* name;
    std::vector<PortSetting> setting;
};

const StartCase startCases[] {
    { "boostsSaturationAndLevels", { { osk::meqLowPeakIndex, 6.0f, 0.6f }, { osk::eqpHighBoostIndex, 7.0f, 0.7f },
                                     { osk::saturationOnIndex, 1.0f, 1.0f }, { osk::inputVolIndex, 4.0f, 0.6f },
                                     { osk::outputVolIndex, -2.0f, 0.45f } } },
    { "sectionsOffAutoLevelPolarity", { { osk::meqOnIndex, 0.0f, 0.0f }, { osk::eqpOnIndex, 0.0f, 0.0f },
                                        { osk::saturationOnIndex, 1.0f, 1.0f }, { osk::saturationAutoLevelOnIndex, 1.0f, 1.0f },
                                        { osk::inputVolIndex, 12.0f, 0.8f }, { osk::phaseOnIndex, 1.0f, 1.0f } } },
    { "selectorsAndCuts", { { osk::eqpLowFreqIndex, 2.0f / 3.0f, 2.0f / 3.0f }, { osk::eqpLowBoostIndex, 5.5f, 0.55f },
                            { osk::eqpLowAttenIndex, 3.0f, 0.3f }, { osk::eqpHighAttenFreqIndex, 0.5f, 0.5f },
                            { osk::eqpHighAttenIndex, 9.0f, 0.9f }, { osk::eqpHighBoostBandwidthIndex, 2.5f, 0.25f },
                            { osk::meqMidFreqIndex, 0.7f, 0.7f }, { osk::meqMidDipIndex, 8.0f, 0.8f } } },
    { "powerOff", { { osk::bypassIndex, 0.0f, 0.0f }, { osk::meqLowPeakIndex, 10.0f, 1.0f } } },
};

// The processor the command-line program renders with, given the normalised values before it is
// prepared, run in the same blocks.
class ReferenceRender
{
public:
    ReferenceRender (const std::vector<PortSetting>& setting, int blockLength)
    {
        juce::AudioProcessor::BusesLayout stereo;
        stereo.inputBuses.add (juce::AudioChannelSet::stereo());
        stereo.outputBuses.add (juce::AudioChannelSet::stereo());
        processor.setBusesLayout (stereo);

        for (const auto& value : setting)
            processor.setParameter (value.index, value.normalised);

        processor.prepareToPlay (sampleRate, blockLength);
    }

    void set (int index, float normalised) { processor.setParameter (index, normalised); }

    void run (std::vector<float>& left, std::vector<float>& right)
    {
        float* channels[] { left.data(), right.data() };
        juce::AudioBuffer<float> buffer (channels, 2, static_cast<int> (left.size()));
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

private:
    osk::OSK_QX3AudioProcessor processor;
};

class Lv2FirstRun : public ::testing::TestWithParam<std::tuple<StartCase, int>> {};

// lv2file, Audacity's Apply and every host that sets its values before the first run hear that
// setting from the first sample, as a render of it: no glide from the defaults (there was one of
// 78 ms to 1.2 s). Again after a new activation.
TEST_P (Lv2FirstRun, PlaysTheHostsValuesFromItsFirstSample)
{
    const auto& [startCase, blockLength] = GetParam();
    Lv2Instance plugin ({ true, blockLength, 0 });
    ASSERT_TRUE (plugin.isLoaded());

    for (const auto& value : startCase.setting)
        plugin.setPort (value.index, value.portValue);

    auto reference = std::make_unique<ReferenceRender> (startCase.setting, blockLength);
    const auto blocks = std::max (3, 16384 / blockLength);

    const auto expectSameBlocks = [&] (const char* where, unsigned seed)
    {
        for (int block = 0; block < blocks; ++block)
        {
            auto left = noise (static_cast<std::size_t> (blockLength), seed + static_cast<unsigned> (block));
            auto right = noise (static_cast<std::size_t> (blockLength), seed + 1000u + static_cast<unsigned> (block));
            auto expectedLeft = left, expectedRight = right;
            plugin.run (left, right);
            reference->run (expectedLeft, expectedRight);

            for (std::size_t i = 0; i < left.size(); ++i)
            {
                ASSERT_EQ (left[i], expectedLeft[i]) << where << ", block " << block << ", sample " << i;
                ASSERT_EQ (right[i], expectedRight[i]) << where << ", block " << block << ", sample " << i;
            }
        }
    };

    expectSameBlocks ("first activation", 1);

    // A host that deactivates, sets another value and activates again starts there too.
    plugin.setPort (osk::outputVolIndex, 6.0f);
    plugin.reactivate();
    auto withNewValue = startCase.setting;
    withNewValue.push_back ({ osk::outputVolIndex, 6.0f, 0.65f });
    reference = std::make_unique<ReferenceRender> (withNewValue, blockLength);
    expectSameBlocks ("after reactivation", 50);
}

INSTANTIATE_TEST_SUITE_P (
    Settings, Lv2FirstRun,
    ::testing::Combine (::testing::ValuesIn (startCases), ::testing::Values (64, 512, 8192)),
    [] (const auto& caseInfo) { return std::string (std::get<0> (caseInfo.param).name) + "_" + std::to_string (std::get<1> (caseInfo.param)); });

// Once running, a port that changes is a change the plug-in glides to, as the processor glides to a
// value a host sets between blocks.
TEST (Lv2InProcessHost, ALaterPortChangeGlidesAsTheProcessorGlides)
{
    constexpr int blockLength = 256;
    const auto& setting = startCases[0].setting;
    Lv2Instance plugin ({ true, blockLength, 0 });
    ASSERT_TRUE (plugin.isLoaded());
    for (const auto& value : setting)
        plugin.setPort (value.index, value.portValue);

    ReferenceRender gliding (setting, blockLength);
    auto moved = setting;
    moved.push_back ({ osk::meqLowPeakIndex, 1.0f, 0.1f });
    moved.push_back ({ osk::inputVolIndex, -6.0f, 0.35f });
    ReferenceRender startedThere (moved, blockLength);

    double largestGlideDifference = 0.0;
    for (int block = 0; block < 40; ++block)
    {
        if (block == 4)
        {
            plugin.setPort (osk::meqLowPeakIndex, 1.0f);
            plugin.setPort (osk::inputVolIndex, -6.0f);
            gliding.set (osk::meqLowPeakIndex, 0.1f);
            gliding.set (osk::inputVolIndex, 0.35f);
        }

        auto left = noise (blockLength, 7u + static_cast<unsigned> (block)), right = noise (blockLength, 9u + static_cast<unsigned> (block));
        auto expectedLeft = left, expectedRight = right, thereLeft = left, thereRight = right;
        plugin.run (left, right);
        gliding.run (expectedLeft, expectedRight);
        startedThere.run (thereLeft, thereRight);

        for (std::size_t i = 0; i < left.size(); ++i)
        {
            ASSERT_EQ (left[i], expectedLeft[i]) << "block " << block << ", sample " << i;
            if (block >= 4 && block < 6)
                largestGlideDifference = std::max (largestGlideDifference, static_cast<double> (std::abs (left[i] - thereLeft[i])));
        }
    }

    EXPECT_GT (largestGlideDifference, 1e-3) << "the change was not glided to";
}

// One kind of host: what it announces, how many samples it passes in one run, and the length at
// which the plug-in should split that run.
struct UnboundedCase
{
    const char* name;
    HostOptions options;
    std::size_t runLength;
    std::size_t pieceLength; // the length the plug-in is expected to prepare for
};

// GoogleTest finds this by its name and prints the case's name instead of its raw bytes.
void PrintTo (const UnboundedCase& unboundedCase, std::ostream* stream) { *stream << unboundedCase.name; }

class Lv2UnboundedBlocks : public ::testing::TestWithParam<UnboundedCase> {};

// Two instances get the same settings and input. One takes the samples in a single run, the other
// in runs of the expected piece length, and the outputs must match exactly, since both should
// process the same pieces.
TEST_P (Lv2UnboundedBlocks, LongRunEqualsTheSameSamplesRunInPieces)
{
    const auto& param = GetParam();
    Lv2Instance whole (param.options), pieces (param.options);
    ASSERT_TRUE (whole.isLoaded());
    ASSERT_TRUE (pieces.isLoaded());

    // Settings that colour the sound, so the pieces' joins would show.
    for (auto* instance : { &whole, &pieces })
    {
        instance->sendSet (osk::meqLowPeakIndex, 0.8f);
        instance->sendSet (osk::eqpHighBoostIndex, 0.7f);
        instance->sendSet (osk::saturationOnIndex, 1.0f);
        instance->sendSet (osk::inputVolIndex, 0.7f);
    }

    // Different seeds make the channels differ, so swapped channels would fail too. run()
    // overwrites its arguments, so the input is copied before the first instance uses it.
    auto left = noise (param.runLength, 3), right = noise (param.runLength, 5);
    const auto inputLeft = left, inputRight = right;
    whole.run (left, right);

    std::vector<float> expectedLeft, expectedRight;
    for (std::size_t start = 0; start < param.runLength; start += param.pieceLength)
    {
        // The last piece takes what is left: 1000 samples in pieces of 256 give 256, 256, 256 and
        // 232.
        const auto end = std::min (param.runLength, start + param.pieceLength);
        std::vector<float> pieceLeft (inputLeft.begin() + static_cast<long> (start), inputLeft.begin() + static_cast<long> (end));
        std::vector<float> pieceRight (inputRight.begin() + static_cast<long> (start), inputRight.begin() + static_cast<long> (end));
        pieces.run (pieceLeft, pieceRight);
        expectedLeft.insert (expectedLeft.end(), pieceLeft.begin(), pieceLeft.end());
        expectedRight.insert (expectedRight.end(), pieceRight.begin(), pieceRight.end());
    }

    double energy = 0.0;
    for (std::size_t i = 0; i < param.runLength; ++i)
    {
        ASSERT_EQ (left[i], expectedLeft[i]) << i;
        ASSERT_EQ (right[i], expectedRight[i]) << i;
        energy += static_cast<double> (left[i]) * static_cast<double> (left[i]);
    }
    // Two silent outputs would also be equal, so the left channel must carry some signal.
    EXPECT_GT (energy, 1.0);
}

INSTANTIATE_TEST_SUITE_P (
    Hosts, Lv2UnboundedBlocks,
    ::testing::Values (UnboundedCase { "announcesItsMaximum", { false, 256, 0 }, 1000, 256 },
                       UnboundedCase { "announcesItsNominalLength", { false, 0, 300 }, 1000, 300 },
                       UnboundedCase { "announcesNoLength", { false, 0, 0 }, 9000, 4096 },
                       UnboundedCase { "boundedButRunLonger", { true, 128, 0 }, 700, 128 }),
    [] (const ::testing::TestParamInfo<UnboundedCase>& caseInfo) { return std::string (caseInfo.param.name); });
// The audio thread allocates nothing for what these hosts ask: values set between steps and sent
// back, every value asked for, runs split into pieces, a first run after a new activation.
TEST (Lv2InProcessHost, RunAllocatesNothingAfterItsFirstBlock)
{
    Lv2Instance plugin ({ false, 256, 0 });
    ASSERT_TRUE (plugin.isLoaded());
    osk::test::ModuleAllocationCounter counter (OSK_LV2_BINARY);
    ASSERT_TRUE (counter.isWatching()) << "the plug-in's binary is not loaded";

    auto left = noise (256, 1), right = noise (256, 2);
    plugin.run (left, right); // the first block may allocate
    plugin.countAllocations (counter);

    constexpr std::size_t lengths[] { 1, 256, 1000, 64 };
    for (int block = 0; block < 40; ++block)
    {
        for (int index = 0; index < osk::numParameters; ++index)
            if ((index + block) % 3 == 0)
                plugin.sendSet (index, sentValue ((index + block) % osk::numParameters));
        plugin.sendGet (block % 2 == 0 ? -1 : block % osk::numParameters);

        // Now and then the host deactivates and activates again: the next run starts afresh.
        if (block % 10 == 9)
            plugin.reactivate();

        const auto length = lengths[static_cast<std::size_t> (block) % std::size (lengths)];
        left = noise (length, static_cast<unsigned> (block));
        right = noise (length, static_cast<unsigned> (block) + 100);
        plugin.run (left, right);
    }

    EXPECT_EQ (plugin.allocationsInRun(), 0u);
}
} // namespace
