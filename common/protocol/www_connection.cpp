#include "common/protocol/www_connection.h"

#include "common/protocol/protocol_error.h"

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr std::uint64_t largestCapacity = std::numeric_limits<std::uint32_t>::max() - 1;

// Grows `buffer` when `kept` + n reaches its capacity: to twice the capacity
// or to the exact need when that is larger, keeping the first `kept` bytes.
void growFor(std::unique_ptr<char[]> &buffer, std::uint32_t &capacity, std::uint32_t kept,
             std::uint32_t n) {
    const std::uint64_t need = std::uint64_t{kept} + n;
    if (need > largestCapacity) throw ProtocolError("message too large");
    if (need < capacity) return;
    const std::uint64_t grown = std::min(std::max(2 * std::uint64_t{capacity}, need), largestCapacity);
    auto bigger = std::make_unique<char[]>(grown + 1);
    std::memcpy(bigger.get(), buffer.get(), kept);
    buffer = std::move(bigger);
    capacity = static_cast<std::uint32_t>(grown);
}

// glibc raises its mmap threshold each time a large block is freed, after
// which blocks of that size come from its heaps and stay there when freed:
// an idle server kept hundreds of MiB of released bodies. A fixed threshold
// keeps every large buffer a mapping of its own, handed back on release.
void largeBuffersFromTheSystem() {
    static const bool once = mallopt(M_MMAP_THRESHOLD, WWWconnection::keptCapacity) != 0;
    (void)once;
}

// A fresh buffer of the initial size when `buffer` grew beyond `kept`.
// Returns true when one was dropped.
bool shrink(std::unique_ptr<char[]> &buffer, std::uint32_t &capacity, std::uint32_t kept) {
    if (capacity <= kept) return false;
    buffer = std::make_unique<char[]>(WWWconnection::initialCapacity + 1);
    capacity = WWWconnection::initialCapacity;
    return true;
}

}  // namespace

WWWconnection::WWWconnection()
    : input(std::make_unique<char[]>(initialCapacity + 1)),
      output(std::make_unique<char[]>(initialCapacity + 1)) {
    largeBuffersFromTheSystem();
}

WWWconnection::~WWWconnection() = default;

void WWWconnection::releaseLargeBuffers() {
    const bool droppedInput = shrink(input, inputCapacity, keptCapacity);
    const bool droppedOutput = shrink(output, outputCapacity, keptCapacity);
    if (droppedInput || droppedOutput) inputPosition = inputLength = outputUsed = 0;
}

char *WWWconnection::extendBuffer(std::uint32_t n) {
    growFor(output, outputCapacity, outputUsed, n);
    char *area = output.get() + outputUsed;
    outputUsed += n;
    return area;
}

char *WWWconnection::extendInput(std::uint32_t n) {
    growFor(input, inputCapacity, inputPosition, n);
    inputPosition += n;
    return input.get();
}

std::uint32_t WWWconnection::acceptedBodyLength() const {
    if (loginBodyLimit && !session) return std::min(*loginBodyLimit, bodyLimit);
    return bodyLimit;
}

bool WWWconnection::connectToServer(const std::string &address, const ConnectOptions &options,
                                    std::string &error) {
    closeSocket();
    outputUsed = 0;  // nothing of a failed request may be sent again
    auto connected = TcpSocket::connectTo(address, options, error, transferWait);
    if (!connected) return false;
    attachSocket(std::move(connected));
    return true;
}

void WWWconnection::attachSocket(std::unique_ptr<TcpSocket> accepted) {
    std::lock_guard lock(socketGuard_);
    socket = std::move(accepted);
    broken = false;
}

void WWWconnection::closeSocket() {
    std::unique_ptr<TcpSocket> closing;
    {
        std::lock_guard lock(socketGuard_);
        closing = std::move(socket);
    }
}

void WWWconnection::interrupt() {
    std::lock_guard lock(socketGuard_);
    if (socket) socket->shutdown();
}
