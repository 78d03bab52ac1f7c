#pragma once
// The question when the window is closed during a firmware update: "Return to firmware update screen" closes
// the dialog without a result and leaves everything running; "Close this application" ends the process at
// once with exit code 0 (the preferences are flushed first, nothing else is saved or awaited).
#include <functional>

#include <QWidget>

class MyDialog;
class ElevatedButton;

class OnWindowCloseDialog : public QWidget {
    Q_OBJECT
public:
    explicit OnWindowCloseDialog(QWidget* parent = nullptr);

    // Opens the dialog over context's navigator; a tap outside does not close it.
    static void show(QWidget* context, std::function<void()> onClosed = {});
    // What "Close this application" runs: exitApplication unless a test replaced it.
    static std::function<void(int code)>& exitFunction();

    MyDialog* frame() const { return _frame; }
    ElevatedButton* returnButton() const { return _return; }
    ElevatedButton* exitButton() const { return _exit; }
    QSize sizeHint() const override;

private:
    MyDialog* _frame;
    ElevatedButton* _return;
    ElevatedButton* _exit;
};
