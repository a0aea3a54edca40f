// A folder that takes no new entries while the guard lives, for tests of failed writes.
// Permissions do for a normal user; root passes them, so there the file system's immutable
// attribute is used where it has one. isLocked tells whether either worked.
#pragma once

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <unistd.h>

#ifdef __linux__
  #include <linux/fs.h>
  #include <sys/ioctl.h>
#endif

namespace osk
{
class UnwritableFolder
{
public:
    explicit UnwritableFolder (juce::File folderToLock) : folder (std::move (folderToLock))
    {
        folder.setReadOnly (true, false);

        if (acceptsEntries())
            immutable = setImmutable (true);
    }

    ~UnwritableFolder()
    {
        if (immutable)
            setImmutable (false);

        folder.setReadOnly (false, false);
    }

    UnwritableFolder (const UnwritableFolder&) = delete;
    UnwritableFolder& operator= (const UnwritableFolder&) = delete;

    bool isLocked() const { return ! acceptsEntries(); }

private:
    bool acceptsEntries() const
    {
        const auto probe = folder.getNonexistentChildFile ("probe", ".tmp", false);
        const auto created = probe.create().wasOk();

        if (created)
            probe.deleteFile();

        return created;
    }

    bool setImmutable ([[maybe_unused]] bool on) const
    {
#ifdef __linux__
        const auto handle = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);

        if (handle < 0)
            return false;

        int flags = 0;
        auto done = ::ioctl (handle, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl (handle, FS_IOC_SETFLAGS, &flags) == 0;
        ::close (handle);
        return done;
#else
        return false;
#endif
    }

    juce::File folder;
    bool immutable = false;
};

} // namespace osk
