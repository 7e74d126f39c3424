/*
 * Runs a `cupsd` out of a temporary folder, directs this process to it through environment
 * variables, and renders printed pages to pixels. The constructor writes both configuration files,
 * forks the server and waits until its socket exists; the destructor stops the server before it
 * removes the folder. Printer commands and rendering go through `Run`, whose shells inherit the
 * variables and so reach the private server.
 */
#include "support/PrivateCupsServer.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

RenderedPage::RenderedPage(const fs::path& pdf, int dotsPerInch) {
    const std::string image =
        PrivateCupsServer::Run("pdftoppm -r " + std::to_string(dotsPerInch) + " '" + pdf.string() + "'");
    std::string signature;
    std::istringstream(image.substr(0, 32)) >> signature >> width_ >> height_;
    // Counting back from the end skips the header whatever its length: a page of 100 by 50 takes
    // the last 15000 bytes. Starting from `size_t{3}` keeps the product out of `int`.
    pixels_ = image.substr(image.size() - size_t{3} * width_ * height_);
}

uint32_t RenderedPage::At(int x, int y) const {
    uint32_t colour = 0;
    // Red comes first, so the bytes 12 34 56 become 0x123456. As `unsigned char`, a channel above
    // 127 does not extend its sign into the others. `x` must stay below the width, or the next row
    // is read.
    for (const unsigned char channel : pixels_.substr(size_t{3} * (y * width_ + x), 3)) colour = colour << 8 | channel;
    return colour;
}

PrivateCupsServer::PrivateCupsServer() {
    // A socket's path has to be short, which rules out the build folder.
    std::string name = (fs::temp_directory_path() / "cups-XXXXXX").string();
    // `mkdtemp` replaces the six X characters in place, so the string has to be writable.
    if (!mkdtemp(name.data())) throw std::runtime_error("no folder for cupsd");
    folder_ = name;
    const fs::path socket = folder_ / "socket";
    const fs::path settings = folder_ / "cupsd.conf";
    const fs::path files = folder_ / "cups-files.conf";

    std::ofstream(settings) << "Listen " << socket.string() << "\nBrowsing No\nWebInterface No\n"
                            << "<Policy default>\nJobPrivateAccess all\nJobPrivateValues none\n"
                            << "SubscriptionPrivateAccess all\nSubscriptionPrivateValues none\n"
                            << "<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n";
    std::ofstream list(files);
    // Without this the server would refuse the `file:` device that `AddDefaultPrinter` uses.
    list << "FileDevice Yes\n";
    for (const char* role : {"Printcap", "AccessLog", "PageLog", "ErrorLog"})
        list << role << ' ' << (folder_ / role).string() << '\n';
    for (const char* role : {"ServerRoot", "StateDir", "CacheDir", "TempDir", "RequestRoot"}) {
        fs::create_directory(folder_ / role);
        list << role << ' ' << (folder_ / role).string() << '\n';
    }
    // Flushes the file before the fork, so that the server finds it complete.
    list.close();

    process_ = fork();
    if (process_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // `-f` keeps the server in the foreground, so `process_` stays the id of the server
        // itself, which `Stop` signals and waits for.
        execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", settings.c_str(), "-s", files.c_str(), nullptr);
        _exit(EXIT_FAILURE);
    }
    // Whatever printer the person running the tests has chosen must stay out of this.
    setenv("CUPS_SERVER", socket.c_str(), 1);
    // The same name that `AddDefaultPrinter` gives its printer.
    setenv("LPDEST", "test", 1);

    using namespace std::chrono_literals;
    for (const auto deadline = std::chrono::steady_clock::now() + 20s; !fs::exists(socket);) {
        if (std::chrono::steady_clock::now() > deadline) {
            // A constructor that throws gets no destructor call, so the server has to be stopped
            // here.
            Stop();
            throw std::runtime_error("cupsd did not start");
        }
        std::this_thread::sleep_for(5ms);
    }
}

PrivateCupsServer::~PrivateCupsServer() {
    Stop();
    unsetenv("CUPS_SERVER");
    unsetenv("LPDEST");
    // With an error code given, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

void PrivateCupsServer::AddDefaultPrinter() {
    // `lpadmin` without `-E` leaves the new printer stopped, and `cupsaccept` lets it take jobs
    // all the same, so they wait in the spool folder.
    Run("/usr/sbin/lpadmin -p test -v file:///dev/null && /usr/sbin/cupsaccept test");
}

void PrivateCupsServer::RejectJobs() { Run("/usr/sbin/cupsreject test"); }

void PrivateCupsServer::Stop() {
    // Makes a second call harmless, as when a test stops the server before the destructor does. It
    // also matters because `kill` with an id of 0 would signal this whole process group.
    if (process_ <= 0) return;
    kill(process_, SIGTERM);
    waitpid(process_, nullptr, 0);
    process_ = 0;
}

// The C locale keeps the wording the same whatever language the user has set.
std::string PrivateCupsServer::ListWaitingJobs() const { return Run("LC_ALL=C lpstat -l -o"); }

fs::path PrivateCupsServer::DocumentOfJob(int job) const {
    std::array<char, 32> name{};
    // The spool name of a job's first document: job 7 gives "d00007-001".
    std::snprintf(name.data(), name.size(), "d%05d-001", job);
    return folder_ / "RequestRoot" / name.data();
}

std::string PrivateCupsServer::Run(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot start: " + command);
    std::string output;
    std::array<char, 4096> piece;
    while (const size_t count = std::fread(piece.data(), 1, piece.size(), pipe)) output.append(piece.data(), count);
    // `pclose` waits for the shell and gives its status, so output already read is dropped if the
    // command fails.
    if (pclose(pipe) != 0) throw std::runtime_error("failed: " + command);
    return output;
}
