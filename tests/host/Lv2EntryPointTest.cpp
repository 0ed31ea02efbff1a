// The LV2 bundle as a plain LV2 host drives it, through its own entry point and no
// JUCE on the host's side: the features and options that Audacity passes, and those
// of a host that writes its integers as LV2's atom header defines them (an atom:Int
// holds 4 bytes).
#include "HostTestSupport.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/urid/urid.h>

#include <dlfcn.h>

#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace
{

using namespace TolvaTest;

/** The host's URID map: a URI's number is its place in the list, from 1. */
class UridMap
{
public:
    // Linear search: the first URI asked for gets 1, the next new one 2, and a repeat returns its
    // old number, so 0, which LV2 keeps for no URID, is never returned.
    LV2_URID map (const char* uri)
    {
        for (size_t i = 0; i < uris.size(); ++i)
            if (uris[i] == uri)
                return (LV2_URID) i + 1;

        uris.emplace_back (uri);
        return (LV2_URID) uris.size();
    }

    // The handle is this and the lambda captures nothing, so it converts to the C function pointer
    // LV2 expects; the map must stay at its address while the plugin holds the feature.
    LV2_URID_Map feature { this, [] (LV2_URID_Map_Handle self, const char* uri) { return static_cast<UridMap*> (self)->map (uri); } };

private:
    std::vector<std::string> uris;
};

/** The port indices of the bundle's Turtle, by port symbol, as a host reads them. */
std::map<std::string, uint32_t> portIndices (const juce::File& bundle)
{
    const auto turtle = bundle.getChildFile ("dsp.ttl").loadFileAsString().toStdString();
    const std::regex index (R"ttl(lv2:index (\d+))ttl"), symbol (R"ttl(lv2:symbol "(\w+)")ttl");
    std::map<std::string, uint32_t> ports;

    // Turtle lists further ports as ", [" after one lv2:port, so each search moves to the next "["
    // rather than the next "lv2:port [". A block holding lv2:index 3 and lv2:symbol "x" sets
    // ports["x"] to 3; a block lacking either is skipped.
    for (auto start = turtle.find ("lv2:port ["); start != std::string::npos;)
    {
        const auto end = turtle.find ("]", start);
        const auto port = turtle.substr (start, end - start);
        std::smatch i, s;

        if (std::regex_search (port, i, index) && std::regex_search (port, s, symbol))
            ports[s[1]] = (uint32_t) std::stoul (i[1]);

        start = end == std::string::npos ? end : turtle.find ("[", end);
    }

    return ports;
}

/** How a host writes its block lengths: atom:Int, as an int32_t (LV2_Atom_Int's
    width) or as Audacity's size_t of 8 bytes. */
struct BlockLengths
{
    const char* host;
    bool sizeT;
};

// gtest finds this by argument-dependent lookup and prints the host's label for the parameter
// instead of its raw bytes.
void PrintTo (const BlockLengths& lengths, std::ostream* os)
{
    *os << lengths.host;
}

class Lv2EntryPoint : public ::testing::TestWithParam<BlockLengths>
{
};

TEST_P (Lv2EntryPoint, InstantiatesWithTheHostsOptionsAndPassesAudioThroughUnchanged)
{
    constexpr double sampleRate = 44100.0;
    constexpr int blockSize = 1024;
    constexpr int blocks = 4;

    // Audacity's values: a sequence of 8192 bytes, blocks of 1 to 1048576 frames.
    const int32_t sequenceSize = 8192;
    // The same three values (min, max and nominal block length) exist in both widths; only the
    // width the parameter picks is pointed at.
    const size_t lengths[] { 1, 1048576, 1048576 };
    const int32_t narrowLengths[] { 1, 1048576, 1048576 };
    const float rate = (float) sampleRate;

    UridMap urids;
    const auto intType = urids.map (LV2_ATOM__Int);
    const auto length = [&] (int i) { return GetParam().sizeT ? (const void*) &lengths[i] : (const void*) &narrowLengths[i]; };
    // The declared size follows the width, so the option's size always matches the value it points
    // at.
    const auto lengthSize = GetParam().sizeT ? (uint32_t) sizeof (size_t) : (uint32_t) sizeof (int32_t);

    // The list ends with an all-zero entry, as LV2 options lists must; the sequence size and
    // sample rate keep one width for both parameters.
    LV2_Options_Option options[] {
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__sequenceSize), sizeof (sequenceSize), intType, &sequenceSize },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__minBlockLength), lengthSize, intType, length (0) },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength), lengthSize, intType, length (1) },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__nominalBlockLength), lengthSize, intType, length (2) },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_PARAMETERS__sampleRate), sizeof (rate), urids.map (LV2_ATOM__Float), &rate },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };

    const LV2_Feature map { LV2_URID__map, &urids.feature };
    const LV2_Feature bounded { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature fixed { LV2_BUF_SIZE__fixedBlockLength, nullptr };
    const LV2_Feature optionsFeature { LV2_OPTIONS__options, options };
    // The feature array ends in nullptr. The two block-length features carry no data, and
    // fixedBlockLength holds the test to 1024 frames on every run.
    const LV2_Feature* const features[] { &map, &bounded, &fixed, &optionsFeature, nullptr };

    const auto bundle = ours (Format::lv2).bundle;
    const auto ports = portIndices (bundle);

    // Every port connected below is checked first, so ports.at in connect never throws.
    for (const auto* symbol : { "in", "out", "latency", "freeWheeling", "enabled", "audio_in_1", "audio_in_2", "audio_out_1", "audio_out_2" })
        ASSERT_TRUE (ports.count (symbol) == 1) << "no port " << symbol << " in dsp.ttl";

    // RTLD_NOW resolves every symbol at load, so a missing one fails here with dlerror's message;
    // RTLD_LOCAL keeps the binary's symbols out of the global scope.
    const std::unique_ptr<void, int (*) (void*)> library (dlopen (TOLVA_LV2_BINARY, RTLD_NOW | RTLD_LOCAL), dlclose);
    ASSERT_NE (library, nullptr) << dlerror();

    const auto entryPoint = reinterpret_cast<LV2_Descriptor_Function> (dlsym (library.get(), "lv2_descriptor"));
    ASSERT_NE (entryPoint, nullptr);
    // Index 0 is the first plugin the binary defines, which must be ours.
    const auto* descriptor = entryPoint (0);
    ASSERT_NE (descriptor, nullptr);
    EXPECT_STREQ (descriptor->URI, TOLVA_LV2_URI);

    // LV2 requires the bundle path to end with a directory separator.
    const auto bundlePath = bundle.getFullPathName() + "/";
    auto* instance = descriptor->instantiate (descriptor, sampleRate, bundlePath.toRawUTF8(), features);
    ASSERT_NE (instance, nullptr) << "the plugin refused the features and options of " << GetParam().host;

    const auto connect = [&] (const std::string& symbol, void* data) { descriptor->connect_port (instance, ports.at (symbol), data); };

    auto input = noise (2, blocks * blockSize, 22);
    juce::AudioBuffer<float> output (2, blocks * blockSize);
    output.clear();

    // An empty input sequence: the atom's size covers only the body, whose unit and pad are both
    // 0.
    LV2_Atom_Sequence events { { sizeof (LV2_Atom_Sequence_Body), urids.map (LV2_ATOM__Sequence) }, { 0, 0 } };
    alignas (LV2_Atom_Sequence) char notifications[16384];
    // enabled at 1 and freeWheeling at 0 run the plugin enabled and not free-wheeling; latency is
    // an output the plugin writes.
    float latency = 0.0f, freeWheeling = 0.0f, enabled = 1.0f;

    connect ("in", &events);
    connect ("out", notifications);
    connect ("latency", &latency);
    connect ("freeWheeling", &freeWheeling);
    connect ("enabled", &enabled);
    descriptor->activate (instance);

    for (int block = 0; block < blocks; ++block)
    {
        const auto start = block * blockSize;

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto number = std::to_string (channel + 1);
            // Each run sees only its slice of the buffers: block 2 connects frames 2048 to 3071 of
            // each channel.
            connect ("audio_in_" + number, input.getWritePointer (channel, start));
            connect ("audio_out_" + number, output.getWritePointer (channel, start));
        }

        // The output sequence's capacity, which a host gives again before each run.
        *reinterpret_cast<LV2_Atom*> (notifications) = { sizeof (notifications) - sizeof (LV2_Atom), urids.map (LV2_ATOM__Chunk) };
        descriptor->run (instance, blockSize);
    }

    // deactivate comes before cleanup, and cleanup before the library is closed as it goes out of
    // scope.
    descriptor->deactivate (instance);
    descriptor->cleanup (instance);

    // All 4 × 1024 = 4096 frames of both channels must come out exactly as they went in.
    EXPECT_TRUE (bitIdentical (output, input));
}

INSTANTIATE_TEST_SUITE_P (Hosts, Lv2EntryPoint,
                          ::testing::Values (BlockLengths { "Audacity (atom:Int holding a size_t)", true },
                                             BlockLengths { "a host writing atom:Int as int32_t", false }),
                          [] (const auto& info) { return std::string (info.param.sizeT ? "Audacity" : "Conforming"); });

} // namespace
