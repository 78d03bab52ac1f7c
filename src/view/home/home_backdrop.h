#pragma once
// What both home pages lay under or instead of their content: the Bluetooth gate page (the whole page while
// the adapter is off or pairing guidance is asked for; never on the desktop) and the device's wallpaper, made
// again only when its image changes.
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include "model/corvane_model.h"
class StateHolders;

class HomeBackdrop {
public:
    // state: the adapter and pairing-guidance holders the gate follows.
    explicit HomeBackdrop(StateHolders& state) : _state(state) {}

    // Brings the gate page and the wallpaper up to date for the record, as children of page. True while a gate
    // page stands instead of the content (the wallpaper is hidden then).
    bool refresh(QWidget* page, const CorvaneModelPtr& record);
    // Lays both over the whole page, the wallpaper at the bottom.
    void place(const QRect& all);

    QWidget* wallPaper() const { return _wallPaper; }
    QWidget* gatePage() const { return _gate; }

private:
    StateHolders& _state;
    QPointer<QWidget> _wallPaper;
    QString _wallPaperKey;
    QPointer<QWidget> _gate;
    int _gateKind = 0;
};
