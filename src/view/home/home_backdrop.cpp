/*
 * Keeps at most one gate page and one wallpaper alive as children of the page, replacing each only
 * when its kind or image key changes.
 */
#include "view/home/home_backdrop.h"

#include <QWidget>

#include "state/providers.h"
#include "view/home/home_sections.h"
#include "view/theme/wall_paper.h"

bool HomeBackdrop::refresh(QWidget* page, const CorvaneModelPtr& r) {
    StateHolders& state = _state;
    // An adapter that is off wins over requested guidance: both at once give 1, not 2.
    const int gate = !state.bluetoothAdapter.value() ? 1 : (state.bluetoothPairingGuidance.value() ? 2 : 0);
    if (gate != _gateKind) {
        // The QPointer clears itself here, so a change to gate 0 leaves no page for place().
        delete _gate;
        _gateKind = gate;
        if (gate) {
            _gate = gate == 1 ? makeBluetoothActivationPage() : makeBluetoothAddDevicePage(_state);
            _gate->setParent(page);
            _gate->show();
        }
    }
    const CorvaneModelPtr record = r ? r : std::make_shared<const CorvaneModel>();
    const auto config = WallPaper::configFor(*record);
    const QString key = config ? config->image : QString();
    if (!_wallPaper || key != _wallPaperKey) {
        delete _wallPaper;
        _wallPaper = new WallPaper(record, page);
        _wallPaper->setAttribute(Qt::WA_TransparentForMouseEvents);
        _wallPaper->show();
        _wallPaperKey = key;
    }
    _wallPaper->setVisible(gate == 0);
    return gate != 0;
}

void HomeBackdrop::place(const QRect& all) {
    if (_wallPaper) {
        _wallPaper->setGeometry(all);
        // A newly made wallpaper starts above its siblings, so it must be lowered after each
        // refresh.
        _wallPaper->lower();
    }
    if (_gate) _gate->setGeometry(all);
}
