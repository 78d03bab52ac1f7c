#pragma once
// The dialog frame with a message and a single OK button that closes it with the result true.
#include "view/dialogs/my_dialog.h"

class ElevatedButton;

class MySimpleDialog : public MyDialog {
    Q_OBJECT
public:
    MySimpleDialog(const QString& title, const QString& message, QWidget* parent = nullptr);
    ElevatedButton* okButton() const { return _ok; }

private:
    ElevatedButton* _ok = nullptr;
};
