// --- Texts: desktop home page (home) --- English and Japanese definitions of l10n/texts_home.h.
#include "l10n/app_localizations.h"

// --- en ---
QString AppLocalizationsEn::homeLumenfallThemeHint() const {
    // The adjacent literals are joined at compile time, so each piece but the last ends in a space
    // to keep words apart. The total is one light blue plus three role colours, making 4.
    return QStringLiteral(
        "You can choose from a total of four colors: the light blue of the CORVANE and the Lumenfall role colors of "
        "blue, green, and red. The color you choose will be reflected in real time on the app screen and the "
        "operation lamp of the neck speaker, creating an immersive feeling that makes you feel as if you are blending "
        "into the game world. Become one with the world of Lumenfall with the neck speaker that lights up along with "
        "your adventure.");
}
QString AppLocalizationsEn::homeDuskmireLedColorHint() const {
    // States the number of colours, two, so it must change if the choice does.
    return QStringLiteral(
        "You can choose the color of the transmitter and neck speaker's operation lights from a total of two colors.");
}

// --- ja ---
QString AppLocalizationsJa::homeLumenfallThemeHint() const {
    // Japanese needs no spaces at the joins between the pieces.
    return QStringLiteral(
        "コルヴェインの水色とルメンフォールのロールカラー、ブルー・グリーン・レッドの合計4色からテーマを選択できます。"
        "選んだ色はアプリ画面とネックスピーカーの動作ランプにリアルタイムで反映され、まるでゲームの世界に溶け込むかのような"
        "没入感を演出します。あなたの冒険と共に光るネックスピーカーで、ルメンフォールの世界と一体化しましょう。");
}
QString AppLocalizationsJa::homeDuskmireLedColorHint() const {
    // Gives no number of colours, so only the English hint depends on it.
    return QStringLiteral("送信機とネックスピーカーの動作ランプの色を選択できます。");
}
