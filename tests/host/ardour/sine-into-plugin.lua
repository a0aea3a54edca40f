-- Run inside Ardour: Ardour's sine generator (a Lua DSP of its own) inserted before the plug-in on
-- the first track, at 15 kHz and -6 dBFS, and the plug-in's saturation on with the input at +20 dB
-- (@INPUT@: the value of its control, in the format's units) and the level brought back by its auto
-- level, so the export does not clip. Prints "ready".
local route
for candidate in Session:get_routes ():iter () do
  if not candidate:to_track ():isnil () then route = candidate break end
end
assert (route, "no track")
local generator = ARDOUR.LuaAPI.new_luaproc (Session, "SinGen")
assert (not generator:isnil (), "no sine generator")
route:add_processor_by_index (generator, 0, nil, true)
ARDOUR.LuaAPI.set_processor_param (generator, 0, 15000)
ARDOUR.LuaAPI.set_processor_param (generator, 1, -6)

local plugin = route:nth_plugin (1):to_automatable ()
for parameter in plugin:all_automatable_params ():iter () do
  local control = plugin:automation_control (parameter, false)
  if not control:isnil () then
    local name = control:name ()
    if string.find (name, "saturationOn$") or string.find (name, "saturationAutoLevelOn$") then
      control:set_value (1, PBD.GroupControlDisposition.NoGroup)
    end
    if string.find (name, "inputVol$") then control:set_value (@INPUT@, PBD.GroupControlDisposition.NoGroup) end
  end
end
print ("ready")
