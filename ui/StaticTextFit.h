// Room for the whole text of a dialog's static controls: a text that needs
// more lines at its control's width than the template gave (a wider font
// than the template was laid out for) makes the control taller, and what
// lies below it moves down with the bottom of the window.
#pragma once

#include <windows.h>

// When the text of aStatic, a word-wrapping static control (SS_LEFT,
// SS_CENTER, SS_RIGHT), needs more height than its client area has, drawn in
// its own font as the control draws it, the control grows by the
// difference; every other child of its parent whose top is at or below the
// control's old bottom moves down by as much, and the parent window grows
// by as much. Returns the pixels added: 0 when the text fits, when the
// control does not wrap its text or when the text cannot be measured. Call
// it before anything is derived from the window's size (a window region).
int FitStaticText(HWND aStatic);

// FitStaticText for every static control of aDialog, the topmost first.
// Returns the pixels the dialog grew.
int FitStaticTexts(HWND aDialog);
