// The LV2 bundle's entry point, in front of JUCE's own.
//
// JUCE 7.0.5's LV2 client takes an atom:Int option only when it is 4 bytes long.
// Audacity (3.2 to at least 3.6) writes its block lengths as atom:Int options that
// hold an 8-byte size_t, so JUCE finds no maximum block length and refuses to
// instantiate: Audacity then lists the plugin as incompatible. JUCE's entry point is
// renamed when the LV2 target compiles it (see CMakeLists.txt), and this one hands
// JUCE's instantiate a copy of the host's options in which such an option is the
// 8-byte integer it holds, an atom:Long. Everything else stays JUCE's: the other
// functions of its descriptor and the handle it makes (which the UI's instance
// access and the state interface rely on), and a conforming host's features, which
// go through as they are.

// Our own name here: JUCE's entry point is the renamed one.
#undef lv2_descriptor

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" const LV2_Descriptor* juceLv2Descriptor (uint32_t index);

namespace
{

const void* featureData (const LV2_Feature* const* features, const char* uri)
{
    for (auto* feature = features; feature != nullptr && *feature != nullptr; ++feature)
        if (std::strcmp ((*feature)->URI, uri) == 0)
            return (*feature)->data;

    return nullptr;
}

LV2_Handle instantiate (const LV2_Descriptor*, double sampleRate, const char* bundlePath, const LV2_Feature* const* features)
{
    const auto& juce = *juceLv2Descriptor (0);
    const auto* map = static_cast<const LV2_URID_Map*> (featureData (features, LV2_URID__map));
    const auto* options = static_cast<const LV2_Options_Option*> (featureData (features, LV2_OPTIONS__options));

    // Without either, JUCE refuses the host itself.
    if (map == nullptr || options == nullptr)
        return juce.instantiate (&juce, sampleRate, bundlePath, features);

    const auto intType = map->map (map->handle, LV2_ATOM__Int);
    const auto longType = map->map (map->handle, LV2_ATOM__Long);
    std::vector<LV2_Options_Option> corrected;
    bool widened = false;

    // Up to the zeroed option that ends the list, which the copy ends with too.
    for (auto* option = options;; ++option)
    {
        corrected.push_back (*option);

        if (option->key == 0 && option->value == nullptr)
            break;

        if (option->type == intType && option->size == sizeof (int64_t))
        {
            corrected.back().type = longType;
            widened = true;
        }
    }

    if (! widened)
        return juce.instantiate (&juce, sampleRate, bundlePath, features);

    // JUCE reads the options only while it instantiates, so the copies may go when it returns.
    const LV2_Feature correctedOptions { LV2_OPTIONS__options, corrected.data() };
    std::vector<const LV2_Feature*> correctedFeatures;

    for (auto* feature = features; *feature != nullptr; ++feature)
        correctedFeatures.push_back (std::strcmp ((*feature)->URI, LV2_OPTIONS__options) == 0 ? &correctedOptions : *feature);

    correctedFeatures.push_back (nullptr);
    return juce.instantiate (&juce, sampleRate, bundlePath, correctedFeatures.data());
}

} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    const auto* juce = juceLv2Descriptor (index);

    if (juce == nullptr)
        return nullptr;

    // JUCE's bundle holds one plugin, so index 0 is the only one to stand in front of.
    static const LV2_Descriptor descriptor = [juce] {
        auto ours = *juce;
        ours.instantiate = instantiate;
        return ours;
    }();

    return &descriptor;
}
