#include "driverOutput.h"

#include <fcntl.h>

#ifdef _WIN32
#include <io.h> // the C runtime's dup, dup2, open and close
#else
#include <unistd.h>
#endif

namespace {

constexpr int inFd = 0, outFd = 1, errFd = 2;

bool isOpen(int fd)
{
#ifdef _WIN32
    return _get_osfhandle(fd) != -1;
#else
    return fcntl(fd, F_GETFD) != -1;
#endif
}

// Points fd at target, first writing out what stdio holds for either, so that
// nothing buffered before lands after.
void pointAt(int fd, int target)
{
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(target, fd);
}

void putBack(int fd, int& saved)
{
    if (saved < 0)
        return;
    pointAt(fd, saved);
    close(saved);
    saved = -1;
}

} // namespace

void holdStandardDescriptors()
{
#ifdef _WIN32
    const char* const nowhere = "NUL";
#else
    const char* const nowhere = "/dev/null";
#endif
    // In order, so that open, which takes the lowest free descriptor, fills each in place.
    for (const int fd : {inFd, outFd, errFd}) {
        if (isOpen(fd))
            continue;
        const int opened = open(nowhere, fd == inFd ? O_WRONLY : O_RDONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

outputAside::outputAside()
{
    saved = dup(outFd);
    setAside();
}

void outputAside::setAside()
{
    if (saved >= 0)
        pointAt(outFd, errFd);
}

void outputAside::restore()
{
    if (saved >= 0)
        pointAt(outFd, saved);
}

outputCapture::outputCapture() : file(std::tmpfile())
{
    // Without a file to take them, the driver's messages stay where they were.
    if (!file)
        return;
    // A descriptor that is not open stays so, so that writing to it still fails.
    savedOut = dup(outFd);
    savedErr = dup(errFd);
    if (savedOut >= 0)
        pointAt(outFd, fileno(file));
    if (savedErr >= 0)
        pointAt(errFd, fileno(file));
}

outputCapture::~outputCapture()
{
    release();
}

std::string outputCapture::release()
{
    if (!file)
        return "";
    putBack(outFd, savedOut);
    putBack(errFd, savedErr);
    std::string text;
    std::rewind(file);
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, got);
    std::fclose(file);
    file = nullptr;
    return text;
}

std::string firstLine(const std::string& text)
{
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") != std::string::npos)
            return line;
        start = end + 1;
    }
    return "";
}
