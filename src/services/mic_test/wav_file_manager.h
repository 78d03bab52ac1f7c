#pragma once
// Keeper of the microphone-test recording: the file exists in the documents folder only while it is being
// recorded or played; between those the take is held in memory. The documents folder is made when it is
// missing. Only a file that this application wrote (it carries our WAV marker) is ever deleted or replaced;
// when a user's own file of the same name is in the documents folder, or that folder cannot be made or
// written, the recording goes to the application's own data folder instead.
#include <optional>

#include <QByteArray>
#include <QString>

class WavFileManager {
public:
    WavFileManager() = default;
    static WavFileManager& instance();

    static inline const QString fileName = QStringLiteral("Brennick.wav");

    // filePath := folder + "/" + fileName (the documents folder when folder is empty); removes a recording
    // left over from an earlier run. fallbackFolder (the application's data folder when empty) takes the
    // file while a file that is not ours occupies the first path.
    void init(const QString& folder = {}, const QString& fallbackFolder = {});
    // The path to record into; "" before init or when neither place can take the file (a file that is not
    // ours is there, or the folder or the file cannot be made).
    QString startRecord();
    // Reads the finished recording into memory and removes the file. No file: the held take is cleared,
    // so the next playback cannot replay an older recording as if it were the new one.
    void stopRecord();
    // Writes the held take to the path and returns it; "" when there is nothing to play, both places are
    // occupied by files that are not ours, or the file could not be written whole.
    QString startPlayback();
    // Removes the playback file (ours only).
    void stopPlayback();

    const std::optional<QString>& filePath() const { return _filePath; }
    // Whether a file can be made (or our file replaced) at path; a probe file is removed at once.
    static bool canCreate(const QString& path);
    const std::optional<QByteArray>& recordedBytes() const { return _recordedBytes; }

private:
    // True when nothing is at the path or the file there is our own recording.
    bool pathIsFree() const;
    static bool isFree(const QString& path);
    // Free of files that are not ours, its folder made, and a file can be created there.
    static bool usable(const QString& path);
    // The first usable place, documents folder first; false when neither is.
    bool choosePath();
    void removeOurFile() const;

    std::optional<QString> _filePath;
    QString _primaryPath;
    QString _fallbackPath;
    std::optional<QByteArray> _recordedBytes;
};
