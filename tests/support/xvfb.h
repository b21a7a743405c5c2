// A private X server for one test: Xvfb on a display number it picks itself.
#pragma once

#include <string>
#include <sys/types.h>

class xvfbServer {
public:
    explicit xvfbServer(int width = 1024, int height = 768);
    ~xvfbServer();
    xvfbServer(const xvfbServer&) = delete;
    xvfbServer& operator=(const xvfbServer&) = delete;

    // The display name, such as ":3".
    const std::string& display() const { return name; }

private:
    pid_t pid = -1;
    std::string name;
};
