-- Opens the session, puts Tolva last on the master bus, exports the session through
-- Ardour's own export engine (freewheeling, with its export pre-roll), waits for
-- the plugin to file the pass and saves the session with the plugin's state.
local dir, name = os.getenv("TOLVA_SESSION_DIR"), os.getenv("TOLVA_SESSION_NAME")
local format, name_wanted, uri = os.getenv("TOLVA_FORMAT"), os.getenv("TOLVA_PLUGIN_NAME"), os.getenv("TOLVA_LV2_URI")
local bundle = os.getenv("TOLVA_BUNDLE")
local ptype = (format == "vst3") and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LV2

assert(AudioEngine:set_backend("None (Dummy)", "", ""), "no Dummy backend")
local preroll = os.getenv("TOLVA_ARDOUR_EXPORT_PREROLL")
if preroll and preroll ~= "" then
	ARDOUR.config():set_export_preroll(tonumber(preroll))
end
print("export: pre-roll " .. ARDOUR.config():get_export_preroll() .. " s")

local s = load_session(dir, name)
assert(s, "load_session failed")

-- Ours, by identity: the LV2 by its URI; the VST3 by its name, in our bundle.
-- (list_plugins before a session is loaded crashes Ardour 7.3's interpreter.)
local id = nil
for p in ARDOUR.LuaAPI.list_plugins():iter() do
	if p.type == ptype then
		local ours
		if format == "lv2" then
			ours = p.unique_id == uri
		else
			ours = p.name == name_wanted and string.sub(p.path, 1, #bundle + 1) == bundle .. "/"
		end
		if ours then
			print("export: found '" .. p.name .. "' " .. p.unique_id .. " " .. p.path)
			id = p.unique_id
		elseif p.name == name_wanted then
			print("export: not ours: '" .. p.name .. "' " .. p.unique_id .. " " .. p.path)
		end
	end
end

local function finish(code)
	s = nil
	collectgarbage()
	close_session()
	os.exit(code)
end

if not id then
	if format == "lv2" then
		print("export: PLUGIN-NOT-FOUND: Ardour knows no LV2 plugin <" .. uri .. ">")
	else
		print("export: PLUGIN-NOT-FOUND: Ardour knows no VST3 plugin '" .. name_wanted .. "' in " .. bundle)
	end
	finish(3)
end

local proc = ARDOUR.LuaAPI.new_plugin(s, id, ptype, "")
if proc:isnil() then
	print("export: PLUGIN-NOT-LOADED")
	proc = nil
	finish(3)
end

-- After every processor a user sees on the master bus; Ardour keeps its own
-- "main outs" and meter after that.
local master = s:master_out()
local n = 0
while not master:nth_processor(n):isnil() do n = n + 1 end
assert(master:add_processor_by_index(proc, n, nil, true) == 0, "cannot add the plugin to the master bus")
s:save_state("", false, false, false, false, false)

-- The exporter must not be garbage-collected (that aborted with a double free):
-- it stays global, and the script ends with os.exit, which skips the last collection.
EXPORTER = s:simple_export()
EXPORTER:set_name("export")
EXPORTER:set_folder(os.getenv("TOLVA_EXPORT_DIR"))
assert(EXPORTER:set_preset(os.getenv("TOLVA_EXPORT_PRESET")), "no export preset")
assert(EXPORTER:check_outputs(), "nothing to export")
local t0 = ARDOUR.LuaAPI.monotonic_time()
assert(EXPORTER:run_export(), "the export failed")
print(string.format("export: exported in %.2f s", (ARDOUR.LuaAPI.monotonic_time() - t0) / 1e6))

-- The engine keeps running, transport stopped, while the plugin's message thread
-- files the pass that ended (at the latest after 1.5 s without audio of the pass).
ARDOUR.LuaAPI.usleep(3000000)
s:save_state("", false, false, false, false, false)
print("export: SAVED")

proc, master = nil, nil
finish(0)
