#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace TolvaHost
{

/** The host's timeline as the hosted plugin sees it: where the block starts and
    whether the transport plays. Set between blocks on the host's thread. */
struct Transport final : juce::AudioPlayHead
{
    double sampleRate = 48000.0;
    juce::int64 position = 0;
    bool playing = true;

    juce::Optional<PositionInfo> getPosition() const override;
};

/** One instance of a plugin bundle, loaded with JUCE's own hosting the way a
    digital audio workstation loads it: the VST3 and LV2 formats, no editor, no
    audio device. Everything runs on the calling thread, which must be JUCE's
    message thread. The plugin services its own JUCE messages on a thread of its
    own (JUCE plugins do so on Linux until an editor is attached).
*/
class HostedPlugin
{
public:
    enum class Format
    {
        vst3,
        lv2
    };

    /** The plugin to load and where it must come from: the bundle that was built
        and who the plugin in it is. A VST3 is found by its bundle and its name
        there (a bundle may hold several plugins). An LV2 is found by its URI, which
        the bundle must define and nothing else on JUCE's LV2 search path may:
        JUCE loads the user's and the system's LV2 folders too, and of two bundles
        with one URI it hosts the one it read first, unless the later is a newer
        version. */
    struct Identity
    {
        Format format;
        juce::File bundle; // the .vst3 or .lv2 folder
        juce::String name; // the plugin's name, as the host lists it
        juce::String uri;  // LV2 only
    };

    /** Loads the plugin, stereo, prepared for `sampleRate`. Nothing, with `error`
        saying why, when the bundle cannot be loaded, holds no plugin of this
        identity, the identity would load another copy than this bundle's, or the
        plugin refuses stereo. */
    static std::unique_ptr<HostedPlugin> load (const Identity& identity, double sampleRate, juce::String& error);

    ~HostedPlugin();

    juce::AudioPluginInstance& instance() { return *plugin; }

    /** Whether the plugin takes this input and output layout (asked, not set). */
    bool supports (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output);

    /** Switches to this layout and prepares again; false when the plugin refuses it. */
    bool use (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output);

    /** Plays `input` through the plugin from the start of the timeline in blocks of
        `blockSize`, real-time or offline as the flag says, and leaves the transport
        rolling, as in the middle of playback or a bounce. Gives what came out. */
    juce::AudioBuffer<float> play (const juce::AudioBuffer<float>& input, bool offline, int blockSize = 512);

    /** Sends one block of silence with the transport stopped, as a host does when
        playback or a bounce ends. */
    void stop (int blockSize = 512);

    /** play() and then stop(): a whole playback or bounce. Gives what came out for
        `input` (the stop block's output is not part of it). */
    juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, bool offline, int blockSize = 512);

    /** The state as the host saves it with a project (the format's own wrapping). */
    juce::MemoryBlock hostState() const;

    /** Hands a host state back, as a host does when it opens a project. */
    void restoreHostState (const juce::MemoryBlock& state);

    /** The plugin's own state block inside the format's wrapping: JUCE's VST3 hosting
        keeps it in Base64 inside XML, its LV2 hosting in a Turtle string. Empty when
        it cannot be found. */
    juce::MemoryBlock pluginState() const;

private:
    HostedPlugin (Format, std::unique_ptr<juce::AudioPluginInstance>, double sampleRate);

    Format format;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    Transport transport;
};

} // namespace TolvaHost
