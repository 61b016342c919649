/*
 * Runs ReaderProgram on a shell script written as IR_Read.exe in a temporary folder, then checks
 * what run() returns and what is left in the working folder. One QCoreApplication serves the whole
 * process, because run() is expected to keep the event loop turning while it waits. The cases
 * cover reading the new data file, removing a stale one, what counts as available, cancelling from
 * a timer and a program that cannot start.
 */
#include "client/documents/items/reader_data.h"
#include "client/documents/items/reader_program.h"
#include "tests/items/temp_folder.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

QCoreApplication &application() {
    // argc and argv are static because QCoreApplication keeps references to them for its whole
    // life. The static app is built once, on the first call.
    static int argc = 1;
    static char name[] = "test_items";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// A stand-in for the reader program: a shell script named IR_Read.exe.
void writeReader(const TempFolder &folder, const std::string &body) {
    const fs::path file = folder.write("IR_Read.exe", "#!/bin/sh\n" + body + "\n");
    fs::permissions(file, fs::perms::owner_all);
}

} // namespace

TEST(ReaderProgram, RunsInTheWorkingFolderAndItsDataFileIsRead) {
    application();
    TempFolder folder;
    writeReader(folder, "printf 'A1,2\\r\\nA1,3\\r\\n' > data.txt");
    folder.write("data.txt", "OLD,1\r\n");
    ReaderProgram reader(folder.path());
    ASSERT_TRUE(reader.available());
    ASSERT_EQ(reader.run(), ReaderProgram::Ended);
    // The script writes two lines where the stale file held one, so a second item with count 3
    // shows the new file was read.
    const ItemList list = readReaderDataFile(reader.dataFile());
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[1].count, 3);
}

TEST(ReaderProgram, OldDataFileIsRemovedBeforeTheReaderRuns) {
    application();
    TempFolder folder;
    writeReader(folder, "exit 0");
    folder.write("data.txt", "OLD,1\r\n");
    ReaderProgram reader(folder.path());
    ASSERT_EQ(reader.run(), ReaderProgram::Ended);
    // The script writes nothing, so the file can only be absent if run() deleted the stale one
    // before starting it.
    EXPECT_FALSE(fs::exists(reader.dataFile()));
}

TEST(ReaderProgram, OnlyARegularExecutableFileIsAReader) {
    application();
    TempFolder folder;
    ReaderProgram reader(folder.path());
    EXPECT_FALSE(reader.available()) << "missing";
    folder.write("IR_Read.exe", "#!/bin/sh\n");
    fs::permissions(folder.path() / "IR_Read.exe", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(reader.available()) << "not executable";
    fs::remove(folder.path() / "IR_Read.exe");
    fs::create_directory(folder.path() / "IR_Read.exe");
    EXPECT_FALSE(reader.available()) << "a folder";
}

TEST(ReaderProgram, WaitKeepsTheEventLoopAndCanBeCancelled) {
    application();
    TempFolder folder;
    writeReader(folder, "sleep 30; printf 'A1,1\\r\\n' > data.txt");
    ReaderProgram reader(folder.path());
    int ticks = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The timer can only fire if run() keeps dispatching events while it waits; the third tick
        // cancels.
        if (++ticks == 3)
            reader.cancel();
    });
    poll.start(50);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(reader.run(), ReaderProgram::Cancelled);
    EXPECT_EQ(ticks, 3);
    // This is well under the script's 30-second sleep, so cancel ended the wait rather than
    // letting the program finish.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_FALSE(fs::exists(reader.dataFile()));
}

TEST(ReaderProgram, ProgramThatCannotStartIsSaidSo) {
    application();
    TempFolder folder;
    const fs::path file = folder.write("IR_Read.exe", "#!/nonexistent/interpreter\n");
    fs::permissions(file, fs::perms::owner_all);
    ReaderProgram reader(folder.path());
    // The file exists and is executable, so it counts as available even though its interpreter is
    // absent and it cannot start.
    ASSERT_TRUE(reader.available());
    EXPECT_EQ(reader.run(), ReaderProgram::FailedToStart);
}
