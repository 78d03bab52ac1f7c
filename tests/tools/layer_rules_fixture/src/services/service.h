/*
 * Declares the number, 2, that selectionIndex() adds to the manager's n.
 */
#pragma once
int serviceValue();
