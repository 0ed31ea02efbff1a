"""What Ardour 7's Lua cannot do, done on its saved session files.

  session.py add-region SESSION_DIR NAME TRACK WAV
      Puts a stereo WAV on the named track at 0 (as two mono float sources, as an
      import would) and makes the session range its length. The session is closed.
  session.py compare SESSION_DIR NAME FORMAT PLUGIN EXPORTED
      Reads the last export from the plugin's state as Ardour saved it (LV2 in
      plugins/<id>/<state dir>/state.ttl, VST3 in the session file) and compares
      it with `sox stats` of the exported file: a complete export, its length
      within 0.05 s, its RMS and peak within 0.05 dB. Exit status 0 when they
      agree, 1 when not, 2 when either cannot be read.
"""
import base64
import os
import re
import struct
import subprocess
import sys
import time
import xml.etree.ElementTree as ET

SUPERCLOCK_RATE = 282240000  # Ardour 7's time unit, ticks per second


def soxi(flag, wav):
    return int(float(subprocess.run(["soxi", flag, wav], check=True, capture_output=True, text=True).stdout))


def add_region(folder, name, track, wav):
    interchange = os.path.join(folder, "interchange")
    (sub,) = [d for d in os.listdir(interchange) if os.path.isdir(os.path.join(interchange, d))]
    audio = os.path.join(interchange, sub, "audiofiles")
    os.makedirs(audio, exist_ok=True)

    samples, rate = soxi("-s", wav), soxi("-r", wav)
    assert SUPERCLOCK_RATE % rate == 0, "rate %d is not a whole number of Ardour's ticks" % rate
    length = "a%d" % (samples * (SUPERCLOCK_RATE // rate))
    files = []
    for channel, side in ((1, "L"), (2, "R")):
        files.append("chapter%%%s.wav" % side)
        subprocess.run(["sox", wav, "-b", "32", "-e", "floating-point", os.path.join(audio, files[-1]),
                        "remix", str(channel)], check=True)

    path = os.path.join(folder, name + ".ardour")
    tree = ET.parse(path)
    root = tree.getroot()
    first = int(root.get("id-counter")) + 1
    source_ids, whole_id, region_id, range_id = [first, first + 1], first + 2, first + 3, first + 4
    root.set("id-counter", str(first + 10))
    now = str(int(time.time()))

    route = next(r for r in root.find("Routes") if r.get("name") == track)
    playlist = next(p for p in root.find("Playlists") if p.get("id") == route.get("audio-playlist"))
    for file, sid in zip(files, source_ids):
        ET.SubElement(root.find("Sources"), "Source", {
            "name": file, "type": "audio", "flags": "", "id": str(sid), "timestamp": now, "natural-position": "a0",
            "captured-for": track, "channel": "0", "origin": "", "gain": "1"})

    def region(region_name, rid, whole):
        attributes = {
            "name": region_name, "id": str(rid), "type": "audio", "channels": "2", "start": "a0",
            "length": length + "@a0", "position-locked": "0", "sync-position": "a0", "ancestral-start": "a0",
            "ancestral-length": "a0@a0", "automatic": "1" if whole else "0", "whole-file": "1" if whole else "0",
            "muted": "0", "opaque": "1", "locked": "0", "video-locked": "0", "import": "0", "external": "0",
            "sync-marked": "0", "left-of-split": "0", "right-of-split": "0", "hidden": "0", "valid-transients": "0",
            "stretch": "1", "shift": "1", "layering-index": "0", "tags": "", "contents": "0", "first-edit": "nothing",
            "envelope-active": "0", "default-fade-in": "0", "default-fade-out": "0", "fade-in-active": "1",
            "fade-out-active": "1", "scale-amplitude": "1"}
        for i, sid in enumerate(source_ids):
            attributes["source-%d" % i] = attributes["master-source-%d" % i] = str(sid)
        return attributes

    ET.SubElement(root.find("Regions"), "Region", region("chapter", whole_id, True))
    ET.SubElement(ET.SubElement(playlist, "Region", region("chapter.1", region_id, False)), "Envelope", {"default": "yes"})

    locations = root.find("Locations")
    for location in list(locations):
        if "IsSessionRange" in location.get("flags", ""):
            locations.remove(location)
    ET.SubElement(locations, "Location", {"id": str(range_id), "name": "session", "start": "a0", "end": length,
                                          "flags": "IsSessionRange", "locked": "0", "timestamp": now, "cue": "0"})
    tree.write(path, encoding="UTF-8", xml_declaration=True)
    print("session: %d samples at %d Hz on '%s'" % (samples, rate, track))


JUCE_BASE64 = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def juce_base64(text):
    """JUCE's MemoryBlock::toBase64Encoding: "<size>." then 6-bit groups, lowest first."""
    size, _, chars = text.strip().partition(".")
    value = 0
    for i, c in enumerate(chars):
        value |= JUCE_BASE64.index(c) << (6 * i)
    return value.to_bytes(6 * len(chars) // 8 + 2, "little")[:int(size)]


def last_export(folder, name, fmt, plugin):
    """The attributes of LastExport in the plugin's saved state."""
    root = ET.parse(os.path.join(folder, name + ".ardour")).getroot()
    processors = [p for p in root.iter("Processor") if p.get("type") == fmt and p.get("name") == plugin]
    if len(processors) != 1:
        sys.exit("session: %d %s processors named %s in the session" % (len(processors), fmt, plugin))
    processor = processors[0]

    if fmt == "lv2":
        ttl = os.path.join(folder, "plugins", processor.get("id"), processor.find("lv2").get("state-dir"), "state.ttl")
        found = re.search(r'<[^>]*:StateString>\s*(?:"""(.*?)"""|"([^"]*)")', open(ttl, encoding="utf-8").read(), re.S)
        if not found:
            sys.exit("session: no state string in " + ttl)
        state = juce_base64(found.group(1) or found.group(2))
    else:
        chunk = processor.find("vst3/chunk")
        if chunk is None or not (chunk.text or "").strip():
            sys.exit("session: no VST3 state in the session file")
        state = base64.b64decode(chunk.text.strip())

    # The plugin's own block inside the format's wrapping: "VC2!", a length, the XML.
    at = state.find(b"VC2!")
    if at < 0:
        sys.exit("session: the plugin's state holds no state block")
    (length,) = struct.unpack_from("<I", state, at + 4)
    export = ET.fromstring(state[at + 8:at + 8 + length].split(b"\0")[0].decode("utf-8")).find("LastExport")
    if export is None:
        sys.exit("session: the plugin's state holds no last export")
    return export.attrib


def sox_stats(wav):
    """Length in seconds, RMS and peak level in dB of all channels, as `sox stats` prints them."""
    stats = subprocess.run(["sox", wav, "-n", "stats"], check=True, capture_output=True, text=True).stderr
    values = {}
    for line in stats.splitlines():
        for label, key in (("Length s", "seconds"), ("RMS lev dB", "rms"), ("Pk lev dB", "peak")):
            if line.startswith(label):
                values[key] = float(line[len(label):].split()[0])
    return values


def compare(folder, name, fmt, plugin, exported):
    ours, theirs = last_export(folder, name, fmt, plugin), sox_stats(exported)
    agree = ours.get("kind") == "2.0"
    print("  kind %s (2.0: a complete export)" % ours.get("kind"))
    for key, tolerance, unit in (("seconds", 0.05, "s"), ("rms", 0.05, "dB"), ("peak", 0.05, "dB")):
        difference = float(ours.get(key, "nan")) - theirs[key]
        ok = abs(difference) <= tolerance
        agree = agree and ok
        print("  %-7s Tolva %9.3f  sox %9.3f  %s" % (key, float(ours.get(key, "nan")), theirs[key],
                                                  "ok" if ok else "DIFFERS by more than %g %s" % (tolerance, unit)))
    return 0 if agree else 1


if __name__ == "__main__":
    command, arguments = sys.argv[1], sys.argv[2:]
    if command == "add-region" and len(arguments) == 4:
        add_region(*arguments)
    elif command == "compare" and len(arguments) == 5:
        sys.exit(compare(*arguments))
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
