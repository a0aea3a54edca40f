-- Run by Ardour's GUI on its Lua timer: a file of Lua code put into $OSK_LUA_REQUESTS/request.lua is
-- run inside the GUI (Session, Editor and ARDOUR at hand) and what it prints lands in answer.txt,
-- written whole (renamed into place). The test's only way into a running Ardour besides the screen.
return function (signal, ref, ...)
  local folder = os.getenv ("OSK_LUA_REQUESTS")
  if not folder then return end
  local request = io.open (folder .. "/request.lua", "r")
  if not request then return end
  local code = request:read ("a")
  request:close ()
  os.remove (folder .. "/request.lua")

  local out = io.open (folder .. "/answer.part", "w")
  local function say (...)
    local words = {}
    for i = 1, select ("#", ...) do words[#words + 1] = tostring ((select (i, ...))) end
    out:write (table.concat (words, "\t"), "\n")
  end
  local chunk, problem = load (code, "=request", "t", setmetatable ({ print = say }, { __index = _G }))
  if not chunk then
    say ("LOAD-ERROR", problem)
  else
    local ok, failure = pcall (chunk)
    if not ok then say ("RUN-ERROR", failure) end
  end
  out:close ()
  os.rename (folder .. "/answer.part", folder .. "/answer.txt")
end
