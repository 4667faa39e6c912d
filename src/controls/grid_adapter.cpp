/*
 * Translates between cells and columns numbered from 1 and Qt's table, which counts from 0, and
 * turns the table's signals and filtered events into the adapter's own signals. A column's number
 * is its logical index plus one, so dragging a header changes its display position but not its
 * number, key or cells. Double-clicks, typed characters and F2 all pass through Request_Edit,
 * which records the cell in edit; Finish_Edit alone clears it again. m_Keys and m_Alignments run
 * parallel to the table's columns, so columns must be added through Add_Columns.
 */
#include "controls/grid_adapter.h"

#include "controls/twips.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableWidget>

clsGrid_Adapter::clsGrid_Adapter(QTableWidget* grid) : QObject(grid), m_Grid(grid)
{
    // Columns the table already had are dropped, so that it matches m_Keys and m_Alignments, which
    // start empty.
    m_Grid->setColumnCount(0);
    m_Grid->setRowCount(0);
    // Otherwise Qt would open its own editor in the cell, beside the one the window places there.
    m_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_Grid->setContextMenuPolicy(Qt::PreventContextMenu);
    m_Grid->verticalHeader()->hide();
    m_Grid->horizontalHeader()->setSectionsMovable(true);
    m_Grid->installEventFilter(this);
    // Kept apart: events still arrive while the view is being destroyed, when it can no
    // longer be asked for its viewport.
    m_Viewport = m_Grid->viewport();
    // A scroll area gets its mouse events at the viewport but keys and focus at the view itself,
    // so both need the filter.
    m_Viewport->installEventFilter(this);

    // Raised by a width set in code as well as by the user's drag.
    connect(m_Grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int index, int, int size) {
        emit Column_Width_Changed(index + 1, Pixels_To_Twips(size));
    });
    connect(m_Grid->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { emit Column_Order_Changed(); });
    // With no current cell Qt sends -1, -1, which goes out as 0, 0.
    connect(m_Grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { emit Selection_Changed(row + 1, column + 1); });
    connect(m_Grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) { Request_Edit(row + 1, column + 1, 0); });
}

int clsGrid_Adapter::Add_Column(const QString& key, const QString& header, Align align, int width_twips, bool visible,
                                bool resizable)
{
    return Add_Columns({{key, header, align, width_twips, visible, resizable}});
}

int clsGrid_Adapter::Add_Columns(const QList<clsColumn>& columns)
{
    if (columns.isEmpty())
        return 0;
    // With 3 columns present and 2 added, first is 3, the new logical indexes are 3 and 4, and the
    // number returned is 4.
    const int first = m_Grid->columnCount();
    m_Grid->setColumnCount(first + int(columns.size()));
    QHeaderView* header = m_Grid->horizontalHeader();
    for (int i = 0; i < columns.size(); ++i) {
        const clsColumn& column = columns[i];
        const int index = first + i;
        auto* item = new QTableWidgetItem(column.Header);
        const Qt::Alignment alignment = (column.Alignment == Align::Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        item->setTextAlignment(alignment);
        m_Grid->setHorizontalHeaderItem(index, item);
        header->setSectionResizeMode(index, column.Resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
        // This can raise Column_Width_Changed before the column's key is appended below, so a
        // handler running now gets an empty Column_Key for it.
        m_Grid->setColumnWidth(index, Twips_To_Pixels(column.Width_Twips));
        m_Grid->setColumnHidden(index, !column.Visible);
        m_Keys.append(column.Key);
        m_Alignments.append(alignment);
    }
    return first + 1;
}

int clsGrid_Adapter::Column_Count() const { return m_Grid->columnCount(); }

QString clsGrid_Adapter::Column_Key(int column) const
{
    return column >= 1 && column <= m_Keys.size() ? m_Keys[column - 1] : QString();
}

// indexOf gives -1 for a missing key, which becomes 0; of columns sharing a key the first is
// found.
int clsGrid_Adapter::Column_By_Key(const QString& key) const { return int(m_Keys.indexOf(key)) + 1; }

int clsGrid_Adapter::Column_Width(int column) const
{
    // Qt gives a hidden section the size 0, so a hidden column reads as 0 whatever width it was
    // added with.
    return column >= 1 && column <= Column_Count() ? Pixels_To_Twips(m_Grid->columnWidth(column - 1)) : 0;
}

void clsGrid_Adapter::Set_Column_Width(int column, int width_twips)
{
    if (column >= 1 && column <= Column_Count())
        m_Grid->setColumnWidth(column - 1, std::max(0, Twips_To_Pixels(width_twips)));
}

bool clsGrid_Adapter::Column_Visible(int column) const
{
    return column >= 1 && column <= Column_Count() && !m_Grid->isColumnHidden(column - 1);
}

int clsGrid_Adapter::Column_Position(int column) const
{
    return column >= 1 && column <= Column_Count() ? m_Grid->horizontalHeader()->visualIndex(column - 1) + 1 : 0;
}

void clsGrid_Adapter::Set_Column_Position(int column, int position)
{
    if (column < 1 || column > Column_Count() || position < 1 || position > Column_Count())
        return;
    QHeaderView* header = m_Grid->horizontalHeader();
    // The columns in between shift by one: with 1, 2, 3 on display, moving column 3 to position 1
    // shows 3, 1, 2. The move raises Column_Order_Changed.
    header->moveSection(header->visualIndex(column - 1), position - 1);
}

void clsGrid_Adapter::Set_Enabled(bool enabled) { m_Grid->setEnabled(enabled); }

void clsGrid_Adapter::Set_Redraw(bool redraw) { m_Grid->setUpdatesEnabled(redraw); }

int clsGrid_Adapter::Add_Row()
{
    const int index = m_Grid->rowCount();
    m_Grid->insertRow(index);
    return index + 1;
}

void clsGrid_Adapter::Remove_Row(int row)
{
    if (row < 1 || row > Row_Count())
        return;
    // Cancelled while the row still exists, so a handler of Editor_To_Hide can still read its
    // cells.
    if (m_Edit_Row == row)
        Cancel_Edit();
    m_Grid->removeRow(row - 1);
}

void clsGrid_Adapter::Clear_Rows()
{
    if (In_Edit())
        Cancel_Edit();
    m_Grid->setRowCount(0);
}

int clsGrid_Adapter::Row_Count() const { return m_Grid->rowCount(); }

bool clsGrid_Adapter::Valid_Cell(int row, int column) const
{
    return row >= 1 && row <= Row_Count() && column >= 1 && column <= Column_Count();
}

QString clsGrid_Adapter::Cell_Text(int row, int column) const
{
    if (!Valid_Cell(row, column))
        return {};
    // Add_Row creates no items, so a cell never written has none and reads as empty.
    const QTableWidgetItem* item = m_Grid->item(row - 1, column - 1);
    return item ? item->text() : QString();
}

void clsGrid_Adapter::Set_Cell_Text(int row, int column, const QString& text)
{
    if (!Valid_Cell(row, column))
        return;
    // An item is made at the first write and then belongs to the table; later writes change its
    // text and leave the alignment.
    if (QTableWidgetItem* item = m_Grid->item(row - 1, column - 1)) {
        item->setText(text);
        return;
    }
    auto* item = new QTableWidgetItem(text);
    // The column's alignment as it was added: reading it back from the header item for every
    // cell costs a grid of many rows more than its texts do.
    item->setTextAlignment(m_Alignments.value(column - 1, Qt::AlignLeft | Qt::AlignVCenter));
    m_Grid->setItem(row - 1, column - 1, item);
}

void clsGrid_Adapter::Select_Cell(int row, int column)
{
    // Both calls are needed: the first resets the current cell, which Selected_Row and
    // Selected_Column read, the second the selection, which Selected_Count counts.
    if (!Valid_Cell(row, column)) {
        m_Grid->setCurrentCell(-1, -1);
        m_Grid->clearSelection();
        return;
    }
    m_Grid->setCurrentCell(row - 1, column - 1);
}

int clsGrid_Adapter::Selected_Row() const
{
    const QModelIndex current = m_Grid->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

int clsGrid_Adapter::Selected_Column() const
{
    const QModelIndex current = m_Grid->currentIndex();
    return current.isValid() ? current.column() + 1 : 0;
}

int clsGrid_Adapter::Selected_Count() const { return int(m_Grid->selectionModel()->selectedIndexes().size()); }

QRect clsGrid_Adapter::Cell_Rect(int row, int column) const
{
    if (!Valid_Cell(row, column))
        return {};
    // visualRect counts from the viewport's corner, which lies below the header; mapTo adds that
    // offset.
    const QRect in_viewport = m_Grid->visualRect(m_Grid->model()->index(row - 1, column - 1));
    return QRect(m_Grid->viewport()->mapTo(m_Grid, in_viewport.topLeft()), in_viewport.size());
}

bool clsGrid_Adapter::Request_Edit(int row, int column, int key)
{
    if (!m_Editable || !m_Grid->isEnabled() || !Valid_Cell(row, column))
        return false;
    // A running edit is dropped without a commit before the window is asked, so it is over even
    // when the new edit is refused.
    if (In_Edit())
        Cancel_Edit();
    bool cancel = false;
    // The handler answers through the reference, so it must be connected directly. In_Edit is
    // still false while it runs.
    emit Edit_Requested(row, column, key, cancel);
    if (cancel)
        return false;
    m_Edit_Row = row;
    m_Edit_Column = column;
    return true;
}

void clsGrid_Adapter::Finish_Edit(bool commit)
{
    if (!In_Edit())
        return;
    const int row = m_Edit_Row;
    const int column = m_Edit_Column;
    // The commit is raised while Edit_Row and Edit_Column still name the cell. They are cleared
    // before Editor_To_Hide, so an End_Edit or Cancel_Edit called while the editor is being hidden
    // returns at the check above.
    if (commit)
        emit Edit_Committed(row, column);
    m_Edit_Row = 0;
    m_Edit_Column = 0;
    emit Editor_To_Hide();
}

void clsGrid_Adapter::End_Edit() { Finish_Edit(true); }

void clsGrid_Adapter::Cancel_Edit() { Finish_Edit(false); }

bool clsGrid_Adapter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_Grid) {
        if (event->type() == QEvent::ShortcutOverride) {
            // F2 edits the selected cell: the key is the grid's, not a shortcut of the window
            // it is in (the main window opens the product window with it).
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier && m_Editable && m_Grid->isEnabled()
                && Selected_Row() > 0) {
                // Accepting the override makes Qt send F2 on as an ordinary key press, which the
                // next branch turns into an edit.
                event->accept();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Raised before the selection is read, so a handler that moves the selection also
            // decides which cell the edit opens on.
            emit Key_Down(key->key(), key->modifiers());
            // A space is printable and starts an edit; Enter, Tab and Escape carry control
            // characters or no text and do not.
            const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint()
                               && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            if ((typed || key->key() == Qt::Key_F2) && Selected_Row() > 0) {
                // A typed "1" gives 49. Qt::Key_F2 lies above the 16-bit range of characters, so
                // the two kinds of code cannot collide.
                const int code = typed ? int(key->text().at(0).unicode()) : key->key();
                // Once the edit is accepted the key is consumed; refused, it goes on to the
                // table's own key handling.
                if (Request_Edit(Selected_Row(), Selected_Column(), code))
                    return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            emit Focus_Received();
        }
        return false;
    }
    if (watched == m_Viewport && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The position is converted to the grid's coordinates, the same that Cell_Rect uses. The
        // event is not consumed, so the table still handles the release afterwards.
        emit Mouse_Up(mouse->button(), mouse->modifiers(), m_Viewport->mapTo(m_Grid, mouse->position().toPoint()));
    }
    return false;
}
