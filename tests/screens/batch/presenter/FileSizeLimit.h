#pragma once

#include <sys/resource.h>

#include <csignal>

namespace batchtest {

// While it lives, the process writes no file beyond the limit: a full disc
// for whatever writes next. The kernel's signal becomes a plain write error.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { Lift(); }
    // The old limit back before the end of the scope.
    void Lift()
    {
        if (m_lifted)
            return;
        setrlimit(RLIMIT_FSIZE, &m_old);
        m_lifted = true;
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    bool m_lifted = false;
};

} // namespace batchtest
