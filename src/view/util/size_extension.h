#pragma once
// Size scaling of the whole UI. The root keeps the window's logical size here; every length of the screens
// is a design length scaled by window width / design width, and wMax holds the result between the length and
// one and a half times it.
//
// The layout (phone or desktop, and the design size that goes with it) is one read-only fact of the look in
// use (look().isPhoneScreen(), look().designSize()): it is decided when the home route's page is built and
// stays fixed while that page lives, so a resize rescales within the layout that was built and never switches
// the navigation rules. Before a home page exists (splash, consent pages) it follows the window. This file is
// the layout's one writer.
#include <functional>
#include <memory>

#include <QObject>
#include <QSizeF>

class QWidget;

// The layout kind and its design size. Immutable; made by ScreenLayout::forWindow.
class ScreenLayout {
public:
    // Phone layout when the logical width is below 1024 (a width that is not a number counts as wide); design
    // size 1024x768 on the desktop, 700x1000 on a tablet-sized phone window, else 414x896.
    static ScreenLayout forWindow(const QSizeF& window);

    bool isPhone() const { return _phone; }
    QSizeF designSize() const { return _design; }
    bool operator==(const ScreenLayout& o) const { return _phone == o._phone && _design == o._design; }

private:
    ScreenLayout(bool phone, QSizeF design) : _phone(phone), _design(design) {}
    bool _phone;
    QSizeF _design;
};

// Holds a layout fixed while it lives (the home route ties one to its page). The newest live pin is the
// layout in use (published to the look); without a pin the layout follows the window.
class LayoutPin {
public:
    explicit LayoutPin(const ScreenLayout& layout);
    ~LayoutPin();
    LayoutPin(const LayoutPin&) = delete;
    LayoutPin& operator=(const LayoutPin&) = delete;
    const ScreenLayout& layout() const { return _layout; }

private:
    ScreenLayout _layout;
};

class SizeExtension {
public:
    // Design length L scaled to the window and held between L and 1.5 L (zero stays zero, negative stays).
    static double wMax(double length);
    // L × window width / design width, without a clamp.
    static double scaled(double length);

    static QSizeF windowSize();
    // The design size of the layout in use (the look's).
    static QSizeF designSize();
    // Design size for a window: 1024x768 wide, else 700x1000 on a tablet-sized window, else 414x896.
    static QSizeF designSizeFor(const QSizeF& window);

    // Root builder: takes the window's logical size and tells the screens to restyle. The layout follows
    // the window only while no home page holds it fixed.
    static void setWindowSize(const QSizeF& window);

    // Runs restyle now and after every change of the window size, the layout, the theme (font or colours) or
    // the language while owner lives: the one rule for every widget that takes sizes, fonts, colours or texts
    // from the scale, the look or the locale.
    static void onRescale(QObject* owner, std::function<void()> restyle);
    // For a page that builds its content in the scaled lengths: runs rebuild on the next turn after such
    // changes (once for a burst); a page hidden in a shown window rebuilds once, when it shows.
    static void onRescaleRebuild(QWidget* page, std::function<void()> rebuild);
    // Tells every restyle that what it sized, coloured or worded from changed (the theme build calls it after
    // every theme change, the root window after a language change).
    static void restyleAll();
};

struct BuildContextExtension {
    // The layout decision for a window: phone layout when the logical width is below 1024 (a width that is not
    // a number counts as wide). It decides; it does not change the layout in use.
    static bool isPhoneScreenMain(const QSizeF& window);
    // True when the shorter side of the window is 600 or more.
    static bool isTablet(const QSizeF& window);
    static bool isTablet() { return isTablet(SizeExtension::windowSize()); }
};

// Emits changed() after the window size or the layout (and with them every scaled length), the theme or the
// language changed.
class SizeScaling : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void changed();
};
SizeScaling& sizeScaling();
