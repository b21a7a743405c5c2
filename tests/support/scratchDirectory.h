// A fresh directory under the system's temporary directory, removed with all it
// holds when the object goes.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

class scratchDirectory {
public:
    explicit scratchDirectory(const std::string& prefix = "cubeview")
    {
        std::string pattern = std::string(P_tmpdir) + "/" + prefix + "-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~scratchDirectory() { std::filesystem::remove_all(path); }
    scratchDirectory(const scratchDirectory&) = delete;
    scratchDirectory& operator=(const scratchDirectory&) = delete;

    std::string path;
};
