/*
 * Resets one global flag on a pop, without reading either route.
 */
#include "view/shell/my_route_observer.h"

#include "state/global_state_manager.h"

void MyRouteObserver::didPop(Route&, Route*) { globalState().pairingGuidanceOpen = false; }
