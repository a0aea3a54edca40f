-- Run inside Ardour (the test's request hook), with @FOLDER@ and @NAME@ replaced: three seconds of
-- the session exported through Ardour's own quick export (WAV at the session's rate), which
-- freewheels the engine as every export does. Prints the file written.
local e = Session:simple_export ()
e:set_range (0, 3 * Session:nominal_sample_rate ())
e:set_folder ("@FOLDER@")
e:set_name ("@NAME@")
e:set_preset ("75969a1c-3133-4694-864b-a1fa50e43348") -- "WAV @ session-rate", one of Ardour's presets
print (e:run_export () and "exported" or "failed")
