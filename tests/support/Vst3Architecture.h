// The folder of a VST3 bundle's Linux binary as the VST3 format names it for this processor: the
// tests write the layout out as a user finds it, not as the build's own layout file says.
#pragma once

namespace osk::test
{
#if defined(__aarch64__)
inline constexpr const char* vst3LinuxBinaryFolder = "OSK-QX3.vst3/Contents/aarch64-linux";
#else
inline constexpr const char* vst3LinuxBinaryFolder = "OSK-QX3.vst3/Contents/x86_64-linux";
#endif
} // namespace osk::test
