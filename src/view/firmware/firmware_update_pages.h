#pragma once
// The pages of the firmware section, one per FirmwareUpdateScreenType: the top page (update from a file), the
// download page (update with the published image), the pages that wait for the transmitter or the neck
// speaker, the progress page, the up-to-date and error pages and the transmitter list. Each lies in the card
// frame and rebuilds from every published FirmwareUpdateState; a page shown anew is a new object, so its own
// state (the download flag, the card side, the list choice) starts afresh.
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "model/firmware/firmware_update_state.h"
#include "platform/scheduler.h"
#include "view/util/frame_ticker.h"
#include "view/util/page_services.h"

class ElevatedButton;
class FirmwareUpdateContainer;
class FirmwareUpdateService;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QVBoxLayout;
class ShrinkToFitLabel;

// The text of the top page's path field, kept by the firmware section for every top page it builds.
class TextEditingController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    const QString& text() const { return _text; }
    void setText(const QString& text) {
        if (text == _text) return;
        _text = text;
        Q_EMIT textChanged(_text);
    }

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    QString _text;
};

class FirmwareUpdatePage : public QWidget {
    Q_OBJECT
public:
    explicit FirmwareUpdatePage(const PageServices& services, QWidget* parent = nullptr);
    // Shows the state (every published record).
    virtual void build(const FirmwareUpdateState& state) = 0;
    // False once the section has replaced the page (it may live on until deleted).
    bool isShown() const { return _shown; }
    void retire() { _shown = false; }
    FirmwareUpdateContainer* container() const { return _container; }

protected:
    // Lays the page out in the card frame.
    void setFrame(QWidget* content, QWidget* left, QWidget* right, double height = 220);

    PageServices _services;

private:
    bool _shown = true;
    FirmwareUpdateContainer* _container = nullptr;
};

// Two-sided card: front the detected mark (tinted in the primary colour), back the not-detected mark. Turns
// horizontally in 500 ms; taps do nothing.
class FlipCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int turnMs = 500;
    explicit FlipCard(bool front, QWidget* parent = nullptr);
    ~FlipCard() override;
    void toggleCard();
    // The side shown once the running turn ends.
    bool isFront() const { return _front; }
    bool isTurning() const { return progress() < 1; }
    // 0..1 through the running turn, from the clock (frames are drawn only while the card is on screen).
    double progress() const;
    int turns() const { return _turns; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage _detected;
    QImage _notDetected;
    bool _front;
    int _turns = 0;
    Millis _started{0};
    FrameTicker* _ticker = nullptr;
};

class FirmwareUpdateScreenPortal : public FirmwareUpdatePage {
    Q_OBJECT
public:
    FirmwareUpdateScreenPortal(const PageServices& services, TextEditingController* pathController,
                               QWidget* parent = nullptr);
    void build(const FirmwareUpdateState& state) override;

    QLineEdit* pathField() const { return _path; }
    QPushButton* selectFilesButton() const { return _select; }
    ElevatedButton* nextButton() const { return _next; }
    QLabel* link() const { return _link; }
    // The address the link opens (the label shows it with break opportunities).
    const QString& linkUrl() const { return _url; }
    void selectFiles();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showDamaged();
    TextEditingController* _pathController;
    QLabel* _link;
    QString _url;
    QLineEdit* _path;
    QPushButton* _select;
    ElevatedButton* _next;
};

class FirmwareUpdateDownloadScreen : public FirmwareUpdatePage {
    Q_OBJECT
public:
    explicit FirmwareUpdateDownloadScreen(const PageServices& services, QWidget* parent = nullptr);
    void build(const FirmwareUpdateState& state) override;

    bool isUpdateStartEnabled() const { return _isUpdateStartEnabled; }
    ElevatedButton* cancelButton() const { return _cancel; }
    ElevatedButton* updateStartButton() const { return _start; }
    // The loading dialog of the running download, or null.
    QWidget* loadingDialog() const { return _dialog; }
    void updateStart();

    // Whole seconds elapsed since start (truncated); up to 3 of them leave 3 - s seconds to wait.
    static Millis minimumWait(Millis start, Millis now);

private:
    void downloadFinished(bool ok, Millis start);

    bool _isUpdateStartEnabled = true;
    bool _pressed = false;
    ElevatedButton* _cancel;
    ElevatedButton* _start;
    QPointer<QWidget> _dialog;
};

// The transmitter and neck-speaker pages: the instruction, the device picture with the detection card, and
// Update Start while the device is ready.
class FirmwareConnectPage : public FirmwareUpdatePage {
    Q_OBJECT
public:
    FlipCard* card() const { return _card; }
    QLabel* instruction() const { return _instruction; }
    ElevatedButton* cancelButton() const { return _cancel; }
    ElevatedButton* updateStartButton() const { return _start; }

protected:
    FirmwareConnectPage(const PageServices& services, QorDeviceType type, QWidget* parent);
    void buildConnect(const FirmwareUpdateState& state, const QString& instruction, bool cancelOffered);

private:
    QorConnectionState stateOf(const FirmwareUpdateState& s) const;

    QorDeviceType _type;
    QLabel* _instruction;
    QWidget* _picture = nullptr;
    QWidget* _pictureRow;
    FlipCard* _card;
    ElevatedButton* _cancel;
    ElevatedButton* _start;
    bool _wasReady;
    bool _modelSet = false;
    bool _vrm40 = false;
};

class FirmwareUpdateScreenTransmitter : public FirmwareConnectPage {
    Q_OBJECT
public:
    explicit FirmwareUpdateScreenTransmitter(const PageServices& services, QWidget* parent = nullptr);
    void build(const FirmwareUpdateState& state) override;
};

class FirmwareUpdateScreenNeckspeaker : public FirmwareConnectPage {
    Q_OBJECT
public:
    explicit FirmwareUpdateScreenNeckspeaker(const PageServices& services, QWidget* parent = nullptr);
    void build(const FirmwareUpdateState& state) override;
};

// Progress bar: a 2-high line in white at alpha 0.5 under a 4-high bar filled in the primary colour.
class FirmwareProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit FirmwareProgressBar(QWidget* parent = nullptr);
    void setValue(double v) { _value = v; update(); }
    double value() const { return _value; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double _value = 0;
};

class FirmwareUpdateScreenUpdating : public FirmwareUpdatePage {
    Q_OBJECT
public:
    explicit FirmwareUpdateScreenUpdating(const PageServices& services, QWidget* parent = nullptr);
    void build(const FirmwareUpdateState& state) override;

    ShrinkToFitLabel* heading() const { return _heading; }
    ShrinkToFitLabel* message() const { return _message; }
    FirmwareProgressBar* progressBar() const { return _bar; }
    QLabel* stepLabel() const { return _step; }
    QLabel* percentLabel() const { return _percent; }
    // Null while the run is not done.
    ElevatedButton* forwardButton() const { return _forward; }
    ShrinkToFitLabel* forwardLabel() const { return _forwardLabel; }

private:
    ShrinkToFitLabel* _heading;
    ShrinkToFitLabel* _message;
    FirmwareProgressBar* _bar;
    QLabel* _step;
    QLabel* _percent;
    ElevatedButton* _forward;
    ShrinkToFitLabel* _forwardLabel;
};

class FirmwareUpdateScreenUpToDate : public FirmwareUpdatePage {
    Q_OBJECT
public:
    explicit FirmwareUpdateScreenUpToDate(const PageServices& services, QWidget* parent = nullptr);
    void build(const FirmwareUpdateState& state) override;

    QLabel* heading() const { return _heading; }
    QLabel* line() const { return _line; }
    // Hidden when the page offers no button.
    ElevatedButton* forwardButton() const { return _forward; }

private:
    QLabel* _heading;
    QLabel* _line;
    ElevatedButton* _forward;
};

class FirmwareUpdateScreenError : public FirmwareUpdatePage {
    Q_OBJECT
public:
    explicit FirmwareUpdateScreenError(const PageServices& services, QWidget* parent = nullptr);
    void build(const FirmwareUpdateState& state) override;

    QLabel* heading() const { return _heading; }
    QLabel* advice() const { return _advice; }
    ElevatedButton* closeButton() const { return _close; }

private:
    QLabel* _heading;
    QLabel* _advice;
    ElevatedButton* _close;
};

class FirmwareUpdateScreenBleTransmitter : public FirmwareUpdatePage {
    Q_OBJECT
public:
    explicit FirmwareUpdateScreenBleTransmitter(const PageServices& services, QWidget* parent = nullptr);
    void build(const FirmwareUpdateState& state) override;

    // The subtitle of a registry entry, by the first rule that applies.
    static QString subtitleFor(FirmwareUpdateService& service, const CorvaneModel& entry,
                               const CorvaneModelPtr& stateDevice);

    int selectedIndex() const { return _selectedIndex; }
    void choose(int index);
    QScrollArea* list() const { return _scroll; }
    QList<QRadioButton*> radios() const { return _radios; }
    ElevatedButton* updateStartButton() const { return _start; }

private:
    int _selectedIndex = 0;
    QScrollArea* _scroll;
    QWidget* _rows;
    QVBoxLayout* _rowsLayout;
    QList<QRadioButton*> _radios;
    ElevatedButton* _cancel;
    ElevatedButton* _start;
};
