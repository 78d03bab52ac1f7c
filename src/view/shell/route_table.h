#pragma once
// The routes of the application: four fixed named routes ("/", "/eula", "/privacy_policy", "/home") and the
// generated "/home/..." routes, which carry no name (so the consent pages opened through them read only).
#include <QStringList>

#include "view/navigation/navigator.h"

// Registers the fixed routes and the generator on nav.
void configureRoutes(Navigator& nav);
// A generated route for name; an unknown name gives a route whose page fails with "Invalid route: <name>".
RoutePtr generateRoute(const QString& name);
// The names the generator knows, in table order.
const QStringList& generatedRouteNames();
