#pragma once
// Keeper of the microphone-test recording: the file exists in the documents folder only while it is being
// recorded or played; between those the take is held in memory. The documents folder is made when it is
// missing. Only a file that this application wrote (it carries our WAV marker) is ever deleted or replaced;
// when a user's own file of the same name is in the documents folder, or that folder cannot be made, written
// or lacks the room for the file (its free space, measured), the file goes to the application's own data
// folder instead. The application builds one for the run (MicTestRun) and hands it to the record and play
// services.
#include <optional>

#include <QByteArray>
#include <QString>

class WavFileManager {
public:
    WavFileManager() = default;
    WavFileManager(const WavFileManager&) = delete;
    WavFileManager& operator=(const WavFileManager&) = delete;

    static inline const QString fileName = QStringLiteral("Brennick.wav");

    // The bytes a take of that format and length needs on disk, its header included.
    static qint64 takeBytes(int sampleRate, int channels, int milliseconds, int bitsPerSample = 16);

    // filePath := folder + "/" + fileName (the documents folder when folder is empty); removes a recording
    // left over from an earlier run. fallbackFolder (the application's data folder when empty) takes the
    // file while the first place cannot.
    void init(const QString& folder = {}, const QString& fallbackFolder = {});
    // The path to record a take of up to bytesNeeded into; "" before init or when neither place can take it
    // (a file that is not ours is there, the folder cannot be made or written, or it has not the room).
    QString startRecord(qint64 bytesNeeded = 0);
    // Reads the finished recording into memory and removes the file; true when a take was read. No file
    // (or an unreadable one): the held take is cleared, so the next playback cannot replay an older
    // recording as if it were the new one.
    bool stopRecord();
    // Writes the held take to the path and returns it; "" when there is nothing to play, no place can take
    // it, or the file could not be written whole.
    QString startPlayback();
    // Removes the playback file (ours only).
    void stopPlayback();
    // The end of the run: this run's file removed from either place.
    void end();

    const std::optional<QString>& filePath() const { return _filePath; }
    const std::optional<QByteArray>& recordedBytes() const { return _recordedBytes; }
    // Whether a file of bytes can be written into folder: it is writable and has that much free space.
    static bool hasRoom(const QString& folder, qint64 bytes);

private:
    static bool isFree(const QString& path);
    // Free of files that are not ours, its folder made, writable and with the room.
    static bool usable(const QString& path, qint64 bytes);
    // The first usable place, documents folder first; false when neither is.
    bool choosePath(qint64 bytes);
    void removeOurFile() const;
    static void removeOurFile(const QString& path);

    std::optional<QString> _filePath;
    QString _primaryPath;
    QString _fallbackPath;
    std::optional<QByteArray> _recordedBytes;
};
