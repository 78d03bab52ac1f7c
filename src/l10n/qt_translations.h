#pragma once
// Qt's own texts (its file dialog, the standard buttons and context menus of its widgets) in the application's
// language: Qt's catalogue of that language (qtbase_<code>.qm, with the catalogues it names) is installed while
// the language is current and exchanged when it changes, so Qt's dialogs speak the language the screens do.
// English, Qt's own language, needs none.
#include <memory>

#include <QObject>
#include <QString>

#include "platform/state_holder.h"

class QTranslator;

class QtTranslations : public QObject {
public:
    // Follows locale for as long as it lives; catalogues are read from folder (Qt's translations folder unless
    // a test gives another).
    explicit QtTranslations(StateHolder<QString>& locale, const QString& folder = defaultFolder(),
                            QObject* parent = nullptr);
    ~QtTranslations() override;

    static QString defaultFolder();
    // The language whose catalogue is installed; empty when none is (English, or no catalogue found).
    QString installedLanguage() const { return _installed; }

private:
    void follow(const QString& locale);

    QString _folder;
    QString _installed;
    std::unique_ptr<QTranslator> _translator;
};
