#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <algorithm>

class QTableWidget;
class QWidget;

// The grid of the windows over a QTableWidget. Rows and columns are numbered from 1; 0 means
// none. Columns carry a text key, a header, an alignment, a width in twips and a visible flag
// (a hidden column holds data that is not shown); the user may resize them and drag them
// into another display order.
//
// The grid edits no cell by itself. On a double-click, F2 (taken before any shortcut of the
// window) or a typed character over a cell of an editable, enabled grid it raises
// Edit_Requested with the key that started it (0 for the
// mouse) and a flag by which the window refuses the edit. Accepted, the grid is in edit on
// that cell until End_Edit (Edit_Committed, then Editor_To_Hide) or Cancel_Edit (only
// Editor_To_Hide); the window places its own editor over Cell_Rect meanwhile.
class clsGrid_Adapter : public QObject
{
    Q_OBJECT
public:
    enum class Align { Left, Right };

    // The adapter is a child of the grid and lives as long as it.
    explicit clsGrid_Adapter(QTableWidget* grid);

    QTableWidget* Grid() const { return m_Grid; }

    // A column as it is added.
    struct clsColumn
    {
        QString Key;
        QString Header;
        Align Alignment = Align::Left;
        int Width_Twips = 0;
        bool Visible = true;
        bool Resizable = true;
    };

    int Add_Column(const QString& key, const QString& header, Align align, int width_twips, bool visible = true,
                   bool resizable = true);
    // Adds the columns at the end in one change of the grid (a column at a time, the grid
    // works its layout out again for each); the number of the first, 0 for none.
    int Add_Columns(const QList<clsColumn>& columns);
    int Column_Count() const;
    QString Column_Key(int column) const;
    // The column with that key; 0 when none has it.
    int Column_By_Key(const QString& key) const;
    int Column_Width(int column) const;  // twips
    void Set_Column_Width(int column, int width_twips);
    bool Column_Visible(int column) const;
    // Display position (1-based) of a column, and moving it there.
    int Column_Position(int column) const;
    void Set_Column_Position(int column, int position);

    void Set_Editable(bool editable) { m_Editable = editable; }
    bool Editable() const { return m_Editable; }
    void Set_Enabled(bool enabled);
    // Stops (false) and resumes (true) redrawing while many cells change.
    void Set_Redraw(bool redraw);

    // A new row at the end; its number.
    int Add_Row();
    void Remove_Row(int row);
    // Removes every row; the columns stay.
    void Clear_Rows();
    int Row_Count() const;

    // Out of range cells read as empty and are not written.
    QString Cell_Text(int row, int column) const;
    void Set_Cell_Text(int row, int column, const QString& text);

    // Makes the cell the selected one (0, 0: none is).
    void Select_Cell(int row, int column);
    int Selected_Row() const;
    int Selected_Column() const;
    void Set_Selected_Row(int row) { Select_Cell(row, std::max(1, Selected_Column())); }
    void Set_Selected_Column(int column) { Select_Cell(std::max(1, Selected_Row()), column); }
    int Selected_Count() const;

    // The cell being edited; 0 when no edit runs.
    int Edit_Row() const { return m_Edit_Row; }
    int Edit_Column() const { return m_Edit_Column; }
    bool In_Edit() const { return m_Edit_Row > 0; }
    // The cell's rectangle in the grid's own coordinates, to place an editor over it.
    QRect Cell_Rect(int row, int column) const;
    void End_Edit();
    void Cancel_Edit();

    // Starts an edit as a key or the mouse would; false when there is no such cell, the grid
    // is not editable or the window refuses.
    bool Request_Edit(int row, int column, int key);

signals:
    void Column_Width_Changed(int column, int width_twips);
    void Column_Order_Changed();
    void Selection_Changed(int row, int column);
    void Edit_Requested(int row, int column, int key, bool& cancel);
    void Edit_Committed(int row, int column);
    void Editor_To_Hide();
    void Key_Down(int key, Qt::KeyboardModifiers shift);
    void Mouse_Up(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position);
    void Focus_Received();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Valid_Cell(int row, int column) const;
    void Finish_Edit(bool commit);

    QTableWidget* m_Grid;
    QWidget* m_Viewport;
    QStringList m_Keys;
    QList<Qt::Alignment> m_Alignments;
    bool m_Editable = false;
    int m_Edit_Row = 0;
    int m_Edit_Column = 0;
};
