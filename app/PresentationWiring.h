#pragma once

// Installs the presentation into the core's seams (state/ScreenSeams.h): the window, dialog and tip
// managers, the registered top overlay, map grid and tutorial layers, the layer registry's fly-ins,
// the movers, and the presentation's part of a restart (its managers, the new root scene). Each seam
// asks for the current object on every call, so a manager remade after a restart, or a test double
// put in place with replaceInstance, is the one reached. Called by the root layer's init; calling it
// again changes nothing.
void installPresentation();
