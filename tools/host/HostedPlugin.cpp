/*
 * Loads one VST3 or LV2 bundle into JUCE's hosting, makes sure the plugin found is the one asked
 * for, and drives it block by block from a caller's buffer. load() gets a description from
 * findVst3 or findLv2 and instantiates it for blocks of up to 4096 samples. It then insists on
 * stereo in and out. The plugin's play head is this object's Transport, whose position and playing
 * flag are set by play() and stop(). pluginState() digs the plugin's own state out of the host
 * state that the format's wrapper saves.
 */
#include "tools/host/HostedPlugin.h"

namespace TolvaHost
{

namespace
{
    constexpr int preparedBlockSize = 4096; // the largest block play() and stop() send

    // Builds one input bus and one output bus with the given sets, the layout that supports() and
    // use() hand to the plugin.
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
        // Nine bytes is the smallest a wrapped block can be: four bytes of marker, four of length
        // and the closing zero, around empty text. A shorter buffer, or a wrong marker, gives an
        // empty block.
        if (bytes.getSize() < 9 || juce::ByteOrder::littleEndianInt (bytes.getData()) != 0x21324356)
            return {};

        // For example, a stored length of 100 needs 109 bytes and returns exactly those 109,
        // dropping whatever the wrapper appended. A length that runs past the end of the buffer
        // gives an empty block.
        const auto length = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes.getData()) + 4);
        return length + 9 <= bytes.getSize() ? juce::MemoryBlock (bytes.getData(), length + 9) : juce::MemoryBlock();
    }

    juce::String describe (const HostedPlugin::Identity& identity)
    {
        // VST3 plugins are looked up by name and LV2 plugins by URI, so the message shows
        // whichever of the two identifies the plugin.
        const auto what = identity.format == HostedPlugin::Format::vst3 ? "VST3 '" + identity.name + "'" : "LV2 <" + identity.uri + ">";
        return what + " in " + identity.bundle.getFullPathName();
    }

    /** The description of the plugin of that name in the bundle, or nothing (and why). */
    std::unique_ptr<juce::PluginDescription> findVst3 (juce::AudioPluginFormat& format, const HostedPlugin::Identity& identity, juce::String& error)
    {
        if (! identity.bundle.isDirectory())
        {
            error = "No VST3 bundle at " + identity.bundle.getFullPathName();
            return nullptr;
        }

        juce::OwnedArray<juce::PluginDescription> found;
        // Every plugin in the bundle is listed, and the first whose name matches exactly is copied
        // out. The names gathered along the way are used only in the error when none matches.
        format.findAllTypesForFile (found, identity.bundle.getFullPathName());
        juce::StringArray names;

        for (auto* description : found)
        {
            if (description->name == identity.name)
                return std::make_unique<juce::PluginDescription> (*description);

            names.add ("'" + description->name + "'");
        }

        error = identity.bundle.getFullPathName() + " holds no VST3 plugin named '" + identity.name + "' ("
                + (names.isEmpty() ? juce::String ("it holds none") : "it holds " + names.joinIntoString (", ")) + ")";
        return nullptr;
    }

    /** The description of the plugin with that URI, once it is sure that JUCE will
        host this bundle's copy; or nothing (and why). */
    std::unique_ptr<juce::PluginDescription> findLv2 (juce::AudioPluginFormat& format, const HostedPlugin::Identity& identity, juce::String& error)
    {
        const auto manifest = identity.bundle.getChildFile ("manifest.ttl");

        if (! manifest.existsAsFile())
        {
            error = "No LV2 bundle at " + identity.bundle.getFullPathName() + " (it has no manifest.ttl)";
            return nullptr;
        }

        // A plain text search of the manifest for the URI in angle brackets. It runs before JUCE
        // is asked, so a wrong bundle gets its own message.
        if (! manifest.loadFileAsString().contains ("<" + identity.uri + ">"))
        {
            error = identity.bundle.getFullPathName() + " defines no LV2 plugin <" + identity.uri + ">";
            return nullptr;
        }

        // The format has read the default folders when it was made; a plugin of this
        // URI known now is another copy, and it would be the one hosted.
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, identity.uri);

        if (! found.isEmpty())
        {
            error = "Another LV2 plugin <" + identity.uri + "> is installed in one of "
                    + format.getDefaultLocationsToSearch().toString().replace (";", ", ")
                    + ", and JUCE would host that one instead of " + identity.bundle.getFullPathName();
            return nullptr;
        }

        // Has the format search the bundle's parent folder, not recursively, and then asks again
        // by URI. An empty result means JUCE could not read the bundle, even though its manifest
        // names the URI.
        format.searchPathsForPlugins (juce::FileSearchPath (identity.bundle.getParentDirectory().getFullPathName()), false, false);
        format.findAllTypesForFile (found, identity.uri);

        if (found.isEmpty())
        {
            error = "JUCE's LV2 hosting cannot read <" + identity.uri + "> from " + identity.bundle.getFullPathName();
            return nullptr;
        }

        // Only the first match is checked. The URI is already right, but the plugin's name must
        // also be the one asked for.
        if (found[0]->name != identity.name)
        {
            error = "<" + identity.uri + "> in " + identity.bundle.getFullPathName() + " is named '" + found[0]->name
                    + "', not '" + identity.name + "'";
            return nullptr;
        }

        return std::make_unique<juce::PluginDescription> (*found[0]);
    }
} // namespace

juce::Optional<juce::AudioPlayHead::PositionInfo> Transport::getPosition() const
{
    // Only the playing flag and the time are filled in, both in samples and in seconds. At 48 kHz
    // a position of 24000 reads as 0.5 s.
    PositionInfo info;
    info.setIsPlaying (playing);
    info.setTimeInSamples (position);
    info.setTimeInSeconds ((double) position / sampleRate);
    return info;
}

HostedPlugin::HostedPlugin (Format f, std::unique_ptr<juce::AudioPluginInstance> p, double sampleRate)
    : format (f)
    , plugin (std::move (p))
{
    transport.sampleRate = sampleRate;
    // The plugin keeps a pointer to this object's transport. Each time it asks for the position it
    // sees what play() and stop() last wrote.
    plugin->setPlayHead (&transport);
}

HostedPlugin::~HostedPlugin()
{
    plugin->releaseResources();
}

std::unique_ptr<HostedPlugin> HostedPlugin::load (const Identity& identity, double sampleRate, juce::String& error)
{
    std::unique_ptr<juce::AudioPluginFormat> format;
    std::unique_ptr<juce::PluginDescription> description;

    if (identity.format == Format::vst3)
    {
        format = std::make_unique<juce::VST3PluginFormat>();
        description = findVst3 (*format, identity, error);
    }
    else
    {
        format = std::make_unique<juce::LV2PluginFormat>();
        description = findLv2 (*format, identity, error);
    }

    if (description == nullptr)
        return nullptr;

    auto instance = format->createInstanceFromDescription (*description, sampleRate, preparedBlockSize, error);

    if (instance == nullptr)
    {
        error = "Cannot instantiate " + describe (identity) + ": " + error;
        return nullptr;
    }

    std::unique_ptr<HostedPlugin> hosted (new HostedPlugin (identity.format, std::move (instance), sampleRate));

    // Every hosted plugin starts stereo to stereo. On a refusal the new object is destroyed, and
    // its destructor releases the plugin's resources.
    if (! hosted->use (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo()))
    {
        error = describe (identity) + " refuses stereo in and out";
        return nullptr;
    }

    return hosted;
}

bool HostedPlugin::supports (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    // JUCE's VST3 hosting asks the plugin only while it is not prepared.
    plugin->releaseResources();
    // The plugin is prepared again whatever the answer, so a render can follow supports()
    // directly.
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

juce::AudioBuffer<float> HostedPlugin::play (const juce::AudioBuffer<float>& input, bool offline, int blockSize)
{
    jassert (blockSize <= preparedBlockSize);
    const int inputs = plugin->getTotalNumInputChannels();
    const int outputs = plugin->getTotalNumOutputChannels();
    const int length = input.getNumSamples();

    juce::AudioBuffer<float> output (outputs, length);
    // processBlock reads and writes the same buffer, so the work block needs the larger of the
    // plugin's input and output channel counts.
    juce::AudioBuffer<float> block (std::max (inputs, outputs), blockSize);
    juce::MidiBuffer midi;

    // The offline flag is set once, before the first block, and holds for the whole pass.
    plugin->setNonRealtime (offline);
    transport.position = 0;
    transport.playing = true;

    for (int start = 0; start < length; start += blockSize)
    {
        // For example, 48000 samples in blocks of 441 give 108 full blocks and a last block of 372
        // samples.
        const int n = std::min (blockSize, length - start);
        // Only the last, shorter block changes size, and it keeps its allocation. clear() then
        // zeroes every channel, so any channel the input does not fill stays silent.
        block.setSize (block.getNumChannels(), n, false, false, true);
        block.clear();

        // Input channels beyond the plugin's inputs are dropped, and inputs the buffer lacks stay
        // silent.
        for (int c = 0; c < std::min (inputs, input.getNumChannels()); ++c)
            block.copyFrom (c, 0, input, c, start, n);

        plugin->processBlock (block, midi);
        // The MIDI buffer is emptied after each block, so any MIDI the plugin wrote is not fed
        // back to it in the next block.
        midi.clear();

        for (int c = 0; c < outputs; ++c)
            output.copyFrom (c, start, block, c, 0, n);

        // The position advances only after the block, so the play head reports each block's first
        // sample.
        transport.position += n;
    }

    return output;
}

void HostedPlugin::stop (int blockSize)
{
    jassert (blockSize <= preparedBlockSize);
    // Sends one silent block with the transport reported as stopped, so the plugin sees playback
    // end after the last audio block. The position stays where play() left it.
    juce::AudioBuffer<float> block (std::max (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;
    transport.playing = false;
    block.clear();
    plugin->processBlock (block, midi);
}

juce::AudioBuffer<float> HostedPlugin::render (const juce::AudioBuffer<float>& input, bool offline, int blockSize)
{
    auto output = play (input, offline, blockSize);
    stop (blockSize);
    return output;
}

juce::MemoryBlock HostedPlugin::hostState() const
{
    juce::MemoryBlock state;
    // Returns the whole state as a host would save it, wrapper data included. restoreHostState()
    // takes it back unchanged.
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
        // Takes the first quoted string after the property name and decodes it. If any of the
        // three searches fails, the component stays empty.
        const auto property = turtle.indexOf (":StateString>");
        const auto open = turtle.indexOfChar (property, '"');
        const auto close = turtle.indexOfChar (open + 1, '"');

        if (property >= 0 && open >= 0 && close > open)
            component.fromBase64Encoding (turtle.substring (open + 1, close));
    }

    // Both paths end in the same JUCE-wrapped block. An empty component or a wrong marker gives an
    // empty result.
    return leadingStateBlock (component);
}

} // namespace TolvaHost
