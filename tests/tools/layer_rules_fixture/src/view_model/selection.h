/*
 * Declares an index computed as serviceValue() plus the manager's n, at first 2 + 0 = 2.
 */
#pragma once
int selectionIndex();
