// The host tests test our plugin and nothing else, also on a machine full of other
// plugins: the test host loads it by its identity and refuses to load another.
#include "HostTestSupport.h"

namespace
{

using namespace TolvaTest;

/** The user's LV2 folder, which JUCE's LV2 hosting always reads (here in the test
    process's own home); emptied again when the test ends. */
class UserLv2Folder
{
public:
    UserLv2Folder() { folder.createDirectory(); }
    ~UserLv2Folder() { folder.deleteRecursively(); }

    /** A bundle of another maker's plugin: only its manifest, which is all that
        JUCE reads to list it. */
    void addOtherPlugin (const juce::String& name, const juce::String& uri) const
    {
        const auto bundle = folder.getChildFile (name + ".lv2");
        bundle.createDirectory();
        const juce::String manifest = R"(@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
@prefix doap: <http://usefulinc.com/ns/doap#> .
<$uri> a lv2:Plugin, lv2:InstrumentPlugin ;
    doap:name "$name" ;
    lv2:binary <$name.so> .
)";
        bundle.getChildFile ("manifest.ttl").replaceWithText (manifest.replace ("$uri", uri).replace ("$name", name));
    }

    /** Our own bundle, installed as a user installs it. */
    void install (const juce::File& bundle) const
    {
        bundle.createSymbolicLink (folder.getChildFile (bundle.getFileName()), true);
    }

    const juce::File folder = juce::File ("~/.lv2");
};

TEST (Identity, TheLv2IsOursAmongOtherPluginsListedBeforeIt)
{
    // Such as a synthesizer without inputs, found first on a machine with other
    // makers' LV2 plugins: the host once loaded the first plugin it knew.
    const UserLv2Folder user;
    user.addOtherPlugin ("Other", "http://example.org/a-synth");
    user.addOtherPlugin ("Another", "https://a.example.org/another");

    const auto plugin = load (Format::lv2);
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->instance().getName(), TOLVA_PLUGIN_NAME);
    EXPECT_EQ (plugin->instance().getPluginDescription().fileOrIdentifier, TOLVA_LV2_URI);
}

struct WrongLoad
{
    const char* what;
    HostedPlugin::Identity identity;
    const char* says;
};

TEST (Identity, ALoadThatWouldFindAnotherPluginFailsAndSaysWhy)
{
    const auto vst3 = ours (Format::vst3);
    const auto lv2 = ours (Format::lv2);
    const auto elsewhere = juce::File ("~/nothing-here");

    const WrongLoad cases[] = {
        { "VST3 of another name", { Format::vst3, vst3.bundle, "Other", {} }, "holds no VST3 plugin named 'Other' (it holds 'Tolva')" },
        { "no VST3 bundle", { Format::vst3, elsewhere.getChildFile ("Tolva.vst3"), vst3.name, {} }, "No VST3 bundle at" },
        { "LV2 of another URI", { Format::lv2, lv2.bundle, lv2.name, "https://divedaroz.com/plugins/other" }, "defines no LV2 plugin <https://divedaroz.com/plugins/other>" },
        { "LV2 of another name", { Format::lv2, lv2.bundle, "Other", lv2.uri }, "is named 'Tolva', not 'Other'" },
        { "no LV2 bundle", { Format::lv2, elsewhere.getChildFile ("Tolva.lv2"), lv2.name, lv2.uri }, "No LV2 bundle at" },
    };

    for (const auto& wrong : cases)
    {
        juce::String error;
        EXPECT_EQ (HostedPlugin::load (wrong.identity, 48000.0, error), nullptr) << wrong.what;
        EXPECT_TRUE (error.contains (wrong.says)) << wrong.what << ": " << error;
    }
}

TEST (Identity, AnotherCopyOfOurLv2ThatJuceWouldHostInsteadIsRefused)
{
    // A user who installed Tolva has a copy of the same URI in ~/.lv2, which JUCE
    // reads before the bundle under test: it would host that copy.
    const UserLv2Folder user;
    user.install (ours (Format::lv2).bundle);

    juce::String error;
    EXPECT_EQ (HostedPlugin::load (ours (Format::lv2), 48000.0, error), nullptr);
    EXPECT_TRUE (error.contains ("Another LV2 plugin <" TOLVA_LV2_URI "> is installed in")) << error;
}

} // namespace
