/*
 * Simulates keyboard input for tests and supplies number entries with their expected results.
 * Type_Keys sends each key to the widget that has the focus and leaves ordinary characters to
 * Type_Text; Go_To_Cell puts the focus on a grid beforehand. Number_Cases writes its entries in
 * the notation of Type_Keys, so they can be typed as they stand.
 */
#include "support/typing.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>

void Type_Text(QWidget* widget, const QString& text)
{
    // Qt's letter key codes are those of the capitals, so "a" is sent as Key_A while the text
    // keeps the small letter.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

bool Type_Keys(const QString& keys)
{
    for (const QChar c : keys) {
        // Looked up afresh for every key, because a Tab or Enter earlier in the string may have
        // moved the focus.
        QWidget* focused = QApplication::focusWidget();
        if (!focused) {
            qWarning("no widget has the focus for the key '%s' of '%s'", qPrintable(QString(c)), qPrintable(keys));
            return false;
        }
        // One symbol stands for one special key: "30⏎" types 3, 0 and Return.
        switch (c.unicode()) {
        case 0x23CE: QTest::keyClick(focused, Qt::Key_Return); break;
        case 0x21E5: QTest::keyClick(focused, Qt::Key_Tab); break;
        case 0x21E4: QTest::keyClick(focused, Qt::Key_Backtab, Qt::ShiftModifier); break;
        case 0x238B: QTest::keyClick(focused, Qt::Key_Escape); break;
        case 0x232B: QTest::keyClick(focused, Qt::Key_Backspace); break;
        case 0x270E: QTest::keyClick(focused, Qt::Key_F2); break;
        default: Type_Text(focused, QString(c)); break;
        }
    }
    return true;
}

// Rows and columns count from 1 here, so 1, 1 is Qt's cell 0, 0. Returns false when the grid
// itself does not get the focus within a second.
bool Go_To_Cell(QTableWidget* grid, int row, int column)
{
    grid->setCurrentCell(row - 1, column - 1);
    grid->setFocus(Qt::MouseFocusReason);
    return QTest::qWaitFor([grid] { return grid->hasFocus(); }, 1000);
}

QList<Number_Case> Number_Cases(Number_Kind kind)
{
    using K = Number_Kind;
    const bool whole = kind == K::Count;
    const bool signed_kind = kind == K::Markup || kind == K::Sum_Difference;
    // Kinds that end at 100 (a nutrient's grams in 100 g among them), and the energy at 900.
    const bool percent = kind == K::Retention || kind == K::Percent || kind == K::Nutrient;
    const bool to_900 = kind == K::Energy;
    // The gross mass for 100 g starts at 100.
    const bool from_100 = kind == K::Gross_For_100;
    // The empty value means that nothing new is stored. Refused is kept apart from it, since Esc
    // stores nothing and yet is no refusal.
    const std::optional<double> refused;
    const auto stores = [](double v) { return std::optional<double>(v); };
    // The kind decides the expectation: "45.5⏎" is refused for Count and stored for Percent, while
    // Markup takes "1 000⏎" as 1000 but refuses "1 000,5⏎".
    const struct
    {
        const char* Name;
        const char* Keys;
        std::optional<double> Stored;
        bool Refused;
        bool Cells_Only;
    } cases[] = {
        {"a whole number", "30⏎", from_100 ? refused : stores(30), from_100, false},
        {"a point", "45.5⏎", from_100 || whole ? refused : stores(45.5), from_100 || whole, false},
        {"a comma", "45,5⏎", from_100 || whole ? refused : stores(45.5), from_100 || whole, false},
        {"digit groups", "1 000,5⏎", percent || to_900 || whole || kind == K::Markup ? refused : stores(1000.5),
         percent || to_900 || whole || kind == K::Markup, false},
        {"a thousand in groups", "1 000⏎", percent || to_900 ? refused : stores(1000), percent || to_900, false},
        {"a minus", "-5⏎", signed_kind ? stores(-5) : refused, !signed_kind, false},
        {"letters", "abc⏎", refused, true, false},
        {"an exponent", "1e3⏎", refused, true, false},
        {"out of range", "99999999⏎", refused, true, false},
        {"Esc", "30⎋", refused, false, false},
        {"F2 and Enter keep the value", "✎⏎", refused, false, true},
    };
    // The keys are decoded from UTF-8 so that each symbol becomes the single QChar that Type_Keys
    // compares.
    QList<Number_Case> list;
    for (const auto& c : cases)
        list.append({QString::fromUtf8(c.Name), QString::fromUtf8(c.Keys), c.Stored, c.Refused, c.Cells_Only});
    return list;
}
