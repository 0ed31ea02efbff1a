#include "style/ShadowCache.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace quarn
{

void ShadowCache::evictOlderHalf()
{
    std::vector<std::uint32_t> uses;
    uses.reserve (entries.size());

    for (const auto& [key, entry] : entries)
        uses.push_back (entry.lastUse);

    const auto middle = uses.begin() + (std::ptrdiff_t) (uses.size() / 2);
    std::nth_element (uses.begin(), middle, uses.end());
    const auto median = *middle;

    counts.evicted += (int) std::erase_if (entries, [median] (const auto& item) { return item.second.lastUse < median; });
}

namespace
{
    // 64-bit FNV-1a over the little-endian bytes of 32-bit values.
    struct Fnv1a
    {
        std::uint64_t hash = 0xcbf29ce484222325ull;

        void add (std::uint32_t value) noexcept
        {
            for (int i = 0; i < 4; ++i)
            {
                hash ^= (value >> (8 * i)) & 0xffu;
                hash *= 0x100000001b3ull;
            }
        }

        void add (std::int32_t value) noexcept { add ((std::uint32_t) value); }

        void add (float value) noexcept
        {
            std::uint32_t bits;
            std::memcpy (&bits, &value, sizeof (bits));
            add (bits);
        }
    };

    // One pass of a box blur along a line of n values, stride apart, with zeros
    // beyond its ends; `line` is scratch space for n values.
    void boxBlurLine (juce::uint8* data, int n, int stride, int radius, std::vector<juce::uint32>& line)
    {
        for (int i = 0; i < n; ++i)
            line[(size_t) i] = data[i * stride];

        const auto window = (juce::uint32) (2 * radius + 1);
        juce::uint32 sum = 0;

        for (int i = 0; i < std::min (radius, n); ++i)
            sum += line[(size_t) i];

        for (int i = 0; i < n; ++i)
        {
            if (i + radius < n)
                sum += line[(size_t) (i + radius)];

            if (i - radius - 1 >= 0)
                sum -= line[(size_t) (i - radius - 1)];

            data[i * stride] = (juce::uint8) ((sum + window / 2) / window);
        }
    }

    // Three box passes per axis whose radii add up to `radius` come close to a
    // Gaussian, and reach no further than `radius` pixels: the mask's margin.
    void blurSingleChannel (juce::Image& image, int radius)
    {
        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readWrite);
        const auto first = radius / 3;
        const auto second = (radius - first) / 2;
        const int passes[] = { first, second, radius - first - second };

        std::vector<juce::uint32> line ((size_t) std::max (bitmap.width, bitmap.height));

        for (const auto pass : passes)
        {
            if (pass <= 0)
                continue;

            for (int y = 0; y < bitmap.height; ++y)
                boxBlurLine (bitmap.getLinePointer (y), bitmap.width, bitmap.pixelStride, pass, line);

            for (int x = 0; x < bitmap.width; ++x)
                boxBlurLine (bitmap.getPixelPointer (x, 0), bitmap.height, bitmap.lineStride, pass, line);
        }
    }
} // namespace

void drawShadowForPath (juce::Graphics& g, const juce::DropShadow& shadow, const juce::Path& path)
{
    if (shadow.radius < 1)
        return;

    const auto margin = shadow.radius + 1;
    const auto area = (path.getBounds().getSmallestIntegerContainer() + shadow.offset)
                          .expanded (margin)
                          .getIntersection (g.getClipBounds().expanded (margin));

    if (area.getWidth() < 3 || area.getHeight() < 3)
        return;

    const juce::SharedResourcePointer<ShadowCache> cache;

    // Every mask is made and painted with the software renderer, the only kind
    // there is here.
    const juce::SoftwareImageType maskType;

    Fnv1a key;
    key.add (area.getX());
    key.add (area.getY());
    key.add (area.getWidth());
    key.add (area.getHeight());
    key.add (shadow.radius);
    key.add (shadow.offset.x);
    key.add (shadow.offset.y);
    key.add ((std::int32_t) maskType.getTypeID());
    key.add ((std::int32_t) (path.isUsingNonZeroWinding() ? 1 : 0));

    auto drawsSomething = false;

    for (juce::Path::Iterator element (path); element.next();)
    {
        // The iterator keeps the coordinates an element does not carry from the last
        // one that set them, as the key wants.
        key.add ((std::int32_t) element.elementType);

        for (const auto value : { element.x1, element.y1, element.x2, element.y2, element.x3, element.y3 })
            key.add (value);

        drawsSomething = drawsSomething
                         || element.elementType == juce::Path::Iterator::lineTo
                         || element.elementType == juce::Path::Iterator::quadraticTo
                         || element.elementType == juce::Path::Iterator::cubicTo;
    }

    const auto& mask = cache->mask (key.hash, [&] {
        juce::Image image (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true, maskType);

        if (drawsSomething)
        {
            juce::Graphics painter (image);
            painter.setColour (juce::Colours::white);
            painter.fillPath (path, juce::AffineTransform::translation ((float) (shadow.offset.x - area.getX()),
                                                                        (float) (shadow.offset.y - area.getY())));
        }

        blurSingleChannel (image, shadow.radius);
        return image;
    });

    g.setColour (shadow.colour);
    g.drawImageAt (mask, area.getX(), area.getY(), true);
}

} // namespace quarn
