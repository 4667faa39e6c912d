#pragma once

#include <QString>

#include <functional>

// The line of the main window's status bar: what the last command did or found, in one
// sentence ("Меню на 20.01.2027 сохранено: ..."). Commands say it here and the main window
// shows it, so that a window needs no header of the main window and tests can read it.

// Says the text: the shown line is replaced by it (an empty text empties the line).
void Status_Line(const QString& text);
// The text said last; empty before anything was said.
QString Status_Line_Text();
// Where the said texts are shown; an empty function only keeps them.
void Set_Status_Line_Sink(std::function<void(const QString&)> sink);
