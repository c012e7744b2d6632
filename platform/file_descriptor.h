#pragma once

// An open file descriptor that closes itself: one owner, never copied.

#include <unistd.h>

namespace sonorix {

class FileDescriptor {
public:
    // Takes `descriptor` over; a negative one (a failed open) owns nothing.
    explicit FileDescriptor(int descriptor) noexcept : m_descriptor(descriptor) {}
    ~FileDescriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const noexcept { return m_descriptor; }
    explicit operator bool() const noexcept { return m_descriptor >= 0; }

private:
    int m_descriptor;
};

}  // namespace sonorix
