#pragma once
// The phone layout's sound-mode editor: the reorderable list of sound modes, "Custom Registration" and the
// next-mode button, shown as a modal page over the control page. It closes itself (with every route above
// the home route) when the device stops being ready.
#include <functional>

#include <QWidget>

class EditSoundMode : public QWidget {
    Q_OBJECT
public:
    explicit EditSoundMode(QWidget* parent = nullptr);
};

// Shows the editor over context's navigator, not closed by a tap outside it. onClosed runs once when it is
// gone, and not at all once context has been destroyed.
void showEditSoundMode(QWidget* context, std::function<void()> onClosed = {});
