#pragma once

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace velmoratest {

// The calling thread's id as the kernel knows it.
inline pid_t CurrentThreadId()
{
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

// Whether the given thread of this process is asleep on a lock that lives
// inside object: the kernel shows a thread blocked in a system call with
// the call and its arguments (/proc/self/task/<id>/syscall), and a lock's
// wait is a futex call whose first argument is the address of the lock's
// word. For a test that must see another thread waiting inside a call,
// not merely about to make it.
template <class T>
bool SleepsOnALockOf(pid_t thread, const T& object)
{
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    std::string word;
    if (!(file >> number >> word) || number != SYS_futex)
        return false;
    const std::uintptr_t address = std::stoull(word, nullptr, 16);
    const auto begin = reinterpret_cast<std::uintptr_t>(&object);
    return address >= begin && address < begin + sizeof(T);
}

} // namespace velmoratest
