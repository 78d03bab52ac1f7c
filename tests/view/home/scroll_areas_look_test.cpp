// Every scroll area a user can have on screen, in the window or a popup, for every entry of the
// open-everything table in both layouts, looks as the screens are drawn: no frame, nothing painted behind what
// it holds (neither its view nor the widget in it fills a background), and bars on a transparent groove. The
// application has no style sheet that would give it this look: an area built without it shows a sunken frame
// and a grey block on the page.
#include <QScrollArea>
#include <QScrollBar>

#include "view/home/resized_equals_started_fixture.h"

namespace {
using namespace resizecheck;

bool paintsNothing(const QWidget* w) {
    if (!w->autoFillBackground()) return true;
    const QBrush b = w->palette().brush(w->backgroundRole());
    return b.style() == Qt::NoBrush || b.color().alpha() == 0;
}

// A bar of an area is drawn on a transparent groove by a sheet of its own or of a widget around it.
bool groovesTransparent(const QScrollBar* bar) {
    for (const QWidget* w = bar; w; w = w->parentWidget())
        if (w->styleSheet().contains(QStringLiteral("QScrollBar"))) return true;
    return false;
}

QStringList faultsOf(QWidget* root) {
    QStringList out;
    for (QScrollArea* area : root->findChildren<QScrollArea*>()) {
        if (!area->isVisible()) continue;
        const QString name = QString::fromLatin1(area->parentWidget() ? area->parentWidget()->metaObject()->className() : "")
                             + QStringLiteral(" > ") + QString::fromLatin1(area->metaObject()->className()) + QStringLiteral(" '")
                             + area->objectName() + QLatin1Char('\'');
        if (area->frameShape() != QFrame::NoFrame) out << name + QStringLiteral(": has a frame");
        if (!paintsNothing(area->viewport())) out << name + QStringLiteral(": its view fills a background");
        if (area->widget() && !paintsNothing(area->widget())) out << name + QStringLiteral(": what it holds fills a background");
        for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
            if (bar->isVisible() && !groovesTransparent(bar)) out << name + QStringLiteral(": a bar on the plain groove");
    }
    return out;
}

class ScrollAreasLook : public ResizedEqualsStartedTest {
protected:
    void check(bool phone) {
        startAt(phone, phone ? QSize(414, 896) : QSize(1024, 768));
        openAndShoot();
        QStringList faults = faultsOf(app.get());
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != app.get() && top->isVisible()) faults << faultsOf(top);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
    }
};

class DesktopScrollAreas : public ScrollAreasLook {};
TEST_P(DesktopScrollAreas, AreFramelessAndPaintNothingBehind) { check(false); }
INSTANTIATE_TEST_SUITE_P(Everything, DesktopScrollAreas, ::testing::ValuesIn(everythingIn(false)), nameOf);

class PhoneScrollAreas : public ScrollAreasLook {};
TEST_P(PhoneScrollAreas, AreFramelessAndPaintNothingBehind) { check(true); }
INSTANTIATE_TEST_SUITE_P(Everything, PhoneScrollAreas, ::testing::ValuesIn(everythingIn(true)), nameOf);
}  // namespace
