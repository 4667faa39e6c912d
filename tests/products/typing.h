#pragma once

#include <QTest>
#include <QWidget>

// Types the text into the widget character by character, Cyrillic included, as the keyboard
// would.
inline void Type_Text(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}
