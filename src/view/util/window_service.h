#pragma once
// The platform's window operations for the application window: title-bar style, title, size, minimum size,
// show/focus, maximise/minimise/close, dragging, listeners and holding closing back.
//
// The window rules give the window size as the content size plus a fixed frame allowance of 16 by 9. Our
// window is frameless (we draw our own title bar), so it has no frame: the service takes the rules' outer
// sizes and gives the window the content size (outer minus the allowance). A stored content size therefore
// comes back unchanged at the next start instead of growing by the allowance each time.
#include <functional>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QSizeF>

#include <QWidget>

#include "platform/close_guard.h"

class WindowListener {
public:
    virtual ~WindowListener() = default;
    virtual void onWindowResize() {}
    // A close request while closing is held back.
    virtual void onWindowClose() {}
};

class WindowService : public QObject {
    Q_OBJECT
public:
    static constexpr double frameAllowanceWidth = 16;
    static constexpr double frameAllowanceHeight = 9;

    // The window it acts on; created by ensureInitialized when none was given.
    void ensureInitialized();
    void setWindow(QWidget* window);
    QWidget* window() const { return _window; }

    // Runs step once the window can be shown (at once for a Qt window).
    void waitUntilReadyToShow(const std::function<void()>& step);
    // Hides the system title bar; our own title bar shows the window buttons.
    void setTitleBarStyleHidden(bool windowButtonVisibility = true);
    bool titleBarHidden() const { return _titleBarHidden; }
    void setTitle(const QString& title);
    // Outer sizes as the window rules give them (content plus frame allowance).
    void setSize(const QSizeF& outer);
    void setMinimumSize(const QSizeF& outer);
    // Shows the window active, restoring it first when minimised.
    void show();
    void focus();

    // The logical size of the application's view (the content area, no frame).
    QSizeF contentSize() const;

    bool isMaximized() const;
    void maximize();
    void unmaximize();
    void minimize();
    // Asks the window to close; while closing is held back, listeners get onWindowClose instead.
    void close();
    // Starts moving the window with the pointer (the drag area of the title bar).
    void startDragging();
    // Closing is held back through the process-wide close guard (set by the firmware update).
    void setPreventClose(bool prevent) { closeGuard().setPreventClose(prevent); }
    bool isPreventClose() const { return closeGuard().isPreventClose(); }

    void addListener(WindowListener* listener);
    void removeListener(WindowListener* listener);

    // Called by the window.
    void notifyResize();
    void notifyCloseRequested();

private:
    QPointer<QWidget> _window;
    std::vector<WindowListener*> _listeners;
    bool _titleBarHidden = false;
};

WindowService& windowService();

// Writes what is due before the process ends: the device list's pending save and the preferences.
void writePendingSaves();
// From now on, while context lives, a save of the device list held for the keyring is tried again whenever the
// keyring may answer otherwise (its service got a new owner, a collection was locked or unlocked).
void retryHeldSavesOnKeyringChanges(QObject* context);
// Ends the process deliberately: stored settings are written to disk first.
void exitApplication(int code = 0);
