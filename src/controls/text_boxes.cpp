/*
 * Selects all text in the focused line, rich-text or plain-text edit. When the application reports
 * no focus widget, the one remembered by the active window is used instead.
 */
#include "controls/text_boxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

void Select_All_Text()
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused && QApplication::activeWindow())
        focused = QApplication::activeWindow()->focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focused))
        line->setSelection(0, int(line->text().size()));
    else if (auto* text = qobject_cast<QTextEdit*>(focused))
        text->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focused))
        plain->selectAll();
}
