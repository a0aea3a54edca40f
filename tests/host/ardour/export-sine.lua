-- Run inside Ardour (the test's request hook), with @FOLDER@ and @NAME@ replaced: three seconds of
-- the session exported through Ardour's own quick export (WAV at the session's rate), which
-- freewheels the engine as every export does. Prints the file written.
-- Each export object is kept in the hook's global table (a request's own globals go with it), never
-- collected while Ardour runs: Ardour 7.3 can free an export's port channels twice when Lua's
-- collector destroys the object soon after its export (an abort in ~PortExportChannel, in about a
-- third of the runs that export twice). An object exports once; a second export from it fails.
local e = Session:simple_export ()
_G.osk_exports = _G.osk_exports or {}
table.insert (_G.osk_exports, e)
e:set_range (0, 3 * Session:nominal_sample_rate ())
e:set_folder ("@FOLDER@")
e:set_name ("@NAME@")
e:set_preset ("75969a1c-3133-4694-864b-a1fa50e43348") -- "WAV @ session-rate", one of Ardour's presets
print (e:run_export () and "exported" or "failed")
