#pragma once
// Size scaling of the whole UI. The root keeps the window's logical size here; every length of the screens
// is a design length scaled by window width / design width (the design size follows the layout), and
// wMax holds the result between the length and one and a half times it.
#include <functional>

#include <QObject>
#include <QSizeF>

// The result of the last layout decision: true while the phone layout is in use.
extern bool isPhoneScreen;

class SizeExtension {
public:
    // Design length L scaled to the window and held between L and 1.5 L (zero stays zero, negative stays).
    static double wMax(double length);
    // L × window width / design width, without a clamp.
    static double scaled(double length);

    static QSizeF windowSize();
    static QSizeF designSize();
    // Design size for a window: 1024x768 wide, else 700x1000 on a tablet-sized window, else 414x896.
    static QSizeF designSizeFor(const QSizeF& window);

    // Root builder: takes the window's logical size, makes the layout decision (stored in isPhoneScreen),
    // picks the design size and tells the screens to restyle.
    static void setWindowSize(const QSizeF& window);

    // Runs restyle now and after every change of the window size while owner lives.
    static void onRescale(QObject* owner, std::function<void()> restyle);
};

struct BuildContextExtension {
    // The layout decision, also kept in isPhoneScreen: phone layout when the logical width is below 1024 (a
    // width that is not a number counts as wide).
    static bool isPhoneScreenMain(const QSizeF& window);
    // True when the shorter side of the window is 600 or more.
    static bool isTablet(const QSizeF& window);
    static bool isTablet() { return isTablet(SizeExtension::windowSize()); }
};

// Emits changed() after the window size (and with it every scaled length) changed.
class SizeScaling : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void changed();
};
SizeScaling& sizeScaling();
