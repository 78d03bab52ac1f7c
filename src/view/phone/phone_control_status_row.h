#pragma once
// The status row at the top of the phone control page: the audio-channel badge at the left and the battery,
// lying on its side, at the right. The row keeps its height and its parts their places whatever the
// device's state; its parts are only hidden while the device is not ready.
#include <QImage>
#include <QWidget>

#include "model/corvane_model.h"

class AudioChannelBadge;
class MyTooltip;
class QLabel;

// A picture turned a quarter turn counter-clockwise, drawn contained and centred in the widget.
class TurnedImage : public QWidget {
    Q_OBJECT
public:
    explicit TurnedImage(QWidget* parent = nullptr);
    void setImage(const QImage& image);
    const QImage& image() const { return _image; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage _image;
};

class PhoneControlStatusRow : public QWidget {
    Q_OBJECT
public:
    explicit PhoneControlStatusRow(QWidget* parent = nullptr);

    // Shows the record's channel and battery; everything hidden unless ready.
    void bind(const CorvaneModel& record, bool ready);

    QWidget* badge() const;
    QLabel* badgeLabel() const;
    MyTooltip* badgeTooltip() const { return _badgeTip; }
    TurnedImage* battery() const { return _battery; }

    static double rowHeight();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void place();

    AudioChannelBadge* _badge;
    MyTooltip* _badgeTip;
    TurnedImage* _battery;
    int _batteryAssetLevel = -1;
};
