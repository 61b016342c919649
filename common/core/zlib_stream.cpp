/*
 * Runs zlib's deflate or inflate over standard streams through fixed 4096-byte input and output
 * buffers. run resets the shared z_stream and stream pointers and then loops. In each pass
 * fillInput refills the input block only once zlib has used it up, step calls zlib once, and
 * flushOutput writes whatever the output block holds and resets it. When the input ends, Z_FINISH
 * steps repeat until a step produces no output. The message pump and progress run between blocks,
 * where an abort set by setAbort takes effect, and the status is reported once at the end.
 */
#include "common/core/zlib_stream.h"

#include <zlib.h>

#include <algorithm>
#include <istream>
#include <sstream>
#include <stdexcept>

namespace {

std::int64_t remainingSize(std::istream &stream) {
    // The size is measured from the end, then the stream is rewound, since run reads the whole
    // source from position 0. A failed tellg gives -1, which counts as 0.
    stream.seekg(0, std::ios::end);
    const auto end = stream.tellg();
    stream.seekg(0);
    return end < 0 ? 0 : static_cast<std::int64_t>(end);
}

}  // namespace

// Value-initialised: null allocator fields, so zlib allocates for itself.
TZlib::TZlib() : zstream(std::make_unique<z_stream_s>()) {}

TZlib::~TZlib() = default;

int TZlib::compress(std::istream &source, std::iostream &target, int level) {
    return run(Direction::deflating, source, target, level);
}

int TZlib::decompress(std::istream &source, std::iostream &target) {
    return run(Direction::inflating, source, target, 0);
}

int TZlib::run(Direction direction, std::istream &input, std::iostream &output, int level) {
    // Flags left by an earlier use are cleared first; a stream with failbit set ignores seeks.
    input.clear();
    output.clear();
    output.seekp(0);
    result = Z_OK;
    aborted = false;
    *zstream = z_stream_s{};
    zstream->next_in = inBuffer.data();
    zstream->avail_in = 0;
    zstream->next_out = outBuffer.data();
    zstream->avail_out = blockSize;
    source = &input;
    target = &output;
    sourceSize = remainingSize(input);
    // A stream that cannot be positioned would otherwise pass for an empty one.
    streamFailed = !input || !output;

    if (!streamFailed) {
        result = direction == Direction::deflating ? deflateInit(zstream.get(), level)
                                                   : inflateInit(zstream.get());
        if (result == Z_OK) {
            // Each pass handles one block. fillInput gives 0 at the end of the source or after a
            // read error.
            while (!aborted && !streamFailed && fillInput() > 0) {
                result = step(direction, Z_NO_FLUSH);
                // When a step fills the output block before using all its input, fillInput reads
                // nothing and the next pass goes on with the pending bytes.
                flushOutput();
                if (result != Z_OK) break;
                doProgress(percentDone());
            }
            while (!aborted && !streamFailed) {
                result = step(direction, Z_FINISH);
                // Deflate gives Z_OK while its output block filled up and Z_STREAM_END once done.
                // With no output left to write, the loop ends.
                if (flushOutput() == 0 || result != Z_OK) break;
            }
            doProgress(percentDone());
            // zlib's state is released only when its init succeeded.
            finish(direction);
        }
    }

    if (aborted) {
        // An abort overrides whatever zlib returned.
        result = abortResult;
        doStatus("User Abort", abortResult);
    } else {
        if (streamFailed) result = Z_ERRNO;
        // Data that asks for a preset dictionary is not ours: a data error,
        // never the positive code that callers could take for success.
        if (result == Z_NEED_DICT) result = Z_DATA_ERROR;
        // Inflating truncated data ends with inflate returning Z_BUF_ERROR, so it is reported as
        // an error.
        if (result != Z_OK && result != Z_STREAM_END) {
            doStatus("Zlib Error", result);
        } else {
            doStatus("Success", 0);
            // Z_STREAM_END becomes 0, so callers test for success against 0 alone.
            result = Z_OK;
        }
    }

    // The pointers refer to the caller's streams, which are known to be valid only during this
    // call.
    source = nullptr;
    target = nullptr;
    // The flags are cleared before the seek, since a failed write would otherwise make seekg do
    // nothing.
    output.clear();
    output.seekg(0);
    return result;
}

int TZlib::step(Direction direction, int flush) {
    if (direction == Direction::deflating) return deflate(zstream.get(), flush);
    // Inflate ends by itself at the end of the stream; with Z_FINISH it
    // would call a merely full output block an error.
    return inflate(zstream.get(), Z_NO_FLUSH);
}

void TZlib::finish(Direction direction) {
    if (direction == Direction::deflating)
        deflateEnd(zstream.get());
    else
        inflateEnd(zstream.get());
}

void TZlib::setAbort(bool flag) {
    // Repeated sets are ignored. Clearing the flag leaves result as it was.
    if (flag == aborted) return;
    aborted = flag;
    if (flag) result = abortResult;
}

int TZlib::percentDone() const {
    if (sourceSize <= 0) return 100;
    const auto consumed = static_cast<std::int64_t>(zstream->total_in);
    // Above 10 MB the divided form keeps the product small.
    const std::int64_t percent =
        sourceSize <= 10'000'000 ? consumed * 100 / sourceSize : consumed / (sourceSize / 100);
    // Example: with a 50,000,000-byte source and 25,000,000 bytes consumed, 25,000,000 / 500,000
    // gives 50.
    return static_cast<int>(std::min<std::int64_t>(percent, 100));
}

void TZlib::doProgress(int percent) {
    if (OnProgress) OnProgress(*this, percent);
}

void TZlib::doStatus(const std::string &text, int code) {
    if (OnStatus) OnStatus(*this, text, code);
}

int TZlib::fillInput() {
    if (messagePump) messagePump();
    // A new block is read only once zlib has used up the last one.
    if (zstream->avail_in == 0) {
        source->read(reinterpret_cast<char *>(inBuffer.data()), blockSize);
        // eof and fail after a short last read are normal; only bad counts as a failure. gcount
        // gives the bytes actually read.
        if (source->bad()) {
            streamFailed = true;
            return 0;
        }
        zstream->next_in = inBuffer.data();
        zstream->avail_in = static_cast<uInt>(source->gcount());
    }
    return static_cast<int>(zstream->avail_in);
}

int TZlib::flushOutput() {
    if (messagePump) messagePump();
    // This is the number of bytes zlib has put into outBuffer since the last reset.
    const int filled = blockSize - static_cast<int>(zstream->avail_out);
    if (filled > 0) {
        // A failed write ends both loops in run and makes the result Z_ERRNO.
        if (!target->write(reinterpret_cast<const char *>(outBuffer.data()), filled))
            streamFailed = true;
        zstream->next_out = outBuffer.data();
        zstream->avail_out = blockSize;
    }
    return filled;
}

std::string zlibCompress(std::string_view data, int level) {
    std::istringstream source{std::string(data)};
    std::stringstream target;
    TZlib zlib;
    if (zlib.compress(source, target, level) != 0)
        throw std::runtime_error("zlib refused compression level " + std::to_string(level));
    return std::move(target).str();
}

bool zlibDecompress(std::string_view data, std::string &out) {
    std::istringstream source{std::string(data)};
    std::stringstream target;
    TZlib zlib;
    // On failure `out` is not assigned.
    if (zlib.decompress(source, target) != 0) return false;
    out = std::move(target).str();
    return true;
}
