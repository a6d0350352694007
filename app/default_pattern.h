// The pattern loaded at start-up: the one "&Load Pattern..." last took, or the shipped one.
#pragma once

// Loads the pattern the settings name under DefaultPattern into the pattern slot, read as
// "&Load Pattern..." reads it. A pattern that cannot be read gives a message box owned by
// no window (Average is then not read and stays 0); one of a depth the program does not
// take is reported and kept out of the slot. Called once, before the main window exists.
void LoadDefaultPattern();
