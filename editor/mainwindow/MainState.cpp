/*
 * Holds the one TMainState of the program and hands it out by reference, so a change made by one
 * caller is seen by the others.
 */
#include "editor/mainwindow/MainState.h"

TMainState& MainState() {
  // Created on the first call, so it can be used even while other globals are still being
  // initialized.
  static TMainState state;
  return state;
}
