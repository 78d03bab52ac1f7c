#pragma once
// The licence agreement. Under the route name "/eula" it is the consent step of a first start: a heading in the
// scrolled text and, always visible below it, "Agree and start using", which stores this version as the agreed
// one and replaces the page by "/privacy_policy". Under any other name ("/home/eula") it is for reading, with a
// title bar and a back arrow. The text is split at the marker where the "Display License" button stands.
#include <functional>

#include <QWidget>

class AppSettingsRepository;
class ElevatedButton;
class MyAppBar;
class QLabel;

class EulaScreen : public QWidget {
    Q_OBJECT
public:
    static inline const QString marker = QStringLiteral("<!-- Display Licence Button Here -->");

    // appSettings: the licence text's language and where the agreement is stored.
    explicit EulaScreen(AppSettingsRepository& appSettings, QWidget* parent = nullptr);

    // The asset path for the language stored in settings: Japanese when it is "ja" or none is stored, else English.
    static QString assetPath(const AppSettingsRepository& settings);
    // Reads an asset's text (the resource by default); tests replace it.
    using AssetReader = std::function<QString(const QString& path)>;
    static void setAssetReaderForTesting(AssetReader reader);

    bool isConsentStep() const;
    const QString& textBeforeButton() const { return _textBeforeButton; }
    const QString& textAfterButton() const { return _textAfterButton; }
    ElevatedButton* agreeButton() const { return _agree; }
    ElevatedButton* licenseButton() const { return _license; }
    // "Agree and start using" (consent step only).
    void agree();

protected:
    void showEvent(QShowEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void loadText();
    void applyMode();
    void restyle();

    AppSettingsRepository& _appSettings;
    QString _textBeforeButton;
    QString _textAfterButton;
    MyAppBar* _appBar;
    QLabel* _heading;
    QLabel* _before;
    QLabel* _after;
    ElevatedButton* _license;
    QWidget* _agreeBox;
    ElevatedButton* _agree;
};
