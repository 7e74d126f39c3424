#pragma once

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>
#include <utility>

/// Counts the times that a file is opened for reading only, by anybody; looking at its stamp is no opening.
class FileOpens {
public:
    explicit FileOpens(const std::filesystem::path& file)
        : file_(file), descriptor_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        Watch();
    }
    ~FileOpens() { close(descriptor_); }
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    /// A watch follows its inode: a file replaced by another is watched again.
    /// Closes are watched as well, since two events alike in a row come as one.
    void Watch() { inotify_add_watch(descriptor_, file_.c_str(), IN_OPEN | IN_CLOSE); }

    /// The opens since the last call.
    int Take() {
        int opens = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t read; (read = ::read(descriptor_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < read; at += static_cast<ssize_t>(sizeof(inotify_event)) + ReadEvent(buffer + at))
                opens += (EventAt(buffer + at).mask & IN_CLOSE_NOWRITE) != 0;
        return opens;
    }

private:
    static const inotify_event& EventAt(const char* at) { return *reinterpret_cast<const inotify_event*>(at); }
    static ssize_t ReadEvent(const char* at) { return static_cast<ssize_t>(EventAt(at).len); }

    std::filesystem::path file_;
    int descriptor_;
};

/// Sets a file's time of modification to one long past, always the same, and waits for the tick of the clock that
/// stamps files to pass the time of change, which nobody can set: any change from then on shows in the stamps.
inline void Age(const std::filesystem::path& file) {
    const timespec past{.tv_sec = 1'000'000'000, .tv_nsec = 0};
    const timespec times[] = {past, past};
    utimensat(AT_FDCWD, file.c_str(), times, 0);
    struct stat status {};
    stat(file.c_str(), &status);
    for (timespec now{};
         clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0 &&
         std::pair(now.tv_sec, now.tv_nsec) <= std::pair(status.st_ctim.tv_sec, status.st_ctim.tv_nsec);)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
