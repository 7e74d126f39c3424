#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

/// A printed page as `pdftoppm` renders it.
class RenderedPage {
public:
    RenderedPage(const std::filesystem::path& pdf, int dotsPerInch);

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    /// 0xRRGGBB.
    uint32_t At(int x, int y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::string pixels_;
};

/// A real `cupsd` on a private socket, which is this process's print server for as long as the object lives. It has
/// no printer until one is added. Its queue is stopped, so whatever is printed stays in the spool folder.
class PrivateCupsServer {
public:
    PrivateCupsServer();
    ~PrivateCupsServer();
    PrivateCupsServer(const PrivateCupsServer&) = delete;
    PrivateCupsServer& operator=(const PrivateCupsServer&) = delete;

    void AddDefaultPrinter();
    void RejectJobs();
    void Stop();

    /// What `lpstat` says of the jobs that wait to be printed; empty when there is none.
    std::string ListWaitingJobs() const;
    std::filesystem::path DocumentOfJob(int job) const;

    /// Runs a command line and gives its output; throws when it fails.
    static std::string Run(const std::string& command);

private:
    std::filesystem::path folder_;
    pid_t process_ = 0;
};
