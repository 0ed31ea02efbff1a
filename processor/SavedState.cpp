#include "processor/SavedState.h"

#include "processor/ReadingSlot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace Tolva::SavedState
{

namespace
{
    // "VC2!": the magic number of JUCE's binary wrapper for XML plugin state.
    constexpr juce::uint32 magic = 0x21324356;
    constexpr int headerBytes = 8;

    // A state holds four tags. Each tag can add at most one level to the parser's
    // recursion, so counting them bounds its depth without parsing anything.
    constexpr int maxTags = 64;

    // The attribute names of a reading, in the order of ReadingSlot's words.
    const char* const readingNames[ReadingSlot::wordCount] = {
        "kind", "finished", "pass", "seconds", "rms", "peak", "truePeak", "noise", "head", "tail",
        "headSilent", "tailSilent", "gapSilence", "noiseGated", "channels", "sameChannels",
        "sampleRate", "startSeconds"
    };

    constexpr double defaultBinSeconds = 0.1;

    bool isWhitespace (char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    /** The start of a number after leading blanks and a plus sign, which
        std::from_chars does not take ("+-1" keeps its plus and reads as nothing). */
    const char* startOfNumber (const char* first, const char* last) noexcept
    {
        while (first != last && isWhitespace (*first))
            ++first;

        if (first != last && *first == '+' && first + 1 != last && first[1] != '-')
            ++first;

        return first;
    }

    /** A number read as JUCE reads one (leading blanks and a sign, then the longest
        number that follows), but nothing when no number follows or it overflows;
        or, for an integer, decimal digits up to the first other character. */
    template <typename Number>
    std::optional<Number> parse (const juce::String& text)
    {
        const auto utf8 = text.toStdString();
        const char* last = utf8.data() + utf8.size();
        const char* first = startOfNumber (utf8.data(), last);

        Number value {};
        const auto [end, error] = std::from_chars (first, last, value);

        if (error != std::errc() || end == first)
            return std::nullopt;

        return value;
    }

    std::optional<double> numberAttribute (const juce::XmlElement& e, const char* name)
    {
        if (! e.hasAttribute (name))
            return std::nullopt;

        return parse<double> (e.getStringAttribute (name));
    }

    std::optional<std::int64_t> integerAttribute (const juce::XmlElement& e, const char* name)
    {
        if (! e.hasAttribute (name))
            return std::nullopt;

        return parse<std::int64_t> (e.getStringAttribute (name));
    }

    /** Converting a double beyond float's range is undefined; such a value is not
        finite for our purposes. */
    float toFloat (double value) noexcept
    {
        return std::abs (value) <= (double) std::numeric_limits<float>::max() ? (float) value
                                                                              : std::numeric_limits<float>::quiet_NaN();
    }

    const juce::XmlElement* firstChild (const juce::XmlElement& parent, const char* tag)
    {
        for (auto* child : parent.getChildIterator())
            if (child->getTagName().equalsIgnoreCase (tag))
                return child;

        return nullptr;
    }

    bool isGoodMapValue (float v) noexcept
    {
        return std::isfinite (v) && v >= 0.0f;
    }

    const ReadingSlot::Words& defaultWords()
    {
        static const auto defaults = ReadingSlot::toWords (Reading {});
        return defaults;
    }

    /** The words with every value that is not finite replaced by its field's default. */
    ReadingSlot::Words finiteWords (ReadingSlot::Words w)
    {
        for (size_t i = 0; i < w.size(); ++i)
            if (! std::isfinite (w[i]))
                w[i] = defaultWords()[i];

        return w;
    }

    /** The words of a reading with every value that a state must not hold replaced
        by its field's default; an empty reading when the kind is not complete. */
    ReadingSlot::Words checkedWords (const ReadingSlot::Words& words)
    {
        const auto& defaults = defaultWords();
        auto w = finiteWords (words);

        if (std::trunc (w[ReadingSlot::kind]) != (float) Reading::complete)
            return defaults;

        // 2^31 is the first float beyond int's range.
        const float pass = w[ReadingSlot::pass];
        if (! (pass >= 0.0f && pass < 2147483648.0f))
            w[ReadingSlot::pass] = defaults[ReadingSlot::pass];

        const float channels = std::trunc (w[ReadingSlot::channels]);
        if (channels != 1.0f && channels != 2.0f)
            w[ReadingSlot::channels] = defaults[ReadingSlot::channels];

        return w;
    }

    juce::String encodeArray (const float* values, int count)
    {
        juce::MemoryOutputStream bytes ((size_t) count * 4);

        for (int i = 0; i < count; ++i)
            bytes.writeFloat (isGoodMapValue (values[i]) ? values[i] : 0.0f); // little-endian

        return juce::Base64::toBase64 (bytes.getData(), bytes.getDataSize());
    }

    /** Decodes up to capacity values into `into`; the count of values, or nothing
        when the text is not whole Base64 of 4-byte values or a value is not one a
        map can hold. */
    std::optional<int> decodeArray (const juce::String& text, float* into, int capacity)
    {
        juce::MemoryOutputStream bytes;

        if (! juce::Base64::convertFromBase64 (bytes, text) || bytes.getDataSize() % 4 != 0)
            return std::nullopt;

        const int count = (int) std::min (bytes.getDataSize() / 4, (size_t) capacity);
        const auto* data = static_cast<const char*> (bytes.getData());

        for (int i = 0; i < count; ++i)
        {
            const auto bits = juce::ByteOrder::littleEndianInt (data + 4 * i);
            float value;
            std::memcpy (&value, &bits, sizeof (value));

            if (! isGoodMapValue (value))
                return std::nullopt;

            into[i] = value;
        }

        return count;
    }

    std::unique_ptr<juce::XmlElement> mapToXml (const History& map)
    {
        const int bins = std::clamp (map.binCount, 0, History::maxBins);
        const int events = std::clamp (map.eventCount, 0, History::maxEvents);
        const bool goodBins = std::isfinite (map.binSeconds) && map.binSeconds > 0.0;

        auto e = std::make_unique<juce::XmlElement> ("Map");
        e->setAttribute ("binSeconds", goodBins ? map.binSeconds : defaultBinSeconds);
        e->setAttribute ("eventsTotal", juce::String (std::max (map.eventsTotal, events)));
        e->setAttribute ("power", encodeArray (map.power, bins));
        e->setAttribute ("peak", encodeArray (map.peak, bins));
        e->setAttribute ("eventSeconds", encodeArray (map.eventSeconds, events));
        e->setAttribute ("eventPeak", encodeArray (map.eventPeak, events));
        return e;
    }

    std::shared_ptr<History> mapFromXml (const juce::XmlElement& e)
    {
        auto map = std::make_shared<History>();

        const auto binSeconds = numberAttribute (e, "binSeconds");
        map->binSeconds = binSeconds && std::isfinite (*binSeconds) && *binSeconds > 0.0 ? *binSeconds : defaultBinSeconds;

        const auto power = decodeArray (e.getStringAttribute ("power"), map->power, History::maxBins);
        const auto peak = decodeArray (e.getStringAttribute ("peak"), map->peak, History::maxBins);
        const auto eventSeconds = decodeArray (e.getStringAttribute ("eventSeconds"), map->eventSeconds, History::maxEvents);
        const auto eventPeak = decodeArray (e.getStringAttribute ("eventPeak"), map->eventPeak, History::maxEvents);

        if (! (power && peak && eventSeconds && eventPeak))
            return nullptr;

        map->binCount = std::min (*power, *peak);
        map->eventCount = std::min (*eventSeconds, *eventPeak);

        const auto total = integerAttribute (e, "eventsTotal");
        const bool fits = total && *total <= std::numeric_limits<int>::max();
        map->eventsTotal = std::max (fits ? (int) std::max<std::int64_t> (*total, 0) : 0, map->eventCount);
        return map;
    }

    /** Whether the text ends inside a hexadecimal character reference ("&#x41"):
        JUCE's parser then reads on past the end of the text. */
    bool endsInHexReference (const char* text, int length)
    {
        int i = length;

        while (i > 0 && juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) text[i - 1]) >= 0)
            --i;

        return i >= 3 && text[i - 3] == '&' && text[i - 2] == '#' && (text[i - 1] == 'x' || text[i - 1] == 'X');
    }

    /** Whether every "&" starts one of XML's five named entities or a character
        reference. JUCE's parser takes anything else up to the next ";" for the name
        of an entity, and parses a name that starts with "<" as elements, past the
        end of the name when it ends inside a character reference. */
    bool hasOnlyKnownEntities (const char* text, int length)
    {
        const char* const end = text + length;

        for (const char* at = text; (at = static_cast<const char*> (std::memchr (at, '&', (size_t) (end - at)))) != nullptr; ++at)
        {
            const auto follows = [at, end] (std::string_view name) {
                if ((size_t) (end - at - 1) < name.size())
                    return false;

                for (size_t i = 0; i < name.size(); ++i)
                    if (juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) at[1 + i]) != (juce::juce_wchar) name[i])
                        return false;

                return true;
            };

            if (! (follows ("#") || follows ("amp;") || follows ("lt;") || follows ("gt;") || follows ("quot;") || follows ("apos;")))
                return false;
        }

        return true;
    }

    /** The checks that must pass before any of the text reaches JUCE's parser. */
    bool isSafeToParse (const char* text, int length)
    {
        if (! juce::CharPointer_UTF8::isValidString (text, length) || endsInHexReference (text, length)
            || ! hasOnlyKnownEntities (text, length))
            return false;

        int tags = 0;

        for (int i = 0; i < length; ++i)
        {
            if (text[i] != '<')
                continue;

            // DTDs (whose entities the parser expands), comments and CDATA: never ours.
            // Nor a processing instruction other than the declaration that starts the
            // text: inside an element, one followed by text sends JUCE's parser round
            // in circles for ever.
            if (++tags > maxTags || (i + 1 < length && (text[i + 1] == '!' || (text[i + 1] == '?' && i > 0))))
                return false;
        }

        return true;
    }
} // namespace

std::unique_ptr<juce::XmlElement> toXml (const Pass& lastExport)
{
    auto root = std::make_unique<juce::XmlElement> ("Tolva");
    root->setAttribute ("version", 1);

    if (lastExport.reading.kind == Reading::none)
        return root;

    const auto words = finiteWords (ReadingSlot::toWords (lastExport.reading));
    auto* e = root->createNewChildElement ("LastExport");

    for (int i = 0; i < ReadingSlot::wordCount; ++i)
        e->setAttribute (readingNames[i], (double) words[(size_t) i]);

    e->setAttribute ("finishedAt", juce::String (lastExport.finishedAt));

    if (lastExport.map != nullptr)
        e->addChildElement (mapToXml (*lastExport.map).release());

    return root;
}

juce::MemoryBlock write (const Pass& lastExport)
{
    juce::MemoryBlock block;

    {
        juce::MemoryOutputStream out (block, false);
        out.writeInt ((int) magic);
        out.writeInt (0); // the length, once it is known
        toXml (lastExport)->writeTo (out, juce::XmlElement::TextFormat().singleLine());
        out.writeByte (0);
    }

    const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) (block.getSize() - headerBytes - 1));
    block.copyFrom (&length, 4, sizeof (length));
    return block;
}

std::optional<Pass> read (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < headerBytes + 1 || sizeInBytes > maxBytes)
        return std::nullopt;

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return std::nullopt;

    const auto length = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (length <= 0)
        return std::nullopt;

    const char* text = bytes + headerBytes;
    const int available = std::min ((int) length, sizeInBytes - headerBytes);
    const int textLength = (int) (std::find (text, text + available, '\0') - text);

    if (! isSafeToParse (text, textLength))
        return std::nullopt;

    const auto root = juce::XmlDocument::parse (juce::String::fromUTF8 (text, textLength));

    if (root == nullptr || ! root->getTagName().equalsIgnoreCase ("Tolva"))
        return std::nullopt;

    Pass pass;
    const auto* e = firstChild (*root, "LastExport");

    if (e == nullptr)
        return pass;

    auto words = defaultWords();

    for (int i = 0; i < ReadingSlot::wordCount; ++i)
        if (const auto value = numberAttribute (*e, readingNames[i]))
            words[(size_t) i] = toFloat (*value);

    pass.reading = ReadingSlot::fromWords (checkedWords (words));

    if (pass.reading.kind != Reading::complete)
        return Pass {};

    pass.finishedAt = integerAttribute (*e, "finishedAt").value_or (0);

    if (const auto* m = firstChild (*e, "Map"))
        pass.map = mapFromXml (*m);

    return pass;
}

} // namespace Tolva::SavedState
