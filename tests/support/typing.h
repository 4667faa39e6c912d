#pragma once

// Typing as a user does, for the tests of every window: the keys go one by one to the widget
// that has the focus at each key, and what they did is read back from the base by the test.

#include "model/number_rules.h"

#include <QList>
#include <QString>

#include <optional>

class QTableWidget;
class QWidget;

// Types the text into the widget character by character, Cyrillic included, as the keyboard
// would.
void Type_Text(QWidget* widget, const QString& text);

// Types the keys into whichever widget has the focus at each key: characters as they are,
// and these signs for the keys that type nothing:
//   ⏎ Enter   ⇥ Tab   ⇤ Shift+Tab   ⎋ Esc   ⌫ Backspace   ✎ F2
// False, with a warning naming the key, when no widget has the focus for one.
bool Type_Keys(const QString& keys);

// Makes the cell the grid's current one and gives the grid the focus, as a click on the cell
// does, ready for Type_Keys; false when the grid cannot take the focus.
bool Go_To_Cell(QTableWidget* grid, int row, int column);

// The cases every number field and every number cell of the program is typed with, the
// outcome of each worked out by hand for the kind. Each starts on the field or the selected
// cell with a stored value that none of the cases stores (not 30, 45,5, 1000, 1000,5 or −5),
// so that a case that stores nothing is told apart. A window's test runs them all over each
// of its number fields, reading the value back from its base; in a field, ⏎ is the Enter
// that presses the window's default button and ⎋ the Esc that closes it.
struct Number_Case
{
    QString Name;
    QString Keys;
    // What the base holds after; nothing: the value stored before is kept.
    std::optional<double> Stored;
    // A box naming the field says why the value is refused.
    bool Refused = false;
    // A case of grid cells alone (F2): a field's test leaves it out.
    bool Cells_Only = false;
};
QList<Number_Case> Number_Cases(Number_Kind kind);
