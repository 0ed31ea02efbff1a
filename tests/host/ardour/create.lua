-- An empty 44.1 kHz session with one stereo track feeding the master bus; the
-- chapter is written into it afterwards (session.py), Tolva added by export.lua.
local dir, name, track = os.getenv("TOLVA_SESSION_DIR"), os.getenv("TOLVA_SESSION_NAME"), os.getenv("TOLVA_TRACK")
assert(AudioEngine:set_backend("None (Dummy)", "", ""), "no Dummy backend")
local s = create_session(dir, name, 44100)
assert(s, "create_session failed")

local tracks = s:new_audio_track(2, 2, nil, 1, track, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
assert(tracks:size() == 1, "no track")

-- Ardour connects a new track to the master bus from another thread, which may
-- come after the save: connect it here.
local t, m = tracks:front(), s:master_out()
for c = 0, 1 do
	local out, inp = t:output():audio(c), m:input():audio(c)
	if not out:connected_to(inp:name()) then out:connect(inp:name()) end
end
ARDOUR.LuaAPI.usleep(500000)
for c = 0, 1 do
	assert(t:output():audio(c):connected_to(m:input():audio(c):name()), "the track does not feed the master bus")
end
t, m = nil, nil
s:save_state("", false, false, false, false, false)

-- No Lua reference to a session object may outlive the session: one destroyed
-- after close_session() touches a freed session.
tracks, s = nil, nil
collectgarbage()
close_session()
print("create: done")
