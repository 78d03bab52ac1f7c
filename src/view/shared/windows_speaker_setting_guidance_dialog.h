#pragma once
// Tells which sound device to choose as the computer's playback device for the connected model, with a
// picture of the sound settings, and lets the user switch the reminder off ("Do not display from next
// time" stores the notice setting at once). OK closes it with true.
#include <QWidget>

#include "model/model_enums.h"
#include "view/util/control_context.h"

class MyDialog;
class ElevatedButton;
class QCheckBox;
class QLabel;
class AssetImageWidget;

class WindowsSpeakerSettingGuidanceDialog : public QWidget {
    Q_OBJECT
public:
    explicit WindowsSpeakerSettingGuidanceDialog(const ControlContext& services, QWidget* parent = nullptr);

    // The model name of the texts and whether the TK-VRM20X pictures (with their note) are shown.
    static QString modelName(Model model);
    static bool usesVrm20xPictures(Model model);
    // The picture for a model and a language code.
    static QString picturePath(Model model, const QString& languageCode);

    MyDialog* frame() const { return _frame; }
    QLabel* titleLabel() const { return _title; }
    QLabel* noteLabel() const { return _note; }
    QCheckBox* doNotDisplayBox() const { return _box; }
    QLabel* doNotDisplayLabel() const { return _doNotDisplay; }
    QLabel* changeLaterLabel() const { return _changeLater; }
    ElevatedButton* okButton() const { return _ok; }
    QString shownPicture() const;
    QSize sizeHint() const override;

private:
    void rebuild();

    ControlContext _services;
    QString _builtKey;  // what the dialog was built for (model, language, colour)
    MyDialog* _frame = nullptr;
    QLabel* _title = nullptr;
    QLabel* _note = nullptr;
    QCheckBox* _box = nullptr;
    QLabel* _doNotDisplay = nullptr;
    QLabel* _changeLater = nullptr;
    ElevatedButton* _ok = nullptr;
    AssetImageWidget* _picture = nullptr;
};
