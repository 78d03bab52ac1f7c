#pragma once
// The settings section of the desktop home page: the title and device drop-down on top, the settings list
// on the left and, beside a divider, the pane the list chose on the right. The pane moves down with the
// page so that a pane opened while the page is scrolled down starts at the visible top, and follows the
// page back up when the user scrolls up.
#include <QPointer>
#include <QWidget>

#include "state/providers.h"
#include "view/util/page_services.h"

class QScrollArea;
class QSpacerItem;
class QHBoxLayout;
class QVBoxLayout;
class SettingScreen;

namespace tablet {

class SettingsMainScreen : public QWidget {
    Q_OBJECT
public:
    explicit SettingsMainScreen(const PageServices& services, QWidget* parent = nullptr);

    QScrollArea* scrollArea() const { return _scroll; }
    SettingScreen* settingScreen() const { return _list; }
    QWidget* pane() const { return _pane; }
    QWidget* dropdown() const { return _dropdown; }
    QWidget* divider() const { return _divider; }
    QWidget* listColumn() const { return _listColumn; }
    double paneOffset() const { return _paneOffset; }
    double anchorOffset() const { return _anchorOffset; }
    double headerHeight() const { return _headerHeight; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onScroll(int offset);
    void showPane(SettingSubDisplay pane);
    void setPaneOffset(double offset);
    void measureHeader();
    void refreshHeader();
    // Takes the scaled lengths and fonts anew (after every rescale and font change).
    void restyle();

    PageServices _services;
    QScrollArea* _scroll;
    QWidget* _header;
    QWidget* _title;
    QWidget* _headerRow;
    QSpacerItem* _titleGap = nullptr;
    QSpacerItem* _dividerGaps[2] = {nullptr, nullptr};
    QPointer<QWidget> _dropdown;
    QWidget* _listColumn;
    SettingScreen* _list;
    QWidget* _divider;
    QWidget* _paneSpace;
    QVBoxLayout* _paneColumn;
    QHBoxLayout* _paneRow;
    QPointer<QWidget> _pane;
    double _paneOffset = 0;
    double _anchorOffset = 0;
    double _headerHeight = 0;
};

}  // namespace tablet
