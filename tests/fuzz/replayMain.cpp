// Replays the fuzz target without libFuzzer, so that any compiler's build checks the
// registry against the model: every file of the given corpus directories, then a
// fixed series of random edits of them (20000, or the number --edits=N gives).
//   registryFuzzReplay [--edits=N] corpus-dir-or-file...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using input = std::vector<std::uint8_t>;

input readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return input(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Bytes that matter to the registry: separators, case, and the edge of ASCII.
std::uint8_t editByte(std::mt19937& random)
{
    static const std::uint8_t interesting[] = {' ', 0, 'A', 'a', 'Z', 'z', '_', 0x7f, 0x80, 0xc0, 0xe0, 0xff};
    if (random() % 2)
        return interesting[random() % sizeof(interesting)];
    return static_cast<std::uint8_t>(random());
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<input> corpus;
    int edits = 20000;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--edits=", 8) == 0) {
            char* end = nullptr;
            const long count = std::strtol(argv[i] + 8, &end, 10);
            if (end == argv[i] + 8 || *end != '\0' || count < 0 || count > 100000000) {
                std::fprintf(stderr, "%s: not a number of edits\n", argv[i]);
                return 2;
            }
            edits = static_cast<int>(count);
            continue;
        }
        const std::filesystem::path path(argv[i]);
        if (!std::filesystem::is_directory(path)) {
            corpus.push_back(readFile(path));
            continue;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files)
            corpus.push_back(readFile(file));
    }
    if (corpus.empty()) {
        std::fprintf(stderr, "usage: %s [--edits=N] corpus-dir-or-file...\n", argv[0]);
        return 2;
    }

    for (const input& data : corpus)
        LLVMFuzzerTestOneInput(data.data(), data.size());

    // Fixed seed: the same inputs on every run, so a failure can be replayed.
    std::mt19937 random(20240601);
    for (int i = 0; i < edits; ++i) {
        input data = corpus[random() % corpus.size()];
        for (int n = 1 + static_cast<int>(random() % 8); n > 0; --n) {
            const std::size_t at = data.empty() ? 0 : random() % (data.size() + 1);
            switch (random() % 3) {
            case 0:
                if (at < data.size()) {
                    data[at] = editByte(random);
                    break;
                }
                [[fallthrough]];
            case 1:
                data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), editByte(random));
                break;
            default:
                if (at < data.size())
                    data.erase(data.begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
        LLVMFuzzerTestOneInput(data.data(), data.size());
    }
    std::printf("%zu corpus inputs and %d edited ones agree with the model\n", corpus.size(), edits);
    return 0;
}
