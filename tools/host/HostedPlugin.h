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

    /** Loads the plugin in `bundle` (a .vst3 or .lv2 folder), stereo, prepared for
        `sampleRate`; nothing, with `error` set, when it cannot be loaded. */
    static std::unique_ptr<HostedPlugin> load (Format format, const juce::File& bundle, double sampleRate, juce::String& error);

    ~HostedPlugin();

    juce::AudioPluginInstance& instance() { return *plugin; }

    /** Whether the plugin takes this input and output layout (asked, not set). */
    bool supports (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output);

    /** Switches to this layout and prepares again; false when the plugin refuses it. */
    bool use (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output);

    /** Plays `input` through the plugin from the start of the timeline in blocks of
        `blockSize`, real-time or offline as the flag says, then sends one block with
        the transport stopped, as a host does when playback or a bounce ends. Gives
        what came out for `input` (the stop block's output is not part of it). */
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
