#pragma once
// Compresses one stream into another, or back, with zlib in 4096-byte blocks
// (zlib format, RFC 1950, so any zlib can read what this writes and the other
// way round), reporting progress and a final status and letting the caller
// abort between blocks.
#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

struct z_stream_s;

class TZlib {
public:
    static constexpr int blockSize = 4096;
    static constexpr int abortResult = -7;

    using ProgressEvent = std::function<void(TZlib &sender, int percent)>;
    using StatusEvent = std::function<void(TZlib &sender, const std::string &text, int code)>;

    TZlib();
    ~TZlib();
    TZlib(const TZlib &) = delete;
    TZlib &operator=(const TZlib &) = delete;

    // Both read the whole source from position 0 and write the target from
    // position 0 (pass an empty target: nothing after the output is cut
    // off); at the end the target's read position is 0. Return 0 on success,
    // -7 when aborted, else the negative zlib (or stream) error code.
    int compress(std::istream &source, std::iostream &target, int level);
    int decompress(std::istream &source, std::iostream &target);

    // Setting it stops the running operation before its next block.
    void setAbort(bool flag);

    // Percent of the source consumed so far.
    int percentDone() const;

    std::int64_t sourceSize = 0;
    int result = 0;
    bool aborted = false;

    ProgressEvent OnProgress;
    StatusEvent OnStatus;
    // Called before every block so that a GUI caller stays responsive (the
    // client sets it to process its pending events); expect re-entry.
    std::function<void()> messagePump;

protected:
    virtual void doProgress(int percent);
    virtual void doStatus(const std::string &text, int code);

    // Reads the next block when no input is pending; the pending byte count.
    int fillInput();
    // Writes the filled part of the output block; the number of bytes written.
    int flushOutput();

private:
    enum class Direction { deflating, inflating };

    int run(Direction direction, std::istream &source, std::iostream &target, int level);
    int step(Direction direction, int flush);
    void finish(Direction direction);

    std::unique_ptr<z_stream_s> zstream;
    std::istream *source = nullptr;
    std::iostream *target = nullptr;
    bool streamFailed = false;
    std::array<unsigned char, blockSize> inBuffer{};
    std::array<unsigned char, blockSize> outBuffer{};
};

// Whole byte strings at once, for request and reply bodies. zlibCompress
// throws std::runtime_error only for a level zlib refuses; zlibDecompress
// returns false (and leaves `out` alone) on data that is not a whole zlib
// stream.
std::string zlibCompress(std::string_view data, int level = 6);
bool zlibDecompress(std::string_view data, std::string &out);
