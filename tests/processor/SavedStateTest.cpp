/*
 * Tests SavedState::write and SavedState::read. The tests cover exact round trips, the byte and
 * attribute layout the writer produces, how the reader turns non-finite, out-of-range or
 * unparseable values into field defaults, and which blocks it refuses outright. The helpers build
 * framed blocks by hand (framedBytes, withHeader, mapText, base64Of), so tests can feed text the
 * writer would never produce. isSane holds the rules every restored Pass must meet; the sanitizing
 * tests and the random-damage test share it. Readings are compared through ReadingSlot::toWords,
 * so every field of a Reading is checked at once with exact equality.
 */
#include "processor/ReadingSlot.h"
#include "processor/SavedState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace TolvaTest
{
namespace
{

    using Tolva::History;
    using Tolva::Pass;
    using Tolva::Reading;
    using Tolva::ReadingSlot;
    namespace SavedState = Tolva::SavedState;

    // Used to poison fields before writing, and to build Base64 arrays that hold floats the reader
    // must reject.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    /** Text framed as JUCE frames plugin state: "VC2!", the length, the text, a zero. */
    juce::MemoryBlock framedBytes (std::string_view text)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        // JUCE's writeInt writes little-endian. The length counts only the text bytes, not the
        // trailing zero, so a 59-byte text gives an 8 + 59 + 1 = 68-byte block.
        out.writeInt (0x21324356);
        out.writeInt ((int) text.size());
        out.write (text.data(), text.size());
        out.writeByte (0);
        return block;
    }

    juce::MemoryBlock framed (const juce::String& text)
    {
        // Takes the UTF-8 byte count, not the character count, so the length field matches what
        // framedBytes actually writes.
        return framedBytes (std::string_view (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }

    std::optional<Pass> readBlock (const juce::MemoryBlock& block)
    {
        return SavedState::read (block.getData(), (int) block.getSize());
    }

    std::optional<Pass> readText (const juce::String& text)
    {
        return readBlock (framed (text));
    }

    juce::String textOf (const juce::MemoryBlock& block)
    {
        // Drops the 8 header bytes and the trailing zero, so size - 9 bytes remain; a 68-byte
        // empty state gives back its 59 characters.
        return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
    }

    /** An export with every field away from its default and a map with bins and overs. */
    Pass anExport()
    {
        // Every field differs from its default, so a field that write or read loses shows up in
        // expectSameExport. Values with many digits, such as -19.123456f, must be written with
        // enough precision to come back bit for bit.
        Pass p;
        auto& r = p.reading;
        r.kind = Reading::complete;
        r.finished = true;
        r.pass = 7;
        r.seconds = 2.0f;
        r.rms = -19.123456f;
        r.peak = -3.3333333f;
        r.truePeak = -2.9876543f;
        r.noise = -61.5f;
        r.head = 0.74f;
        r.tail = 1.3812345f;
        r.headSilent = true;
        r.tailSilent = false;
        r.gapSilence = 0.26f;
        r.noiseGated = true;
        r.channels = 2;
        r.sameChannels = true;
        r.sampleRate = 44100.0f;
        r.startSeconds = 12.345678f;
        p.finishedAt = 1718000000123;

        // The power and peak values vary by bin, so swapped, shifted or reordered bins would fail
        // the per-bin comparison.
        p.map = std::make_shared<History>();
        p.map->binCount = 20;
        p.map->binSeconds = 0.1;

        for (int i = 0; i < 20; ++i)
        {
            p.map->power[i] = 0.001f * (float) (i + 1) / 3.0f;
            p.map->peak[i] = 0.5f + 0.01f * (float) i;
        }

        // Three overs kept out of five counted; eventsTotal may exceed eventCount, and isSane only
        // forbids the opposite.
        p.map->eventCount = 3;
        p.map->eventsTotal = 5;

        for (int i = 0; i < 3; ++i)
        {
            p.map->eventSeconds[i] = 0.3f * (float) i;
            p.map->eventPeak[i] = 0.75f + 0.01f * (float) i;
        }

        return p;
    }

    /** The text of a state around one LastExport whose attributes follow kind 2. */
    juce::String exportText (const juce::String& attributes, const juce::String& children = {})
    {
        // Kind "2.0" is the complete kind, as the writer spells it in the format test. The reader
        // restores only that kind, so every test using this helper reaches the field parsing.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Tolva version=\"1\"><LastExport kind=\"2.0\" "
               + attributes + ">" + children + "</LastExport></Tolva>";
    }

    // Writes the floats little-endian, as the writer does. For example {0.5f, 0.25f} is 8 bytes,
    // which Base64 makes 12 characters.
    juce::String base64Of (std::initializer_list<float> values)
    {
        juce::MemoryOutputStream out;

        for (float v : values)
            out.writeFloat (v);

        return juce::Base64::toBase64 (out.getData(), out.getDataSize());
    }

    // For example 1000 copies make 4000 bytes, which ArraysAreCut… uses to overflow the bin
    // capacity.
    juce::String base64Of (int count, float value)
    {
        juce::MemoryOutputStream out;

        for (int i = 0; i < count; ++i)
            out.writeFloat (value);

        return juce::Base64::toBase64 (out.getData(), out.getDataSize());
    }

    juce::String mapText (const juce::String& power, const juce::String& peak, const juce::String& extra = {})
    {
        // Always gives binSeconds 0.1 and eventsTotal 0; any extra attributes land after peak.
        return "<Map binSeconds=\"0.1\" eventsTotal=\"0\" power=\"" + power + "\" peak=\"" + peak + "\" " + extra + "/>";
    }

    bool isDefault (const Pass& p)
    {
        // Default means a reading equal word for word to Reading {}, a zero finishedAt and no map.
        return ReadingSlot::toWords (p.reading) == ReadingSlot::toWords (Reading {}) && p.finishedAt == 0 && p.map == nullptr;
    }

    /** What a restored pass must never hold, whatever the state said. */
    ::testing::AssertionResult isSane (const Pass& p)
    {
        // A pass with no kind must be entirely default. Any kind other than complete fails, since
        // the reader only ever restores exports.
        if (p.reading.kind == Reading::none)
            return isDefault (p) ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "an empty pass with values";

        if (p.reading.kind != Reading::complete)
            return ::testing::AssertionFailure() << "kind " << p.reading.kind;

        // All reading words must be finite, including fields whose missing value is a sentinel
        // such as -100 or -1.
        for (float w : ReadingSlot::toWords (p.reading))
            if (! std::isfinite (w))
                return ::testing::AssertionFailure() << "a reading value that is not finite";

        // Channels may only be 0, 1 or 2, and the pass number may not be negative; the channel and
        // pass tests below show out-of-range values turn into 0.
        if (p.reading.channels < 0 || p.reading.channels > 2 || p.reading.pass < 0)
            return ::testing::AssertionFailure() << "channels " << p.reading.channels << ", pass " << p.reading.pass;

        if (const auto& m = p.map)
        {
            if (! (std::isfinite (m->binSeconds) && m->binSeconds > 0.0))
                return ::testing::AssertionFailure() << "binSeconds " << m->binSeconds;

            // Counts must fit the History arrays; the cutting test sees these capacities as 1024
            // bins and 64 overs. eventsTotal may never fall below the overs actually kept.
            if (m->binCount < 0 || m->binCount > History::maxBins || m->eventCount < 0
                || m->eventCount > History::maxEvents || m->eventsTotal < m->eventCount)
                return ::testing::AssertionFailure() << "counts " << m->binCount << ", " << m->eventCount << ", " << m->eventsTotal;

            // Only bins up to binCount are checked. Each test is written as !(x >= 0 …), so a NaN
            // fails the comparison as well as the isfinite check.
            for (int i = 0; i < m->binCount; ++i)
                if (! (m->power[i] >= 0.0f && m->peak[i] >= 0.0f && std::isfinite (m->power[i]) && std::isfinite (m->peak[i])))
                    return ::testing::AssertionFailure() << "bin " << i;

            for (int i = 0; i < m->eventCount; ++i)
                if (! (m->eventSeconds[i] >= 0.0f && m->eventPeak[i] >= 0.0f && std::isfinite (m->eventSeconds[i])
                       && std::isfinite (m->eventPeak[i])))
                    return ::testing::AssertionFailure() << "over " << i;
        }

        return ::testing::AssertionSuccess();
    }

    void expectSameExport (const Pass& restored, const Pass& written)
    {
        // Reading words and map values are compared with exact equality, not a tolerance, so any
        // rounding in the text form fails.
        EXPECT_EQ (ReadingSlot::toWords (restored.reading), ReadingSlot::toWords (written.reading));
        EXPECT_EQ (restored.finishedAt, written.finishedAt);
        // An ASSERT, so a map missing on one side stops the test before either map is
        // dereferenced.
        ASSERT_EQ (restored.map == nullptr, written.map == nullptr);

        if (written.map == nullptr)
            return;

        const auto& a = *restored.map;
        const auto& b = *written.map;
        EXPECT_EQ (a.binCount, b.binCount);
        EXPECT_EQ (a.binSeconds, b.binSeconds);
        EXPECT_EQ (a.eventCount, b.eventCount);
        EXPECT_EQ (a.eventsTotal, b.eventsTotal);

        // Only slots up to the written counts are compared; whatever lies past binCount or
        // eventCount is not part of the contract.
        for (int i = 0; i < b.binCount; ++i)
        {
            EXPECT_EQ (a.power[i], b.power[i]) << "bin " << i;
            EXPECT_EQ (a.peak[i], b.peak[i]) << "bin " << i;
        }

        for (int i = 0; i < b.eventCount; ++i)
        {
            EXPECT_EQ (a.eventSeconds[i], b.eventSeconds[i]) << "over " << i;
            EXPECT_EQ (a.eventPeak[i], b.eventPeak[i]) << "over " << i;
        }
    }

    TEST (SavedState, AnEmptyStateIsTheSixtyEightBytesOfABareRoot)
    {
        // A default Pass has no kind, so the writer emits the root element with no LastExport
        // child.
        const auto block = SavedState::write (Pass {});
        const char text[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Tolva version=\"1\"/>";
        // Checked at compile time. Adding the 8 header bytes and the trailing zero gives the 68
        // the test asserts.
        static_assert (sizeof (text) - 1 == 59);

        ASSERT_EQ (block.getSize(), 68u);
        const auto* bytes = static_cast<const unsigned char*> (block.getData());
        const unsigned char header[] = { 0x56, 0x43, 0x32, 0x21, 59, 0, 0, 0 };
        EXPECT_EQ (std::memcmp (bytes, header, 8), 0) << "magic \"VC2!\" and the length 59, little-endian";
        EXPECT_EQ (std::memcmp (bytes + 8, text, 59), 0) << textOf (block);
        EXPECT_EQ (bytes[67], 0);
    }

    TEST (SavedState, AnExportComesBackExactly)
    {
        const auto written = anExport();
        const auto restored = readBlock (SavedState::write (written));
        ASSERT_TRUE (restored.has_value());
        expectSameExport (*restored, written);

        // The same export without a map must come back with its reading intact and a null map.
        auto noMap = written;
        noMap.map = nullptr;
        const auto restoredNoMap = readBlock (SavedState::write (noMap));
        ASSERT_TRUE (restoredNoMap.has_value());
        expectSameExport (*restoredNoMap, noMap);
    }

    TEST (SavedState, NumbersAndArraysAreWrittenAsTheFormatSays)
    {
        auto p = anExport();
        // With no overs, the event arrays are empty; the test below checks their attributes are
        // still written, with empty values.
        p.map->eventCount = 0;
        p.map->eventsTotal = 0;
        p.map->power[0] = 1.0f; // 00 00 80 3f
        p.map->power[1] = 0.0f;

        const auto xml = juce::parseXML (textOf (SavedState::write (p)));
        ASSERT_NE (xml, nullptr);
        const auto* e = xml->getChildByName ("LastExport");
        ASSERT_NE (e, nullptr);

        EXPECT_EQ (e->getStringAttribute ("kind"), "2.0");
        EXPECT_EQ (e->getStringAttribute ("finished"), "1.0");
        EXPECT_EQ (e->getStringAttribute ("tailSilent"), "0.0");
        EXPECT_EQ (e->getStringAttribute ("seconds"), "2.0");
        EXPECT_EQ (e->getStringAttribute ("finishedAt"), "1718000000123");
        // Attribute order is fixed: kind is first and finishedAt is the 19th of 19.
        EXPECT_EQ (e->getAttributeName (0), "kind");
        EXPECT_EQ (e->getAttributeName (18), "finishedAt");
        EXPECT_EQ (e->getNumAttributes(), 19);

        const auto* m = e->getChildByName ("Map");
        ASSERT_NE (m, nullptr);
        // 80 bytes make 27 Base64 groups of 4 characters, which is 108.
        EXPECT_EQ (m->getStringAttribute ("power").length(), 108) << "20 floats are 80 bytes";
        EXPECT_TRUE (m->getStringAttribute ("power").startsWith ("AACAPwAA")) << "1.0f, least significant byte first";
        EXPECT_EQ (m->getStringAttribute ("peak").length(), 108);
        EXPECT_TRUE (m->hasAttribute ("eventSeconds"));
        EXPECT_EQ (m->getStringAttribute ("eventSeconds"), "");
        EXPECT_EQ (m->getStringAttribute ("eventPeak"), "");
        EXPECT_EQ (m->getStringAttribute ("eventsTotal"), "0");
    }

    TEST (SavedState, WritingNeverEmitsANumberThatIsNotFinite)
    {
        auto p = anExport();
        // Each of these poisons would break the reader's checks if written as is: non-finite
        // readings, a non-finite bin, a negative over peak, a NaN bin width and an eventsTotal of
        // 1 below the 3 overs.
        p.reading.rms = nan;
        p.reading.seconds = inf;
        p.reading.noise = -inf;
        p.map->power[3] = nan;
        p.map->peak[4] = inf;
        p.map->eventPeak[1] = -0.5f;
        p.map->binSeconds = std::numeric_limits<double>::quiet_NaN();
        p.map->eventsTotal = 1;

        const auto block = SavedState::write (p);
        const auto text = textOf (block).toLowerCase();
        EXPECT_FALSE (text.contains ("nan") || text.contains ("inf")) << text;

        const auto restored = readBlock (block);
        ASSERT_TRUE (restored.has_value());
        EXPECT_TRUE (isSane (*restored));
        // The missing values come back as the reader's defaults: -100 for rms and noise, 0 for
        // seconds and 0.1 for binSeconds. eventsTotal is raised to the 3 overs kept.
        EXPECT_EQ (restored->reading.rms, -100.0f);
        EXPECT_EQ (restored->reading.seconds, 0.0f);
        EXPECT_EQ (restored->reading.noise, -100.0f);
        ASSERT_NE (restored->map, nullptr) << "bad values are written as 0, so the map survives";
        EXPECT_EQ (restored->map->power[3], 0.0f);
        EXPECT_EQ (restored->map->peak[4], 0.0f);
        EXPECT_EQ (restored->map->eventPeak[1], 0.0f);
        EXPECT_EQ (restored->map->binSeconds, 0.1);
        EXPECT_EQ (restored->map->eventsTotal, 3);
    }

    TEST (SavedState, NamesOfElementsInAnyCaseButAttributesExactly)
    {
        // The element names tolva and lastexport still match, while RMS is a different attribute
        // from rms and is ignored, so rms reads -20.5.
        const auto lower = readText ("<tolva><lastexport kind=\"2.0\" rms=\"-20.5\" RMS=\"-1\"/></tolva>");
        ASSERT_TRUE (lower.has_value());
        EXPECT_EQ (lower->reading.kind, Reading::complete);
        EXPECT_EQ (lower->reading.rms, -20.5f);

        const auto wrongCase = readText (exportText ("Rms=\"-20.5\" Channels=\"2\""));
        ASSERT_TRUE (wrongCase.has_value());
        // A missing channels attribute reads as 0, the same as an out-of-range one.
        EXPECT_EQ (wrongCase->reading.rms, -100.0f) << "Rms is not rms";
        EXPECT_EQ (wrongCase->reading.channels, 0);

        // Kind with a capital K is not kind, so the export has no kind and the whole pass stays
        // default, even though its rms is well formed.
        const auto noKind = readText ("<Tolva><LastExport Kind=\"2.0\" rms=\"-20.5\"/></Tolva>");
        ASSERT_TRUE (noKind.has_value());
        EXPECT_TRUE (isDefault (*noKind)) << "without its kind an export is no export";

        // The reader does not refuse this version number; a root with no LastExport simply gives
        // an empty pass.
        const auto noExport = readText ("<Tolva version=\"7\"/>");
        ASSERT_TRUE (noExport.has_value());
        EXPECT_TRUE (isDefault (*noExport)) << "a valid root without an export is an empty pass";
    }

    TEST (SavedState, ArraysAreCutToTheShorterOfEachPairAndToTheirCapacity)
    {
        // 1000 power values and 900 peak values give 900 bins, the shorter of the pair.
        const auto bins = readText (exportText ({}, mapText (base64Of (1000, 0.5f), base64Of (900, 0.25f))));
        ASSERT_TRUE (bins.has_value());
        ASSERT_NE (bins->map, nullptr);
        EXPECT_EQ (bins->map->binCount, 900);

        // 2000 of each is more than the arrays hold, so the count is cut to the capacity of 1024.
        const auto tooMany = readText (exportText ({}, mapText (base64Of (2000, 0.5f), base64Of (2000, 0.25f))));
        ASSERT_TRUE (tooMany.has_value() && tooMany->map != nullptr);
        EXPECT_EQ (tooMany->map->binCount, 1024);

        // 70 overs are cut to 64 and eventsTotal is raised to match. Empty power and peak give 0
        // bins, but the map itself survives.
        const auto overs = readText (exportText ({}, mapText ({}, {}, "eventSeconds=\"" + base64Of (70, 1.0f) + "\" eventPeak=\"" + base64Of (70, 0.9f) + "\" eventsTotal=\"10\"")));
        ASSERT_TRUE (overs.has_value() && overs->map != nullptr);
        EXPECT_EQ (overs->map->eventCount, 64);
        EXPECT_EQ (overs->map->eventsTotal, 64) << "raised to the overs kept";
        EXPECT_EQ (overs->map->binCount, 0);
    }

    struct IntegerCase
    {
        const char* text;
        std::int64_t finishedAt;
    };

    TEST (SavedState, FinishedAtIsReadAsADecimalInteger)
    {
        // Parsing reads an optional sign after leading spaces, then digits up to the first other
        // character, so "1.5" gives 1 and "+17x" gives 17. No digits, or any overflow, gives 0
        // rather than a clamped value; the exact minimum still parses.
        const IntegerCase cases[] = {
            { "1718000000123", 1718000000123 },
            { "1.5", 1 },
            { "  -42", -42 },
            { "+17x", 17 },
            { "abc", 0 },
            { "", 0 },
            { "-", 0 },
            { "9223372036854775807", std::numeric_limits<std::int64_t>::max() },
            { "9223372036854775808", 0 }, // one past the largest: counts as missing, not as a wrapped number
            { "-9223372036854775808", std::numeric_limits<std::int64_t>::min() },
            { "99999999999999999999999", 0 },
        };

        for (const auto& c : cases)
        {
            const auto p = readText (exportText ("finishedAt=\"" + juce::String (c.text) + "\""));
            ASSERT_TRUE (p.has_value()) << c.text;
            EXPECT_EQ (p->finishedAt, c.finishedAt) << c.text;
        }
    }

    struct FieldCase
    {
        const char* attributes;
        float Reading::*field;
        float expected;
    };

    TEST (SavedState, NumbersThatAreNotFiniteOrOutOfRangeCountAsMissing)
    {
        // A value must be finite after narrowing to float; 1e300 fits a double but not a float, so
        // it counts as missing. Missing values take each field's default: -100 for rms, 0 for
        // seconds, -1 for head. A leading space, a plus sign and trailing junk after a number are
        // all tolerated.
        const FieldCase floats[] = {
            { "rms=\"nan\"", &Reading::rms, -100.0f },
            { "rms=\"-inf\"", &Reading::rms, -100.0f },
            { "seconds=\"inf\"", &Reading::seconds, 0.0f },
            { "seconds=\"1e400\"", &Reading::seconds, 0.0f },
            { "seconds=\"1e300\"", &Reading::seconds, 0.0f }, // finite as a double, not as a float
            { "head=\"1e99999999999999999999\"", &Reading::head, -1.0f },
            { "head=\"two\"", &Reading::head, -1.0f },
            { "tail=\" 2.5xyz\"", &Reading::tail, 2.5f },
            { "startSeconds=\"+3\"", &Reading::startSeconds, 3.0f },
            { "noise=\"-61.25\"", &Reading::noise, -61.25f },
        };

        for (const auto& c : floats)
        {
            const auto p = readText (exportText (c.attributes));
            ASSERT_TRUE (p.has_value()) << c.attributes;
            EXPECT_EQ (p->reading.*c.field, c.expected) << c.attributes;
            // A restored export must stay sane whichever fields fell back to their defaults.
            EXPECT_TRUE (isSane (*p)) << c.attributes;
        }

        // The value is truncated toward zero, so 2.9 gives 2, and anything outside 1 to 2 gives 0.
        const std::pair<const char*, int> channels[] = {
            { "1.0", 1 },
            { "2.0", 2 },
            { "2.9", 2 },
            { "3.0", 0 },
            { "0.0", 0 },
            { "-1.0", 0 },
            { "nan", 0 },
        };

        for (const auto& [text, expected] : channels)
        {
            const auto p = readText (exportText ("channels=\"" + juce::String (text) + "\""));
            ASSERT_TRUE (p.has_value()) << text;
            EXPECT_EQ (p->reading.channels, expected) << "channels " << text;
        }

        // Negative, infinite and very large values give 0. The cases show the accepted range
        // reaches 16777216 (2 to the 24th) but stops before 2147483647, even though that value
        // fits an int.
        const std::pair<const char*, int> passes[] = {
            { "7.0", 7 },
            { "-3.0", 0 },
            { "1e10", 0 },
            { "2147483647", 0 },
            { "16777216", 16777216 },
            { "inf", 0 },
        };

        for (const auto& [text, expected] : passes)
        {
            const auto p = readText (exportText ("pass=\"" + juce::String (text) + "\""));
            ASSERT_TRUE (p.has_value()) << text;
            EXPECT_EQ (p->reading.pass, expected) << "pass " << text;
        }

        // Any kind but 2.0, including non-finite and huge values, leaves the pass default even
        // with a valid rms.
        for (const char* kind : { "1.0", "5.0", "0.0", "-2.0", "nan", "inf", "2e10" })
        {
            const auto p = readText ("<Tolva><LastExport kind=\"" + juce::String (kind) + "\" rms=\"-20.0\"/></Tolva>");
            ASSERT_TRUE (p.has_value()) << kind;
            EXPECT_TRUE (isDefault (*p)) << "only a complete export is restored, not kind " << kind;
        }
    }

    TEST (SavedState, AMapComesBackWholeOrNotAtAll)
    {
        // Two valid floats, 8 bytes, used as the sound half of each pair.
        const auto good = base64Of ({ 0.5f, 0.25f });

        // Each entry damages one array: invalid Base64 characters, a 6-character string that is
        // not whole groups of 4, a byte count that is not a multiple of 4, a non-finite power or
        // peak, a negative peak, or a negative over time.
        const std::pair<juce::String, const char*> dropped[] = {
            { mapText ("!!!!", good), "characters outside Base64" },
            { mapText ("AAAAAA", good), "Base64 cut short" },
            { mapText ("AACAPwA=", good), "five bytes: not whole floats" },
            { mapText (base64Of ({ 0.5f, nan }), good), "a power that is not a number" },
            { mapText (good, base64Of ({ inf, 0.5f })), "an infinite peak" },
            { mapText (good, base64Of ({ -0.5f, 0.5f })), "a negative peak" },
            { mapText (good, good, "eventSeconds=\"" + base64Of ({ -1.0f }) + "\" eventPeak=\"" + base64Of ({ 1.0f }) + "\""), "a negative over time" },
        };

        for (const auto& [map, why] : dropped)
        {
            const auto p = readText (exportText ("rms=\"-20.0\"", map));
            ASSERT_TRUE (p.has_value()) << why;
            EXPECT_EQ (p->reading.rms, -20.0f) << "the export stays when its map goes: " << why;
            EXPECT_EQ (p->map, nullptr) << why;
        }

        // A bin width that is not positive and finite reverts to 0.1 while the map is kept; 1e999
        // overflows a double to infinity.
        const std::pair<const char*, double> binSeconds[] = {
            { "0.4", 0.4 },
            { "0", 0.1 },
            { "-0.2", 0.1 },
            { "nan", 0.1 },
            { "inf", 0.1 },
            { "1e999", 0.1 },
        };

        for (const auto& [text, expected] : binSeconds)
        {
            const auto p = readText (exportText ({}, "<Map binSeconds=\"" + juce::String (text) + "\"/>"));
            ASSERT_TRUE (p.has_value() && p->map != nullptr) << text;
            EXPECT_EQ (p->map->binSeconds, expected) << "binSeconds " << text;
        }

        const auto overs = "eventSeconds=\"" + base64Of ({ 1.0f, 2.0f }) + "\" eventPeak=\"" + base64Of ({ 0.8f, 0.9f }) + "\"";

        // With 2 overs kept, an eventsTotal below 2, too large or unparseable always ends up as 2.
        for (const char* total : { "-5", "1", "99999999999", "x" })
        {
            const auto p = readText (exportText ({}, "<Map " + overs + " eventsTotal=\"" + juce::String (total) + "\"/>"));
            ASSERT_TRUE (p.has_value() && p->map != nullptr) << total;
            EXPECT_EQ (p->map->eventsTotal, 2) << "eventsTotal " << total;
        }
    }

    // Like framedBytes, but the magic number and length field are chosen independently of the
    // text, so headers can disagree with the body.
    juce::MemoryBlock withHeader (juce::uint32 magic, juce::int32 length, const juce::String& text)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt ((int) magic);
        out.writeInt (length);
        out << text;
        out.writeByte (0);
        return block;
    }

    TEST (SavedState, HostileBlocksAreRefusedWhole)
    {
        const juce::String root = "<Tolva version=\"1\"/>";
        // The entities nest seven deep, each ten times the last, so g would expand to 10 million
        // characters. The reader refuses any DTD regardless of its size.
        const juce::String laughs = "<?xml version=\"1.0\"?><!DOCTYPE Tolva [<!ENTITY a \"aaaaaaaaaa\">"
                                    "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                                    "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
                                    "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">]>"
                                    "<Tolva><LastExport kind=\"2.0\" rms=\"&g;\"/></Tolva>";

        // 100000 opening tags with no closing ones, 300000 characters in all.
        const auto deep = juce::String::repeatedString ("<a>", 100000);

        juce::MemoryBlock badUtf8 = framed (exportText ("rms=\"-20.0\""));
        // Byte 40 is within the text, inside the XML declaration, 8 bytes after the header.
        static_cast<char*> (badUtf8.getData())[40] = (char) 0xC3; // a lead byte without its continuation

        // 10485760 digits inside an otherwise well-formed export; the block is still refused
        // whole.
        const auto huge = "<Tolva><LastExport kind=\"2.0\" rms=\"" + std::string (10 * 1024 * 1024, '1') + "\"/></Tolva>";

        // Each case must yield no pass at all, not an empty one. Eight zero bytes carry a header
        // with the wrong magic and no text; "Tolvas" shows the root name must match exactly, not
        // by prefix; comments, CDATA and processing instructions are refused even where harmless.
        const std::pair<juce::MemoryBlock, const char*> cases[] = {
            { juce::MemoryBlock(), "empty" },
            { juce::MemoryBlock (8, true), "eight bytes" },
            { withHeader (0x21324357, (int) root.length(), root), "wrong magic number" },
            { withHeader (0x21324356, 0, root), "length 0" },
            { withHeader (0x21324356, -5, root), "negative length" },
            { framed ("<Other version=\"1\"/>"), "another root" },
            { framed ("<Tolvas/>"), "a longer root name" },
            { framed ("hello"), "not XML" },
            { framed ("<Tolva version=\"1\"><LastExport kind="), "cut off in an attribute" },
            { framed (laughs), "a DTD whose entities explode" },
            { framed ("<!-- note --><Tolva/>"), "a comment" },
            { framed ("<Tolva><![CDATA[x]]></Tolva>"), "a CDATA section" },
            { framed ("<Tolva version=\"1\"><?x?>a</Tolva>"), "a processing instruction inside the root (the parser never returns)" },
            { framed ("<Tolva version=\"1\">&#x4"), "text that ends in a character reference (the parser reads past it)" },
            { framed ("<Tolva>" + deep + "</Tolva>"), "100000 levels of nesting" },
            { badUtf8, "text that is not UTF-8" },
            { framedBytes (huge), "a 10 MB attribute" },
        };

        for (const auto& [block, why] : cases)
            EXPECT_FALSE (readBlock (block).has_value()) << why;

        // A complete reference is accepted, so the refusal above comes from the reference cut off
        // at the end of the text.
        EXPECT_TRUE (readText ("<Tolva version=\"1\">&#x41;</Tolva>").has_value()) << "a whole character reference";
    }

    TEST (SavedState, TheTextEndsAtTheStoredLengthOrAZeroByte)
    {
        const juce::String root = "<Tolva version=\"1\"/>";

        // A length beyond the block reads what is there; what lies past a shorter
        // length (here a DTD, which would be refused) is never looked at.
        EXPECT_TRUE (readBlock (withHeader (0x21324356, 1000000, root)).has_value());
        EXPECT_TRUE (readBlock (withHeader (0x21324356, root.length(), root + "<!DOCTYPE x>")).has_value());

        // The zero byte is placed right after the export text, inside a block whose length field
        // also counts the DOCTYPE. Reading stops at the zero, so the DOCTYPE that would be refused
        // is never seen.
        const auto text = exportText ("rms=\"-20.0\"");
        auto block = framed (text + "<!DOCTYPE x>");
        static_cast<char*> (block.getData())[8 + text.length()] = 0;
        const auto p = readBlock (block);
        ASSERT_TRUE (p.has_value());
        EXPECT_EQ (p->reading.rms, -20.0f);
    }

    // Thousands of damaged copies of a real state: each is either refused or gives a pass
    // that later code can trust. A crash, a hang or a sanitizer report fails the test.
    TEST (SavedState, DamagedStatesNeverGiveValuesThatBreakLaterCode)
    {
        auto p = anExport();
        // A larger map makes more of the block Base64, so more of the random flips land in the
        // arrays and reach their checks.
        p.map->binCount = 60;
        p.map->eventCount = 5;
        p.map->eventsTotal = 9;
        const auto original = SavedState::write (p);

        juce::Random random (7031);
        int refused = 0, restored = 0;

        for (int trial = 0; trial < 6000; ++trial)
        {
            juce::MemoryBlock damaged (original);
            auto* bytes = static_cast<unsigned char*> (damaged.getData());
            const int size = (int) damaged.getSize();

            // One to eight single-bit flips at random offsets; two flips can hit the same bit and
            // cancel out.
            for (int flips = 1 + random.nextInt (8); --flips >= 0;)
                bytes[random.nextInt (size)] ^= (unsigned char) (1u << random.nextInt (8));

            // Every fourth trial also cuts the block to between 0 and size bytes, so short headers
            // and text cut off mid-element come up too.
            const int kept = trial % 4 == 0 ? random.nextInt (size + 1) : size;
            const auto result = SavedState::read (damaged.getData(), kept);

            if (! result)
            {
                ++refused;
                continue;
            }

            ++restored;
            // The seed is fixed, so the trial number in the message reproduces the same damaged
            // block.
            ASSERT_TRUE (isSane (*result)) << "trial " << trial;
        }

        // Both outcomes must occur, or the damage did not reach the reader's checks.
        EXPECT_GT (refused, 100);
        EXPECT_GT (restored, 100);
    }

} // namespace
} // namespace TolvaTest
