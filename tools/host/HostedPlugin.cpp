#include "HostedPlugin.h"

namespace TolvaHost
{

namespace
{
    constexpr int preparedBlockSize = 4096; // the largest block render() sends

    juce::AudioProcessor::BusesLayout layoutOf (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (input);
        layout.outputBuses.add (output);
        return layout;
    }

    /** The plugin's own state block at the start of `bytes`: JUCE's binary wrapper
        ("VC2!", a length, the text, a zero), which a JUCE plugin may follow with
        private data of the format's wrapper. */
    juce::MemoryBlock leadingStateBlock (const juce::MemoryBlock& bytes)
    {
        if (bytes.getSize() < 9 || juce::ByteOrder::littleEndianInt (bytes.getData()) != 0x21324356)
            return {};

        const auto length = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes.getData()) + 4);
        return length + 9 <= bytes.getSize() ? juce::MemoryBlock (bytes.getData(), length + 9) : juce::MemoryBlock();
    }
} // namespace

juce::Optional<juce::AudioPlayHead::PositionInfo> Transport::getPosition() const
{
    PositionInfo info;
    info.setIsPlaying (playing);
    info.setTimeInSamples (position);
    info.setTimeInSeconds ((double) position / sampleRate);
    return info;
}

HostedPlugin::HostedPlugin (Format f, std::unique_ptr<juce::AudioPluginInstance> p, double sampleRate)
    : format (f), plugin (std::move (p))
{
    transport.sampleRate = sampleRate;
    plugin->setPlayHead (&transport);
}

HostedPlugin::~HostedPlugin()
{
    plugin->releaseResources();
}

std::unique_ptr<HostedPlugin> HostedPlugin::load (Format format, const juce::File& bundle, double sampleRate, juce::String& error)
{
    std::unique_ptr<juce::AudioPluginFormat> pluginFormat;
    juce::String identifier = bundle.getFullPathName();

    if (format == Format::vst3)
    {
        pluginFormat = std::make_unique<juce::VST3PluginFormat>();
    }
    else
    {
        // LV2 plugins are found by their URI in the bundles of a search path.
        pluginFormat = std::make_unique<juce::LV2PluginFormat>();
        const auto uris = pluginFormat->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);
        identifier = uris.isEmpty() ? juce::String() : uris[0];
    }

    juce::OwnedArray<juce::PluginDescription> descriptions;
    pluginFormat->findAllTypesForFile (descriptions, identifier);

    if (descriptions.isEmpty())
    {
        error = "No plugin found in " + bundle.getFullPathName();
        return nullptr;
    }

    auto instance = pluginFormat->createInstanceFromDescription (*descriptions[0], sampleRate, preparedBlockSize, error);

    if (instance == nullptr)
        return nullptr;

    std::unique_ptr<HostedPlugin> hosted (new HostedPlugin (format, std::move (instance), sampleRate));

    if (! hosted->use (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo()))
    {
        error = "The plugin refuses stereo";
        return nullptr;
    }

    return hosted;
}

bool HostedPlugin::supports (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    // JUCE's VST3 hosting asks the plugin only while it is not prepared.
    plugin->releaseResources();
    const bool supported = plugin->checkBusesLayoutSupported (layoutOf (input, output));
    plugin->prepareToPlay (transport.sampleRate, preparedBlockSize);
    return supported;
}

bool HostedPlugin::use (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    plugin->releaseResources();

    if (! plugin->setBusesLayout (layoutOf (input, output)))
        return false;

    plugin->prepareToPlay (transport.sampleRate, preparedBlockSize);
    return true;
}

juce::AudioBuffer<float> HostedPlugin::render (const juce::AudioBuffer<float>& input, bool offline, int blockSize)
{
    jassert (blockSize <= preparedBlockSize);
    const int inputs = plugin->getTotalNumInputChannels();
    const int outputs = plugin->getTotalNumOutputChannels();
    const int length = input.getNumSamples();

    juce::AudioBuffer<float> output (outputs, length);
    juce::AudioBuffer<float> block (std::max (inputs, outputs), blockSize);
    juce::MidiBuffer midi;

    plugin->setNonRealtime (offline);
    transport.position = 0;
    transport.playing = true;

    for (int start = 0; start < length; start += blockSize)
    {
        const int n = std::min (blockSize, length - start);
        block.setSize (block.getNumChannels(), n, false, false, true);
        block.clear();

        for (int c = 0; c < std::min (inputs, input.getNumChannels()); ++c)
            block.copyFrom (c, 0, input, c, start, n);

        plugin->processBlock (block, midi);
        midi.clear();

        for (int c = 0; c < outputs; ++c)
            output.copyFrom (c, start, block, c, 0, n);

        transport.position += n;
    }

    // The transport stops: the block a host sends once playback or a bounce ends.
    transport.playing = false;
    block.setSize (block.getNumChannels(), blockSize, false, false, true);
    block.clear();
    plugin->processBlock (block, midi);
    return output;
}

juce::MemoryBlock HostedPlugin::hostState() const
{
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    return state;
}

void HostedPlugin::restoreHostState (const juce::MemoryBlock& state)
{
    plugin->setStateInformation (state.getData(), (int) state.getSize());
}

juce::MemoryBlock HostedPlugin::pluginState() const
{
    const auto state = hostState();
    juce::MemoryBlock component;

    if (format == Format::vst3)
    {
        // <VST3PluginState><IComponent>the component's state, in JUCE's Base64</IComponent>…
        if (const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize()))
            if (const auto* stream = xml->getChildByName ("IComponent"))
                component.fromBase64Encoding (stream->getAllSubText().trim());
    }
    else
    {
        // Turtle holding <…:StateString> "the state, in JUCE's Base64" among the ports.
        const auto turtle = state.toString();
        const auto property = turtle.indexOf (":StateString>");
        const auto open = turtle.indexOfChar (property, '"');
        const auto close = turtle.indexOfChar (open + 1, '"');

        if (property >= 0 && open >= 0 && close > open)
            component.fromBase64Encoding (turtle.substring (open + 1, close));
    }

    return leadingStateBlock (component);
}

} // namespace TolvaHost
