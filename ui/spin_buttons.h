#pragma once
// Up and down arrows beside a number field: each step adds or takes the
// step from the whole number the field holds (a text that is no number
// counts as 0), within a range; the arrow keys in the field do the same.
// The field keeps its text for the form that reads it.

class QLineEdit;
class QWidget;

// The field with its arrows, ready to be laid out in place of the field;
// the arrows are found by name ("Up", "Down") under spinName.
QWidget* WithSpinButtons(QLineEdit* field, int low, int high, const char* spinName, int step = 1);
