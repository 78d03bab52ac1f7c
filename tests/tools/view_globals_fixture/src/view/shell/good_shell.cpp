// The shell builds the set from the process-wide objects.
PageServices processWideServices() { return PageServices{qorControlViewModelProvider(), corvaneListManager()}; }
