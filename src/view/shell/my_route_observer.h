#pragma once
#include "view/navigation/navigator.h"

// The navigator's route observer: every pop (whatever the route) clears the "pairing guidance open" flag;
// replacing and removing routes leave it.
class MyRouteObserver : public RouteObserver {
public:
    void didPop(Route& route, Route* previous) override;
};
