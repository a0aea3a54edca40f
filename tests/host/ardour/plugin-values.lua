-- Every control Ardour holds for the plug-ins of the session: "<name>\t<value>", one a line.
for route in Session:get_routes ():iter () do
  local index = 0
  while true do
    local processor = route:nth_plugin (index)
    if processor:isnil () then break end
    local automatable = processor:to_automatable ()
    for parameter in automatable:all_automatable_params ():iter () do
      local control = automatable:automation_control (parameter, false)
      if not control:isnil () then print (control:name (), string.format ("%.6f", control:get_value ())) end
    end
    index = index + 1
  end
end
