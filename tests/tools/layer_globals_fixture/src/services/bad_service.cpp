// A service outside the files that build the run's objects.
void BadService::send() { corvaneListManager().get(uuid); }
