#pragma once
// The firmware section of the home pages: the update page named by FirmwareUpdateState.updateScreen, in a
// vertically scrolling area, replaced by a new page on every change of screen and rebuilt on every other
// change. While it exists it is a listener of the window: a close request that the window holds back (a
// firmware transfer is running) shows the window-close dialog, one at a time.
#include <QPointer>
#include <QWidget>

#include "model/firmware/firmware_update_state.h"
#include "view/firmware/firmware_update_pages.h"
#include "view/util/page_services.h"
#include "view/util/window_service.h"

class QScrollArea;


class FirmwareUpdateScreen : public QWidget, public WindowListener {
    Q_OBJECT
public:
    explicit FirmwareUpdateScreen(const PageServices& services, QWidget* parent = nullptr);
    ~FirmwareUpdateScreen() override;

    // Shared by the whole section: a file pick of the top page runs; the window-close dialog is open.
    static bool isPickingFile;
    static bool isWindowCloseDialogShown;

    FirmwareUpdatePage* page() const { return _page; }
    FirmwareUpdateScreenType shownScreen() const { return _shown; }
    QScrollArea* scrollArea() const { return _scroll; }
    TextEditingController* editingPathController() const { return _editingPathController; }

    void onWindowClose() override;

    // The page for a screen type (any type without a page of its own gets the error page).
    static FirmwareUpdatePage* makePage(const PageServices& services, FirmwareUpdateScreenType type,
                                        TextEditingController* pathController);

private:
    void rebuild(const FirmwareUpdateState& state);

    PageServices _services;
    QScrollArea* _scroll;
    TextEditingController* _editingPathController;
    QPointer<FirmwareUpdatePage> _page;
    FirmwareUpdateScreenType _shown = FirmwareUpdateScreenType::top;
};
