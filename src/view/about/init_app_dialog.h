#pragma once
// The two dialogs of "Init App": the confirmation (OK closes with true, Cancel with false) and the notice that
// the application will now end (OK closes with false), which says whether the reset was complete.
#include "view/dialogs/my_dialog.h"

class ElevatedButton;

class InitAppDialog : public MyDialog {
    Q_OBJECT
public:
    explicit InitAppDialog(QWidget* parent = nullptr);
    ElevatedButton* okButton() const { return _ok; }
    ElevatedButton* cancelButton() const { return _cancel; }

private:
    ElevatedButton* _ok;
    ElevatedButton* _cancel;
};

class EndAppDialog : public MyDialog {
    Q_OBJECT
public:
    // complete: every step of the reset succeeded; otherwise the notice says it could not be completed.
    explicit EndAppDialog(bool complete = true, QWidget* parent = nullptr);
    ElevatedButton* okButton() const { return _ok; }

private:
    ElevatedButton* _ok;
};
