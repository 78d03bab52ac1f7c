/*
 * Declares a value that holder.cpp takes from textCount() and textHolder() passes on.
 */
#pragma once
int holderValue();
