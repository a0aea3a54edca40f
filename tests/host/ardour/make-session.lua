-- ardour7-lua make-session.lua <session folder> <name> <LV2|VST3>
-- A session of one stereo track with the plug-in inserted first, saved and closed.
local folder, name, format = arg[1], arg[2], arg[3] or "LV2"
local session = create_session (folder, name, 48000)
assert (session, "could not create the session")

local tracks = Session:new_audio_track (2, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
local plugin
if format == "VST3" then
  plugin = ARDOUR.LuaAPI.new_plugin (Session, "OSK-QX3", ARDOUR.PluginType.VST3, "")
else
  plugin = ARDOUR.LuaAPI.new_plugin (Session, "urn:tarvik:osk-qx3", ARDOUR.PluginType.LV2, "")
end
assert (not plugin:isnil (), "the plug-in was not found")
tracks:front ():add_processor_by_index (plugin, 0, nil, true)

Session:save_state ("", false, false, false, false, false)
close_session ()
