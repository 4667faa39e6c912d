#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QWidget;

// The controls every window builds, each named (the object name tests and the window find it
// by) and set up as all the windows of the program have it. A parent of nullptr leaves the
// control to the layout it is added to.

// A label; the buddy, when given, takes the focus by the label's access key.
QLabel* Make_Label(QWidget* parent, const char* name, const QString& text, QWidget* buddy = nullptr,
                   const QString& tip = {});

// A push button that never becomes the default button: Enter belongs to the control with the
// focus, not to a button somewhere in the window.
QPushButton* Make_Button(QWidget* parent, const char* name, const QString& text, const QString& tip = {});

// A text box of one line. A click puts the cursor where it is clicked; the whole text is
// selected only when the box is entered with Tab or its label's access key, so that a click
// followed by a key never replaces what the box holds. Windows leave it so.
QLineEdit* Make_Text(QWidget* parent, const char* name, const QString& tip = {});

// A tree of one column without a header, one row selected at a time, never edited in place,
// its column kept as wide as its longest row in sight (clsChild_Window::Fit_Tree_Column).
QTreeWidget* Make_Tree(QWidget* parent, const char* name, const QString& tip);

// A grid of one line of text a row, as tall as an editor placed over a cell; its vertical scroll
// bar keeps its picture (clsCached_Scroll_Bar).
QTableWidget* Make_Grid(QWidget* parent, const char* name, const QString& tip = {});

// An editor a window places over a grid's cell: hidden until an edit starts, in front of the
// cells when shown (a child of the grid or of its viewport).
template <class T>
T* Make_Editor(QWidget* grid, const char* name)
{
    auto* editor = new T(grid);
    editor->setObjectName(QString::fromLatin1(name));
    editor->hide();
    return editor;
}
