// Removes the pipe files that offices started by a test left in /tmp when they were killed:
//   tidy_office_pipes <seconds since the epoch when the test started>
// The office makes its pipes in /tmp whatever TMPDIR says, and only an office that closes
// cleanly removes them. A pipe file is taken for left behind when it was made after the test
// started, at least two seconds ago (an office binds and listens within microseconds), and
// refuses a connection: nobody listens on it, so no running office, of this test or of
// another one running beside it, loses its pipe.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <string>

namespace {

bool Nobody_Listens(const std::string& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool refused = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0
                         && errno == ECONNREFUSED;
    ::close(fd);
    return refused;
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <test start, seconds since the epoch>\n", argv[0]);
        return 2;
    }
    const std::time_t started = std::strtoll(argv[1], nullptr, 10);
    const std::time_t settled = std::time(nullptr) - 2;
    const std::string prefix = "OSL_PIPE_" + std::to_string(::getuid()) + "_";
    DIR* dir = ::opendir("/tmp");
    if (!dir)
        return 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0)
            continue;
        const std::string path = std::string("/tmp/") + entry->d_name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != ::getuid())
            continue;
        if (info.st_mtime >= started && info.st_mtime <= settled && Nobody_Listens(path))
            ::unlink(path.c_str());
    }
    ::closedir(dir);
    return 0;
}
