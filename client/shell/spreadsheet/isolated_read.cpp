/*
 * Runs a reader callback in a forked child and carries its result back over a pipe in a small
 * binary form. serialise writes a tag byte, then counts, lengths and values in native layout, and
 * deserialise reads them back through Answer, which throws on any short or unknown byte. The
 * parent drains the pipe in readAnswer, bounded by a deadline measured on a settable clock, and
 * hands control to a FileReadWait between polls when one is set. The deadline, clock and wait live
 * in function-local statics that the setters overwrite, so each setting applies to every later
 * read.
 */
#include "client/shell/spreadsheet/isolated_read.h"

#include "client/shell/spreadsheet/spreadsheet_error.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// The child's answer: a tag byte, then a workbook or an error text.
constexpr char workbookTag = 'W';
constexpr char errorTag = 'E';
enum : char { textCell = 't', numberCell = 'n', truthCell = 'b' };

constexpr const char *damagedAnswerText = "讀檔程序的回覆不完整.";
constexpr const char *cannotStartText = "無法啟動讀檔程序.";

// Raw object bytes are sent as they lie in memory; both ends are the same program after fork, so
// sizes and byte order agree.
void putRaw(std::string &out, const void *data, std::size_t size) {
    out.append(static_cast<const char *>(data), size);
}
template <class T>
void put(std::string &out, T value) {
    putRaw(out, &value, sizeof value);
}
void putString(std::string &out, const std::string &text) {
    put<std::uint64_t>(out, text.size());
    out += text;
}

// Only sheet names and cell values travel; styles and column widths are not sent. One sheet "A"
// with B1 = 2.5 becomes 'W', count 1, length 1, "A", count 1, row 1, column 2, 'n', then the eight
// bytes of 2.5.
std::string serialise(const WorkbookModel &model) {
    std::string out(1, workbookTag);
    put<std::uint64_t>(out, model.sheets.size());
    for (const Sheet &sheet : model.sheets) {
        putString(out, sheet.name);
        put<std::uint64_t>(out, sheet.cells.size());
        for (const auto &[address, value] : sheet.cells) {
            put<std::int32_t>(out, address.row);
            put<std::int32_t>(out, address.column);
            if (const auto *text = std::get_if<std::string>(&value)) {
                out += textCell;
                putString(out, *text);
            } else if (const auto *number = std::get_if<double>(&value)) {
                out += numberCell;
                put(out, *number);
            } else {
                out += truthCell;
                // A truth value takes one byte, 1 or 0; the reader treats any nonzero byte as
                // true.
                put<char>(out, std::get<bool>(value) ? 1 : 0);
            }
        }
    }
    return out;
}

// Reads what the child wrote; throws on anything short or unknown.
class Answer {
public:
    explicit Answer(const std::string &bytes) : bytes_(bytes) {}
    template <class T>
    T get() {
        T value;
        std::memcpy(&value, take(sizeof value), sizeof value);
        return value;
    }
    std::string getString() {
        const auto size = get<std::uint64_t>();
        return std::string(take(size), size);
    }
    bool atEnd() const { return position_ == bytes_.size(); }

private:
    // Compares against the bytes still left instead of adding size to position_, so a huge length
    // read from damaged bytes cannot wrap around and pass the check.
    const char *take(std::uint64_t size) {
        if (size > bytes_.size() - position_) throw SpreadsheetError(damagedAnswerText);
        const char *at = bytes_.data() + position_;
        position_ += size;
        return at;
    }
    // Only a reference: the string must outlive the Answer, as deserialise's argument does.
    const std::string &bytes_;
    std::size_t position_ = 0;
};

WorkbookModel deserialise(const std::string &bytes) {
    Answer answer(bytes);
    const char tag = answer.get<char>();
    // An error answer carries the child's SpreadsheetError text, thrown again here unchanged.
    if (tag == errorTag) throw SpreadsheetError(answer.getString());
    if (tag != workbookTag) throw SpreadsheetError(damagedAnswerText);
    WorkbookModel model;
    for (auto sheets = answer.get<std::uint64_t>(); sheets > 0; --sheets) {
        Sheet sheet;
        sheet.name = answer.getString();
        for (auto cells = answer.get<std::uint64_t>(); cells > 0; --cells) {
            CellAddress address;
            address.row = answer.get<std::int32_t>();
            address.column = answer.get<std::int32_t>();
            const char kind = answer.get<char>();
            if (kind == textCell) sheet.cells[address] = answer.getString();
            else if (kind == numberCell) sheet.cells[address] = answer.get<double>();
            else if (kind == truthCell) sheet.cells[address] = answer.get<char>() != 0;
            else throw SpreadsheetError(damagedAnswerText);
        }
        model.sheets.push_back(std::move(sheet));
    }
    // Bytes left over after the last sheet make the answer damaged too.
    if (!answer.atEnd()) throw SpreadsheetError(damagedAnswerText);
    return model;
}

// write may take fewer bytes than asked, so it is called until all are written; EINTR is retried,
// while 0 or another error gives false, which runChild turns into exit status 3.
bool writeWhole(int fd, const std::string &bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::chrono::milliseconds &readerDeadline() {
    static std::chrono::milliseconds deadline = std::chrono::seconds(30);
    return deadline;
}

FileReaderClock &readerClock() {
    static FileReaderClock clock;
    return clock;
}

std::chrono::steady_clock::time_point readerNow() {
    // An empty clock falls back to the steady clock.
    return readerClock() ? readerClock()() : std::chrono::steady_clock::now();
}

FileReadWaitSettings &readWait() {
    static FileReadWaitSettings settings;
    return settings;
}

enum class ReadEnd { answered, pastDeadline, stopped };

enum class Taken { nothing, some, all, failed };

// Takes what the child has written by now, without waiting; `all` once the
// child has closed its end.
Taken takeWritten(int fd, std::string &bytes) {
    // A zero timeout keeps this from ever blocking. End of file, or a read error, counts as all;
    // the exit status and deserialise then judge what arrived.
    pollfd answer{fd, POLLIN, 0};
    const int ready = ::poll(&answer, 1, 0);
    if (ready < 0) return errno == EINTR ? Taken::nothing : Taken::failed;
    if (ready == 0) return Taken::nothing;
    char buffer[65536];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return Taken::nothing;
    if (n <= 0) return Taken::all;
    bytes.append(buffer, static_cast<std::size_t>(n));
    return Taken::some;
}

// Reads the child's whole answer from `fd` until the child closes its end,
// the deadline passes or the employee stops the reader.
ReadEnd readAnswer(int fd, std::string &bytes) {
    const auto end = readerNow() + readerDeadline();
    // One wait is opened for each read; the unique_ptr destroys it when readAnswer returns.
    const std::unique_ptr<FileReadWait> wait = readWait().open ? readWait().open() : nullptr;
    // Without a wait, each poll may sleep up to 60 s, but it wakes as soon as the child writes or
    // closes its end.
    const std::chrono::milliseconds slice = wait ? readWait().interval : std::chrono::milliseconds(60'000);
    for (;;) {
        // What the reader has sent is taken before the deadline is looked
        // at: a box opened during the wait (the poll's message, say) may
        // have kept the program away past the deadline while the answer
        // lay ready.
        switch (takeWritten(fd, bytes)) {
        case Taken::all: return ReadEnd::answered;
        case Taken::failed: return ReadEnd::pastDeadline;
        case Taken::some: continue;
        case Taken::nothing: break;
        }
        // The reader answers once it has read the whole file: the deadline
        // is for the reading, not for taking an answer already begun.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - readerNow());
        // The deadline only stops a child that has sent nothing: with a 30 s deadline, a child
        // whose first bytes arrive at 29 s and its last at 35 s is still answered.
        if (bytes.empty() && left.count() <= 0) return ReadEnd::pastDeadline;
        if (wait && !wait->keepWaiting()) return ReadEnd::stopped;
        pollfd answer{fd, POLLIN, 0};
        // With a 50 ms interval and 20 ms left, the poll sleeps 20 ms; the max with 0 keeps an
        // overdue wait from passing a negative timeout, which poll takes as waiting for ever.
        const auto pause = bytes.empty() ? std::min(left, slice) : slice;
        ::poll(&answer, 1, static_cast<int>(std::max<std::int64_t>(pause.count(), 0)));
    }
}

// _exit keeps the child from returning into the parent's code or running its exit handlers. Exit 2
// marks any exception other than SpreadsheetError, 3 a failed write; the parent treats any nonzero
// status as a damaged file.
[[noreturn]] void runChild(int fd, const std::function<WorkbookModel()> &read) {
    std::string answer;
    try {
        answer = serialise(read());
    } catch (const SpreadsheetError &error) {
        answer = std::string(1, errorTag);
        putString(answer, error.what());
    } catch (...) {
        ::_exit(2);
    }
    ::_exit(writeWhole(fd, answer) ? 0 : 3);
}

}  // namespace

WorkbookModel readInChildProcess(const std::function<WorkbookModel()> &read) {
    int ends[2];
    if (::pipe(ends) != 0) throw SpreadsheetError(cannotStartText);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        throw SpreadsheetError(cannotStartText);
    }
    // The child closes the read end and never returns from runChild.
    if (child == 0) {
        ::close(ends[0]);
        runChild(ends[1], read);
    }
    ::close(ends[1]);
    std::string bytes;
    // Closing the parent's copy of the write end just above is what lets takeWritten see end of
    // file once the child's copy closes.
    const ReadEnd ended = readAnswer(ends[0], bytes);
    ::close(ends[0]);
    // Some damaged files send the library round in circles: past the
    // deadline, or when the employee gives up, the reader is stopped.
    if (ended != ReadEnd::answered) ::kill(child, SIGKILL);
    // The child is reaped in every case, killed or not, so no zombie stays behind; the loop
    // retries waitpid on EINTR.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (ended == ReadEnd::stopped) throw SpreadsheetError(fileReaderStoppedText());
    // A full answer still counts for nothing when the child died by a signal or exited nonzero.
    if (ended == ReadEnd::pastDeadline || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw SpreadsheetError(damagedFileText);
    return deserialise(bytes);
}

void setFileReaderDeadline(std::chrono::milliseconds deadline) { readerDeadline() = deadline; }

void setFileReaderClock(FileReaderClock now) { readerClock() = std::move(now); }

void setFileReadWait(FileReadWaitSettings settings) { readWait() = std::move(settings); }

const char *fileReaderStoppedText() { return "已停止讀取."; }
