#pragma once
// The run's end from the window: once the last window has closed (its close accepted), the screens take no
// more records, the layout and repaint requests of the closed window are dropped, and the event loop ends at
// once instead of behind whatever a streaming device keeps queueing.
class QorControlViewModel;

// Wires the application's last-window-closed to endFromWindow over the run's view-model (once per run, from
// start-up; the view-model is not made before the close needs it).
void installQuitPath();
// What the close does; a test calls it directly.
void endFromWindow(QorControlViewModel& vm);
