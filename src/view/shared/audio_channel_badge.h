#pragma once
// The audio-channel badge of both control pages: the channel's word ("2ch"/"Multi-ch") in a thin white
// frame; its tooltip (made by the page, which places it) names what the channel means.
#include <QWidget>

#include "model/corvane_model.h"

class MyTooltip;
class QLabel;

class AudioChannelBadge : public QWidget {
    Q_OBJECT
public:
    // padding: above and below the word (8 at its sides); alignment: the word's in its place.
    AudioChannelBadge(int padding, Qt::Alignment alignment, QWidget* parent = nullptr);

    QLabel* label() const { return _label; }
    // The record's word on the badge and its hint on tip; an equal word is not set again.
    void bind(const CorvaneModel& record, MyTooltip* tip);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* _label;
};
