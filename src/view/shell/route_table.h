#pragma once
// The routes of the application: four fixed named routes ("/", "/eula", "/privacy_policy", "/home") and the
// generated "/home/..." routes, which carry no name (so the consent pages opened through them read only).
#include <QStringList>

#include "view/navigation/navigator.h"
#include "view/util/page_services.h"

// Registers the fixed routes and the generator on nav; every page they build gets services.
void configureRoutes(Navigator& nav, const PageServices& services);
// A generated route for name; an unknown name gives a route whose page fails with "Invalid route: <name>".
RoutePtr generateRoute(const QString& name, const PageServices& services);
// The names the generator knows, in table order.
const QStringList& generatedRouteNames();
