// Keeping the driver's writes off glextinfo's own output. A driver may write to
// standard output (Mesa warns there about extensions it cannot disable) and to
// standard error (the loader's messages) while a context is made, or later.
#pragma once

#include <cstdio>
#include <string>

// Fills each of descriptors 0, 1 and 2 that is closed with /dev/null (NUL), opened
// so that using it as its stream fails as the closed one would: standard input for
// writing only, standard output and error for reading only. Every descriptor opened
// later then lands above 2, so that neither the driver's files nor the duplicates
// below take the place of a standard stream. Call it first.
void holdStandardDescriptors();

// From its making to the end of the process, descriptor 1 points at standard error,
// so that standard output carries only what glextinfo writes through ownOutput():
// the driver may write while the context is made, used or destroyed, and at exit.
class outputAside {
public:
    outputAside();
    outputAside(const outputAside&) = delete;
    outputAside& operator=(const outputAside&) = delete;

    // Standard output back as it was for the length of write, then aside again;
    // write's answer.
    template <typename writer> auto ownOutput(writer write)
    {
        restore();
        const auto answer = write();
        setAside();
        return answer;
    }

private:
    void setAside();
    void restore();
    int saved = -1; // the real standard output, or -1 when it could not be kept
};

// While held, descriptors 1 and 2 point at a file of their own; release() puts both
// back and gives what was written meanwhile.
class outputCapture {
public:
    outputCapture();
    ~outputCapture();
    outputCapture(const outputCapture&) = delete;
    outputCapture& operator=(const outputCapture&) = delete;

    std::string release();

private:
    std::FILE* file = nullptr;
    int savedOut = -1, savedErr = -1;
};

// The first line of text that holds more than blanks, without its line end; empty
// when there is none.
std::string firstLine(const std::string& text);
