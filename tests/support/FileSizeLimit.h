#pragma once

#include <sys/resource.h>

#include <csignal>

namespace velmoratest {

// While it lives, no file of this process grows beyond the limit: the kernel
// refuses the bytes past it to root as well, as a full disc would, where
// permission bits stop only other users. The signal that comes with the
// refusal is ignored so that the writer sees a plain write error. Keep its
// scope to the write under test: the limit holds for every file of the
// process, the test's own output too.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (getrlimit(RLIMIT_FSIZE, &m_old) != 0)
            return;
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        // The limit goes before the signal comes back, so that no late
        // write can end the process.
        if (m_active)
            setrlimit(RLIMIT_FSIZE, &m_old);
        if (m_oldHandler != SIG_ERR)
            std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Active() const { return m_active; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_active = false;
};

} // namespace velmoratest
