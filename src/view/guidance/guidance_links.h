#pragma once
// Web pages of the guidance on the maker's product-support web site.
#include <QString>
#include <QUrl>

#include "model/model_enums.h"

// https://<support site><path>.
QUrl supportSiteUrl(const QString& path);
// Opens address in the browser; an address that cannot be opened fails with "Could not launch <address>".
void _launchURL(const QString& address);
