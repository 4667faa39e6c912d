/*
 * Lays an editor widget over a grid cell and carries its content back through the grid adapter.
 * Open places a registered editor and remembers it in m_Open; after that a key caught by
 * eventFilter or a move of the focus leads either to Commit or to the adapter's Cancel_Edit.
 * Hiding is driven by the adapter's Editor_To_Hide signal, which runs Close. Rows and columns are
 * counted from 1 here, while the sections of the Qt header count from 0.
 */
#include "controls/cell_editor.h"

#include "controls/grid_adapter.h"
#include "controls/number_edit.h"
#include "model/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTableWidget>

#include <algorithm>

namespace {

// What an editor holds, to tell whether it changed.
QString Shown_Text(const QWidget* editor)
{
    if (const auto* box = qobject_cast<const QLineEdit*>(editor))
        return box->text();
    // The index tells apart two items with the same text, and the text catches typing in an
    // editable list that leaves the index alone.
    if (const auto* list = qobject_cast<const QComboBox*>(editor))
        return list->currentText() + QChar(0) + QString::number(list->currentIndex());
    return {};
}

bool Inside(const QWidget* widget, const QWidget* editor)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == editor)
            return true;
    return false;
}

}

clsCell_Editor::clsCell_Editor(clsGrid_Adapter* grid, const QString& title, Leave leave)
    : QObject(grid), m_Grid(grid), m_Title(title), m_Leave(leave)
{
    connect(m_Grid, &clsGrid_Adapter::Editor_To_Hide, this, [this] { Close(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) { Focus_Changed(old, now); });
}

void clsCell_Editor::Add_Editor(QWidget* editor) { editor->installEventFilter(this); }

void clsCell_Editor::Open(QWidget* editor, int row, int column, int key, const QString& text, int extra_width)
{
    if (m_Open && m_Open != editor)
        m_Open->hide();
    QRect cell = m_Grid->Cell_Rect(row, column);
    cell.setWidth(cell.width() + extra_width);
    // The position goes through screen coordinates because the editor's parent need not be the
    // grid; an editor without a parent widget cannot be opened.
    const QPoint at = editor->parentWidget()->mapFromGlobal(m_Grid->Grid()->mapToGlobal(cell.topLeft()));
    editor->setGeometry(QRect(at, cell.size()));
    // Only a printable key counts as typed: 53 opens a text box holding "5" in place of the old
    // text, while 13 or 0 opens it with the text passed in.
    const bool typed = key > 0 && key <= 0xFFFF && QChar(char16_t(key)).isPrint();
    m_Opened.reset();
    if (auto* box = qobject_cast<QLineEdit*>(editor)) {
        box->setText(typed ? QString(QChar(char16_t(key))) : text);
        box->end(false);
        // Left empty after a typed key, so that Commit stores the entry even if it equals the old
        // text.
        if (!typed)
            m_Opened = box->text();
    } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
        // Recorded before a typed letter picks an item, so that the pick itself counts as a
        // change.
        m_Opened = Shown_Text(list);
        // A typed letter chooses the first item it begins.
        if (typed) {
            const QString start = QString(QChar(char16_t(key)));
            for (int i = 0; i < list->count(); ++i) {
                if (list->itemText(i).startsWith(start, Qt::CaseInsensitive)) {
                    list->setCurrentIndex(i);
                    break;
                }
            }
        }
    }
    m_Open = editor;
    editor->raise();
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
}

void clsCell_Editor::Close()
{
    QWidget* editor = m_Open;
    // Cleared before the focus moves, so that Focus_Changed finds no open editor and does not
    // commit or cancel a second time.
    m_Open = nullptr;
    if (!editor)
        return;
    // The grid takes the focus first: hiding the editor that has it would pass it on as Tab
    // does, to the next control of the window.
    if (Inside(QApplication::focusWidget(), editor))
        m_Grid->Grid()->setFocus(Qt::OtherFocusReason);
    editor->hide();
}

void clsCell_Editor::Commit(Move move)
{
    QWidget* editor = m_Open;
    if (!editor || !m_Grid->In_Edit())
        return;
    if (auto* list = qobject_cast<QComboBox*>(editor); list && list->currentIndex() < 0)
        return;
    const int row = m_Grid->Edit_Row();
    const int column = m_Grid->Edit_Column();
    if (m_Opened && *m_Opened == Shown_Text(editor)) {
        // Nothing changed since the editor opened over the stored value: nothing is stored,
        // not even the value as the cell shows it rounded.
        m_Grid->Cancel_Edit();
        Move_From(row, column, move);
        return;
    }
    // The message box and the hiding of the editor move the focus; while this is set Focus_Changed
    // ignores that, and each return below restores it.
    const QScopedValueRollback committing(m_Committing, true);
    m_Number.reset();
    if (auto* number = qobject_cast<clsNumber_Edit*>(editor)) {
        const Number_Check check = number->Check();
        if (!check.Refusal.isEmpty()) {
            m_Grid->Cancel_Edit();
            Msg_Box(check.Refusal, Msg_Buttons::OK, Msg_Icon::Exclamation, m_Title);
            m_Grid->Select_Cell(row, column);
            return;
        }
        m_Number = check.Value;
    }
    // Lowered before End_Edit and read after it, so a refusal raised while the value is being
    // stored brings the user back to the same cell.
    m_Refused = false;
    m_Grid->End_Edit();
    m_Number.reset();
    if (m_Refused) {
        // Storing may have left fewer rows than before.
        if (row <= m_Grid->Row_Count())
            m_Grid->Select_Cell(row, column);
        return;
    }
    Move_From(row, column, move);
}

// Tab in the last visible column of row 3 goes to the first visible column of row 4, and in the
// last row it stays put; Left mirrors this at the top.
void clsCell_Editor::Move_From(int row, int column, Move move)
{
    const QHeaderView* header = m_Grid->Grid()->horizontalHeader();
    // The neighbour in the order shown, which the user may have changed by dragging.
    const auto visible_from = [&](int visual, int step) {
        for (int v = visual; v >= 0 && v < header->count(); v += step)
            if (!header->isSectionHidden(header->logicalIndex(v)))
                return header->logicalIndex(v) + 1;
        // Real columns start at 1, so 0 can mean that no visible column lies that way.
        return 0;
    };
    // If the grid has shrunk the last row is taken; with no rows this gives 0 and nothing is
    // selected.
    int to_row = std::min(row, m_Grid->Row_Count());
    int to_column = column;
    const int visual = header->visualIndex(column - 1);
    switch (move) {
    case Move::None: break;
    case Move::Down:
        if (row < m_Grid->Row_Count())
            to_row = row + 1;
        break;
    case Move::Right:
        if (const int next = visible_from(visual + 1, 1))
            to_column = next;
        else if (row < m_Grid->Row_Count()) {
            to_row = row + 1;
            to_column = visible_from(0, 1);
        }
        break;
    case Move::Left:
        if (const int previous = visible_from(visual - 1, -1))
            to_column = previous;
        else if (row > 1) {
            to_row = row - 1;
            to_column = visible_from(header->count() - 1, -1);
        }
        break;
    }
    if (to_row >= 1)
        m_Grid->Select_Cell(to_row, to_column);
}

void clsCell_Editor::Focus_Changed(QWidget* old, QWidget* now)
{
    // A null widget means that the focus left the program's windows altogether; the edit then
    // stays open.
    if (m_Committing || !now || !m_Open || !m_Grid->In_Edit())
        return;
    // Moves between the editor and its own children, such as the parts of a list, do not end the
    // edit.
    if (!Inside(old, m_Open) || Inside(now, m_Open))
        return;
    if (m_Leave == Leave::Commit)
        Commit(Move::None);
    else
        m_Grid->Cancel_Edit();
}

bool clsCell_Editor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || watched != m_Open || !m_Grid->In_Edit())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Commit(Move::Down); return true;
    // Returning true keeps Qt from also moving the focus to the next control.
    case Qt::Key_Tab: Commit(key->modifiers() & Qt::ShiftModifier ? Move::Left : Move::Right); return true;
    case Qt::Key_Backtab: Commit(Move::Left); return true;
    case Qt::Key_Escape: m_Grid->Cancel_Edit(); return true;
    default: return false;
    }
}
