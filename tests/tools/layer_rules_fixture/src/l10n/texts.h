/*
 * Declares the text count, 3, which state/holder.cpp calls from the layer below.
 */
#pragma once
int textCount();
