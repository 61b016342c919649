#include "client/shell/spreadsheet/isolated_read.h"

#include "client/shell/spreadsheet/spreadsheet_error.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// The child's answer: a tag byte, then a workbook or an error text.
constexpr char workbookTag = 'W';
constexpr char errorTag = 'E';
enum : char { textCell = 't', numberCell = 'n', truthCell = 'b' };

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
    const char *take(std::uint64_t size) {
        if (size > bytes_.size() - position_) throw SpreadsheetError("a damaged answer of the file reader");
        const char *at = bytes_.data() + position_;
        position_ += size;
        return at;
    }
    const std::string &bytes_;
    std::size_t position_ = 0;
};

WorkbookModel deserialise(const std::string &bytes) {
    Answer answer(bytes);
    const char tag = answer.get<char>();
    if (tag == errorTag) throw SpreadsheetError(answer.getString());
    if (tag != workbookTag) throw SpreadsheetError("a damaged answer of the file reader");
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
            else throw SpreadsheetError("a damaged answer of the file reader");
        }
        model.sheets.push_back(std::move(sheet));
    }
    if (!answer.atEnd()) throw SpreadsheetError("a damaged answer of the file reader");
    return model;
}

bool writeWhole(int fd, const std::string &bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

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

WorkbookModel readInChildProcess(const std::function<WorkbookModel()> &read, const std::string &path) {
    int ends[2];
    if (::pipe(ends) != 0) throw SpreadsheetError("cannot start the file reader for " + path);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        throw SpreadsheetError("cannot start the file reader for " + path);
    }
    if (child == 0) {
        ::close(ends[0]);
        runChild(ends[1], read);
    }
    ::close(ends[1]);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw SpreadsheetError("the file is damaged and cannot be read: " + path);
    return deserialise(bytes);
}
