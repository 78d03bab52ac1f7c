#pragma once
// Shows what the stores report (platform/storage_report.h) as one message bar on the topmost page or dialog of
// the window: from the first save that failed, or was held back for the keyring, or the first file that could
// not be read, until a save succeeds again. A bar that another message replaced comes back with the next
// report, and on every page that comes to the top while the trouble lasts; the same trouble is never shown twice
// at once.
#include <QObject>
#include <QList>
#include <QPointer>
#include <QString>

class MessageBarHostWidget;
class QWidget;
class StorageReport;

class StorageNotice : public QObject {
    Q_OBJECT
public:
    // anchor: the window, or any widget of it (the bars go to the host of its navigator's topmost page).
    StorageNotice(StorageReport& report, QWidget* anchor);

    // The text shown for the report's trouble now (empty: none).
    QString text() const;

private:
    void update();

    StorageReport& _report;
    QPointer<QWidget> _anchor;
    QString _shown;
    // The hosts that show it (a page covered since keeps its bar until the trouble ends).
    QList<QPointer<MessageBarHostWidget>> _hosts;
};
