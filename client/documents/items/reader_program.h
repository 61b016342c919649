#pragma once
// The hand-held reader program "IR_Read.exe": it lies outside this system and
// only has to end after writing data.txt into the folder it is started in.
// It is started without a shell and without arguments, in the working folder,
// and awaited with the event loop running, so the main window's timers (the
// 30-second poll that keeps the session) go on; the wait can be cancelled.
#include <QObject>
#include <QProcess>

#include <filesystem>

class ReaderProgram : public QObject {
    Q_OBJECT

public:
    explicit ReaderProgram(std::filesystem::path workingFolder, QObject *parent = nullptr);
    ~ReaderProgram() override;

    std::filesystem::path programFile() const;
    std::filesystem::path dataFile() const;

    // The program exists as a regular executable file.
    bool available() const;

    enum Outcome { Ended, Cancelled, FailedToStart };

    // Removes an old data.txt, starts the program and waits for its end
    // (Ended, however it ended) or for cancel() (Cancelled: the program is
    // stopped).
    Outcome run();

public slots:
    // Stops the program and ends the wait of run().
    void cancel();

private:
    std::filesystem::path folder;
    QProcess process;
    bool cancelled = false;
};
